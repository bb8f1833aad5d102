// What the browser checks share: the built page served from this process on 127.0.0.1, Debian's
// chromium through playwright-core, and the helpers that open, start and drive the game.
//   PURR_WEB_DIR         the built page (default build/web/web)
//   PURR_GAME            the native program, which makes the mid-game record (default build/release/purrimeter)
//   PURR_CHROMIUM        the browser (default /usr/bin/chromium)
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdirSync, mkdtempSync, readFileSync, rmSync} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';
import {serve} from '../../tools/web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, '../..');
export const webDir = process.env.PURR_WEB_DIR || path.join(repo, 'build/web/web');
export const nativeGame = process.env.PURR_GAME || path.join(repo, 'build/release/purrimeter');
export const shotDir = path.join(repo, 'build/web/browser-shots');
export const SEED = 7;

// The server and the browser of a test file, there from its first test to its last (opened in
// its `before`, closed in its `after`).
export const session = {server: null, browser: null, base: null};
export async function openSession() {
  session.server = await serve(webDir, 0);
  session.base = `http://127.0.0.1:${session.server.address().port}/`;
  session.browser = await chromium.launch({executablePath: process.env.PURR_CHROMIUM || '/usr/bin/chromium', headless: true});
  mkdirSync(shotDir, {recursive: true});
  return session;
}
export async function closeSession() {
  await session.browser?.close();
  session.server?.close();
}

// Console errors and page errors of a page, gathered for the end of a test. The software WebGL's
// performance notes are warnings, not errors.
export function watchErrors(page) {
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  return errors;
}

export async function openGame(context, query = `seed=${SEED}`) {
  const page = await context.newPage();
  const errors = watchErrors(page);
  await page.goto(session.base + '?' + query);
  await waitFirstFrame(page);
  await startFromTitle(page);
  return {page, errors};
}

// The title asks for a touch once the game behind it is ready: tap (on the empty grass below the
// logo) until the game is on screen.
export async function startFromTitle(page, tap = ([x, y]) => page.mouse.click(x, y)) {
  const end = Date.now() + 60000;
  while (Date.now() < end) {
    if ((await gameState(page)).stage !== undefined) return;
    const box = await page.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      return [r.left + r.width * 0.5, r.top + r.height * 0.62];
    });
    await tap(box);
    await page.waitForTimeout(300);
  }
  assert.fail('the game did not start from the title');
}

// The page's first frame: the title, which then prepares the game.
export async function waitFirstFrame(page) {
  await page.waitForFunction(() => window.purrFirstFrameMs !== undefined, null, {timeout: 60000});
}

// The game's own view of the stage, the cash and the board, with the summon button and the slots
// in CSS pixels of the page.
export async function gameState(page) {
  return page.evaluate(() => {
    const s = JSON.parse(UTF8ToString(Module._purr_state_json()));
    if (!s.screen) return s;
    const r = Module.canvas.getBoundingClientRect();
    const k = r.width / s.screen[0];
    const css = (p) => [r.left + p[0] * k, r.top + p[1] * k];
    s.makeBtn = css(s.makeBtn);
    for (const slot of s.slots) slot.at = css(slot.at);
    return s;
  });
}

export async function waitState(page, predicate, what, timeout = 90000) {
  const end = Date.now() + timeout;
  let s;
  while (Date.now() < end) {
    s = await gameState(page);
    if (predicate(s)) return s;
    await page.waitForTimeout(100);
  }
  assert.fail(`timed out waiting for ${what}; last state: stage ${s?.stage}, cash ${s?.cash}`);
}

export const catSlots = (s) => s.slots.filter((x) => x.cat).map((x) => x.id).sort((a, b) => a - b);
export const firstFieldSlot = (s) => s.slots.find((x) => x.field);

// A player's data folder in the middle of the game (stage 22, six cats on the field, the lessons
// done), made by the native program's developer scenario: a new player's first three stages start
// over at every launch, so only a record past them shows that a reload keeps the stage.
export function midGameFolder() {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'purr-web-'));
  try {
    execFileSync(nativeGame, ['--headless', '--scenario', 'busy', '--seconds', '1', '--data-dir', dir], {stdio: 'pipe'});
    const files = {};
    for (const name of ['myinfo.txt', 'prefs.json']) files[name] = readFileSync(path.join(dir, name)).toString('base64');
    return files;
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
}

