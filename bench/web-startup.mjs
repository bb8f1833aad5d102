// How fast the web build starts in a browser tab and how much it downloads: Debian's chromium
// (through the browser test's playwright-core) opens the built page from a local server, each load
// in a fresh profile (an empty cache), and the time from navigation to the first frame the game
// draws is taken from the page itself. Prints each load, the median, and the files the page fetched.
//   bash scripts/web-build.sh && (cd tests/web && npm ci) && node bench/web-startup.mjs [--loads N] [--mbps N --rtt MS] [--fast3g] [--repeat] [--locale L] [DIR...]
//   --mbps N --rtt MS   a slower network than this machine's own (N megabits a second, MS ms of
//                       round trip), as a phone on a good mobile connection sees the page
//   --fast3g            the browser's own "Fast 3G" profile (1.44 Mbit/s down, 562.5 ms round trip)
//   --repeat            each load is a second visit: the profile (on disk) has been to the page once
//   --locale L          the browser's language (default en-US): ja-JP, zh-CN or zh-TW start with
//                       their font's pack, ko-KR with its logo's
// After the first frame each load waits for the packs the page fetches behind the title (the
// art, the other languages' files) and prints when they were all in; their bytes are not counted
// in the first frame's.
// The bytes are as transferred: compressed as the server sent them, headers included.
// DIR: built pages to measure (default $PURR_WEB_DIR, else build/web/web). With several (a copy of
// an earlier build beside the new one), their loads take turns, so a busy machine slows them alike.
//   PURR_CHROMIUM  the browser (default /usr/bin/chromium)
import {mkdtempSync, rmSync, statSync} from 'node:fs';
import os from 'node:os';
import {createRequire} from 'node:module';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {serve} from '../tools/web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..');
const require = createRequire(path.join(repo, 'tests/web/package.json'));
const {chromium} = require('playwright-core');
const executablePath = process.env.PURR_CHROMIUM || '/usr/bin/chromium';

