// The web build's sound reaches the speakers: every effect and the music decode (the browser's
// SDL_mixer reads the Ogg Vorbis files the staging makes) and, once the game is started, the page's
// sound output carries a signal. Run: node --test tests/web/sound.test.mjs (scripts/test.sh does).
//   PURR_WEB_DIR   the built page (default build/web/web)
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';
import {serve} from '../../tools/web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = process.env.PURR_WEB_DIR || path.join(here, '../../build/web/web');

let server;
let browser;

before(async () => {
  server = await serve(webDir, 0);
  browser = await chromium.launch({executablePath: process.env.PURR_CHROMIUM || '/usr/bin/chromium',
    headless: true, args: ['--autoplay-policy=no-user-gesture-required']});
});

after(async () => {
  await browser?.close();
  server?.close();
});

// Puts an analyser between whatever feeds the speakers and the speakers, before the page's scripts
// run; window.purrPeak() gives the loudest sample since the last call.
function tapTheSpeakers() {
  const connect = AudioNode.prototype.connect;
  const analysers = [];
  AudioNode.prototype.connect = function (dest, ...rest) {
    if (dest instanceof AudioDestinationNode) {
      const a = this.context.createAnalyser();
      a.fftSize = 2048;
      connect.call(this, a);
      analysers.push(a);
    }
    return connect.call(this, dest, ...rest);
  };
  let peak = 0;
  setInterval(() => {
    for (const a of analysers) {
      const buf = new Float32Array(a.fftSize);
      a.getFloatTimeDomainData(buf);
      for (const v of buf) peak = Math.max(peak, Math.abs(v));
    }
  }, 20);
  window.purrPeak = () => {
    const p = peak;
    peak = 0;
    return p;
  };
}

test('every sound decodes and the started game is heard', async () => {
  const context = await browser.newContext({viewport: {width: 1280, height: 720}});
  await context.addInitScript(tapTheSpeakers);
  const page = await context.newPage();
  // The game's own error lines ("[error] Cannot load sound ...") reach the console as warnings.
  const soundErrors = [];
  page.on('console', (m) => {
    if (/\[error\].*(sound|music)/i.test(m.text())) soundErrors.push(m.text());
  });
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => window.purrFirstFrameMs !== undefined, null, {timeout: 60000});
  // Start from the title (a tap on the grass below the logo) and listen for a few seconds.
  let heard = 0;
  const end = Date.now() + 20000;
  while (Date.now() < end && heard < 0.05) {
    const [x, y] = await page.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      return [r.left + r.width * 0.5, r.top + r.height * 0.62];
    });
    await page.mouse.click(x, y);
    await page.waitForTimeout(500);
    heard = Math.max(heard, await page.evaluate(() => window.purrPeak()));
  }
  // The effects are decoded behind the first frames; give the last of them a moment.
  await page.waitForTimeout(1500);
  assert.deepEqual(soundErrors, [], 'sounds that did not load');
  assert.ok(heard >= 0.05, `the game was not heard: loudest sample ${heard.toFixed(3)}`);
  await context.close();
});