// Puts files into the site's persistent storage as an earlier visit would have left them, from a
// page of the same site that does not start the game.
export async function seedStorage(context, files, site = session.base) {
  const page = await context.newPage();
  await page.goto(site + 'no-game-here');
  await page.evaluate(async (files) => {
    const db = await new Promise((resolve, reject) => {
      const open = indexedDB.open('/data', 21);
      open.onupgradeneeded = () =>
        open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', {unique: false});
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    const tx = db.transaction(['FILE_DATA'], 'readwrite');
    for (const [name, data] of Object.entries(files)) {
      const contents = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
      tx.objectStore('FILE_DATA').put({timestamp: new Date(), mode: 0o100644, contents}, '/data/' + name);
    }
    await new Promise((resolve, reject) => {
      tx.oncomplete = resolve;
      tx.onerror = () => reject(tx.error);
    });
    db.close();
  }, files);
  await page.close();
}

export const boardOf = (s) => s.slots.filter((x) => x.cat).map((x) => [x.id, x.kind, x.grade]);

// A mouse drag as a finger would make it: press, a few moves a frame apart, release.
export async function mouseDrag(page, from, to) {
  await page.mouse.move(from[0], from[1]);
  await page.mouse.down();
  for (let i = 1; i <= 8; ++i) {
    await page.mouse.move(from[0] + ((to[0] - from[0]) * i) / 8, from[1] + ((to[1] - from[1]) * i) / 8);
    await page.waitForTimeout(20);
  }
  await page.mouse.up();
}

// Taps the summon button until a cat comes (a new game's first lesson opens the button only once
// its pointing finger has appeared), then waits for the cat to land.
export async function summonBy(page, tap) {
  const before = await gameState(page);
  const more = (s) => catSlots(s).length === catSlots(before).length + 1;
  for (let attempt = 0; attempt < 20; ++attempt) {
    await tap(before.makeBtn);
    const end = Date.now() + 1000;
    while (Date.now() < end) {
      const s = await gameState(page);
      if (more(s)) {
        await page.waitForTimeout(700);  // the cat lands with a short animation before it can be picked up
        return s;
      }
      await page.waitForTimeout(100);
    }
  }
  assert.fail('no cat came of tapping the summon button');
}
export const summonByMouse = (page) => summonBy(page, ([x, y]) => page.mouse.click(x, y));

// A page of the game opened with the browser changed first (`init`, run before the page's own
// scripts) and some of its downloads held back or failed (`routes`: [pattern, handler]).
export async function openWith(context, {init, arg, routes = [], query = `seed=${SEED}`} = {}) {
  const page = await context.newPage();
  const errors = watchErrors(page);
  if (init) await page.addInitScript(init, arg);
  for (const [pattern, handler] of routes) await page.route(pattern, handler);
  await page.goto(session.base + '?' + query);
  return {page, errors};
}

// An interface object of the game by name: whether it shows, its centre and its rectangle in CSS
// pixels of the page ({} when the game has none of that name).
export async function findObject(page, name) {
  return page.evaluate((name) => {
    const o = JSON.parse(Module.ccall('purr_find_json', 'string', ['string'], [name]));
    if (!o.at) return o;
    const r = Module.canvas.getBoundingClientRect();
    const k = r.width / Module.canvas.width;
    o.at = [r.left + o.at[0] * k, r.top + o.at[1] * k];
    o.box = [r.left + o.box[0] * k, r.top + o.box[1] * k, r.left + o.box[2] * k, r.top + o.box[3] * k];
    return o;
  }, name);
}

// Waits until the named object shows where it stays (a panel pops in: its pieces grow into place),
// or, with `shown` false, until it no longer shows, then gives it.
export async function waitObject(page, name, shown = true, timeout = 15000) {
  const end = Date.now() + timeout;
  let o;
  let before = null;
  while (Date.now() < end) {
    o = await findObject(page, name);
    if (!shown && !o.shown) return o;
    if (shown && o.shown && before && JSON.stringify(before.box) === JSON.stringify(o.box)) return o;
    before = o.shown ? o : null;
    await page.waitForTimeout(100);
  }
  assert.fail(`${name} did not ${shown ? 'show' : 'go'} in time`);
}

export async function clickObject(page, name) {
  const o = await waitObject(page, name);
  await page.mouse.click(o.at[0], o.at[1]);
  return o;
}

// The page's picture inside a rectangle (CSS pixels, as findObject gives it), as PNG bytes, and
// how many of its pixels are dark: the interface's ink, in which its panels' texts are drawn on
// light paper (0 where a label drew nothing).
export async function inkIn(page, box) {
  const clip = {x: box[0], y: box[1], width: box[2] - box[0], height: box[3] - box[1]};
  const png = await page.screenshot({clip});
  const dark = await page.evaluate(async (data) => {
    const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
    const c = document.createElement('canvas');
    c.width = bitmap.width;
    c.height = bitmap.height;
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let i = 0; i < px.length; i += 4) if (px[i] + px[i + 1] + px[i + 2] < 3 * 110) ++n;
    return n;
  }, png.toString('base64'));
  return {png, dark};
}