const dirs = [];
let loads = 7;
let network = null;  // {mbps, rtt}
let repeat = false;
let locale = 'en-US';
for (let i = 2; i < process.argv.length; ++i) {
  const arg = process.argv[i];
  if (arg === '--loads' && i + 1 < process.argv.length) loads = Number(process.argv[++i]);
  else if (arg.startsWith('--loads=')) loads = Number(arg.slice(8));
  else if ((arg === '--mbps' || arg === '--rtt') && i + 1 < process.argv.length) {
    network = network || {mbps: 40, rtt: 40};
    network[arg.slice(2)] = Number(process.argv[++i]);
  } else if (arg === '--fast3g') network = {mbps: 1.44, rtt: 562.5, name: 'Fast 3G'};
  else if (arg === '--repeat') repeat = true;
  else if (arg === '--locale' && i + 1 < process.argv.length && /^[A-Za-z]{2,3}(-[A-Za-z0-9]{2,8})*$/.test(process.argv[i + 1])) locale = process.argv[++i];
  else if (!arg.startsWith('-')) dirs.push(path.resolve(arg));
  else {
    console.error('usage: node bench/web-startup.mjs [--loads N] [--mbps N --rtt MS] [--fast3g] [--repeat] [--locale L] [DIR...]');
    process.exit(2);
  }
}
if (!Number.isInteger(loads) || loads < 1 || loads > 100) {
  console.error('web-startup: --loads wants a whole number from 1 to 100');
  process.exit(2);
}
if (network && !(network.mbps > 0 && network.mbps <= 10000 && network.rtt >= 0 && network.rtt <= 5000)) {
  console.error('web-startup: --mbps wants 0 < N <= 10000 and --rtt 0 <= MS <= 5000');
  process.exit(2);
}
if (!dirs.length) dirs.push(process.env.PURR_WEB_DIR || path.join(repo, 'build/web/web'));
for (const dir of dirs) {
  try {
    statSync(path.join(dir, 'index.html'));
  } catch {
    console.error(`web-startup: no built page in ${dir} (bash scripts/web-build.sh makes it)`);
    process.exit(1);
  }
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';

// One load of the page at `base` in a fresh profile (with --repeat: a profile that loaded it once
// already): the first frame, when the program was ready, when each file was in, and the bytes each
// file took over the network.
async function load(browser, base) {
  const profile = repeat ? mkdtempSync(path.join(os.tmpdir(), 'purr-bench-')) : null;
  const context = repeat
    ? await chromium.launchPersistentContext(profile, {executablePath, headless: true, viewport: {width: 1280, height: 720}, locale})
    : await browser.newContext({viewport: {width: 1280, height: 720}, locale});
  try {
    if (repeat) {
      const visit = await context.newPage();
      await visit.goto(base + '?seed=7');
      await visit.waitForFunction(() => window.purrFirstFrameMs !== undefined, null, {timeout: 600000});
      // The service worker keeps the version's files before the visit ends.
      await visit.evaluate(() => navigator.serviceWorker?.ready).catch(() => {});
      await visit.waitForTimeout(1000);
      await visit.close();
    }
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    if (network) {
      const bytesPerSecond = (network.mbps * 1e6) / 8;
      await cdp.send('Network.emulateNetworkConditions', {offline: false, latency: network.rtt,
        downloadThroughput: bytesPerSecond, uploadThroughput: bytesPerSecond});
    }
    const names = new Map();
    const sizes = new Map();
    cdp.on('Network.responseReceived', (e) => names.set(e.requestId, new URL(e.response.url).pathname.slice(1) || 'index.html'));
    cdp.on('Network.loadingFinished', (e) => {
      const name = names.get(e.requestId);
      if (name) sizes.set(name, (sizes.get(name) || 0) + e.encodedDataLength);
    });
    // Seeded as the browser test does, so every load draws the same title.
    await page.goto(base + '?seed=7');
    await page.waitForFunction(() => window.purrFirstFrameMs !== undefined, null, {timeout: 600000});
    // Navigation start is the page's time origin; the file times say where the wait went.
    const timing = await page.evaluate(() => ({
      firstFrame: window.purrFirstFrameMs,
      ready: performance.getEntriesByName('purr-runtime-ready')[0]?.startTime,
      files: performance.getEntriesByType('resource').map((e) => [new URL(e.name).pathname.slice(1), e.responseEnd]),
    }));
    await page.waitForTimeout(200);  // the last finished requests report their sizes
    const firstSizes = new Map(sizes);
    // The packs behind the title (a page without them has nothing more to wait for).
    await page.waitForFunction(() => window.purrAssetsSettled === true || !(Module.purrPackNames || []).length, null, {timeout: 600000});
    const settled = await page.evaluate(() => performance.now());
    return {...timing, sizes: firstSizes, settled};
  } finally {
    await context.close();
    if (profile) rmSync(profile, {recursive: true, force: true});
  }
}

const browser = await chromium.launch({executablePath, headless: true});
const runs = [];
try {
  for (const dir of dirs) {
    const server = await serve(dir, 0);
    runs.push({dir, server, base: `http://127.0.0.1:${server.address().port}/`, firstFrames: [], readies: [], sizes: null});
  }
  for (let i = 0; i < loads; ++i) {
    for (const run of runs) {
      const t = await load(browser, run.base);
      run.firstFrames.push(t.firstFrame);
      if (t.ready !== undefined) run.readies.push(t.ready);
      run.sizes = t.sizes;
      const ends = t.files.map(([name, end]) => `${name} ${end.toFixed(0)}`).join(', ');
      const ready = t.ready === undefined ? '' : `, program ready at ${t.ready.toFixed(0)}`;
      const label = runs.length > 1 ? `${path.relative(process.cwd(), run.dir) || '.'} ` : '';
      console.log(`${label}load ${i + 1}: first frame ${t.firstFrame.toFixed(0)} ms (files done at ms: ${ends}${ready}); ` +
                  `the packs behind the title in by ${t.settled.toFixed(0)} ms`);
    }
  }
} finally {
  await browser.close();
  for (const run of runs) run.server.close();
}
if (network) console.log(`network: ${network.name ? network.name + ', ' : ''}${network.mbps} Mbit/s, ${network.rtt} ms round trip`);
if (repeat) console.log('each load a repeat visit');
console.log(`browser language: ${locale}`);
for (const run of runs) {
  const {firstFrames, readies} = run;
  console.log(`${run.dir}`);
  console.log(`  first frame: median ${median(firstFrames).toFixed(0)} ms of ${loads} loads ` +
              `(min ${Math.min(...firstFrames).toFixed(0)}, max ${Math.max(...firstFrames).toFixed(0)})`);
  // The program ready: it has started, its files in place; the rest is the game's own start.
  if (readies.length) console.log(`  program ready: median ${median(readies).toFixed(0)} ms`);
  let total = 0;
  for (const [name, bytes] of [...run.sizes].sort((a, b) => b[1] - a[1])) {
    console.log(`    ${name.padEnd(32)} ${mb(bytes)}`);
    total += bytes;
  }
  console.log(`  transferred: ${mb(total)} (${total} bytes) in ${run.sizes.size} files`);
}
