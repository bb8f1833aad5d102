// The web build in Debian's chromium, driven through playwright-core with real pointer and touch
// events, served from this process on 127.0.0.1 (support.mjs). Run: node --test tests/web/ (scripts/test.sh does).
//   PURR_WEB_DIR         the built page (default build/web/web)
//   PURR_SHOTCOMPARE     the screenshot comparer (default: the release build's purr_shotcompare)
//   PURR_GAME            the native program, which makes the mid-game record (default build/release/purrimeter)
//   PURR_UPDATE_WEB_REFS=1  write the first-frame pictures as the new references (look at them first)
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, renameSync, rmSync, writeFileSync} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';
import {serve} from '../../tools/web/serve.mjs';
import {SEED, boardOf, catSlots, firstFieldSlot, gameState, midGameFolder, mouseDrag, openGame, openWith,
  repo, seedStorage, shotDir, startFromTitle, summonBy, summonByMouse, closeSession, openSession, waitFirstFrame, waitState,
  watchErrors, webDir} from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const shotCompare = process.env.PURR_SHOTCOMPARE || path.join(repo, 'build/release/tests/screenshots/purr_shotcompare');
const updateRefs = process.env.PURR_UPDATE_WEB_REFS === '1';

let browser;
let base;
before(async () => {
  ({browser, base} = await openSession());
});
after(closeSession);

test('the first frame matches its reference at 1280×720 and at a phone’s 844×390', async () => {
  for (const [width, height] of [[1280, 720], [844, 390]]) {
    const context = await browser.newContext({viewport: {width, height}});
    const {page, errors} = await openGame(context, `seed=${SEED}&firstframe`);
    const png = await page.evaluate(() => window.purrFirstFramePng);
    assert.match(png, /^data:image\/png;base64,/, `${width}×${height}: the first frame was read`);
    const name = `first-${width}x${height}.png`;
    const shot = path.join(shotDir, name);
    writeFileSync(shot, Buffer.from(png.split(',')[1], 'base64'));
    const ref = path.join(here, 'ref', name);
    if (updateRefs) copyFileSync(shot, ref);
    const firstMs = await page.evaluate(() => window.purrFirstFrameMs);
    console.log(`# ${width}×${height}: first frame ${firstMs.toFixed(0)} ms after the page was asked for`);
    try {
      execFileSync(shotCompare, [shot, ref, '--diff', shot.replace('.png', '-diff.png')], {stdio: 'pipe'});
    } catch (e) {
      assert.fail(`${width}×${height}: the first frame differs from ${ref}: ${e.stdout}${e.stderr}`);
    }
    assert.deepEqual(errors, [], `${width}×${height}: console errors`);
    await context.close();
  }
});

test('a new game: a summon, a drag to a field slot and a cleared stage, all by mouse', async () => {
  const context = await browser.newContext({viewport: {width: 1280, height: 720}});
  const {page, errors} = await openGame(context);
  const start = await gameState(page);
  assert.equal(start.stage, 1);
  assert.deepEqual(catSlots(start), [], 'a new game starts with an empty board');
  const summoned = await summonByMouse(page);
  assert.ok(summoned.cash < start.cash, 'the summon was paid for');
  // Headless chromium lets sound play without a tap, so this shows only that the sound device opened
  // and runs once the player has tapped.
  await page.waitForFunction(() => Module.SDL2?.audioContext?.state === 'running', null, {timeout: 10000});

  const cat = summoned.slots.find((x) => x.cat);
  const field = firstFieldSlot(summoned);
  await mouseDrag(page, cat.at, field.at);
  const placed = await waitState(page, (s) => s.slots.find((x) => x.id === field.id).cat, 'the cat on the field', 10000);
  assert.deepEqual(catSlots(placed), [field.id], 'the cat left its make slot for the field slot');
  await waitState(page, (s) => s.stage === 2, 'the first stage cleared');
  assert.deepEqual(errors, [], 'console errors');
  await context.close();
});

test('a reload keeps the stage and the board, a summon included', async () => {
  const context = await browser.newContext({viewport: {width: 1280, height: 720}});
  await seedStorage(context, midGameFolder());
  const {page, errors} = await openGame(context);
  const loaded = await waitState(page, (s) => s.stage === 22, 'the stored record', 20000);
  assert.equal(loaded.slots.filter((x) => x.field && x.cat).length, 6, 'the six field cats of the stored record');
  await summonByMouse(page);
  const before = await gameState(page);
  await page.waitForFunction(() => Module.purrStorageSettled(), null, {timeout: 10000});
  await page.reload();
  await waitFirstFrame(page);
  await startFromTitle(page);
  const after = await waitState(page, (s) => s.slots && catSlots(s).length === catSlots(before).length,
                                'the board after the reload', 20000);
  assert.deepEqual(boardOf(after), boardOf(before), 'every cat on its slot, of its kind and grade');
  // The waves go on while the reload happens; a stage that ended in that moment moves by one.
  assert.ok(Math.abs(after.stage - before.stage) <= 1, `stage ${before.stage} before, ${after.stage} after`);
  assert.deepEqual(errors, [], 'console errors');
  await context.close();
});

test('touch: a tap summons, and a second finger during a drag does not move the dragged cat', async () => {
  const context = await browser.newContext({viewport: {width: 844, height: 390}, hasTouch: true, isMobile: true});
  const {page, errors} = await openGame(context);
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) =>
    cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points.map(([x, y, id]) => ({x, y, id}))});

  const summoned = await summonBy(page, ([x, y]) => page.touchscreen.tap(x, y));
  const cat = summoned.slots.find((x) => x.cat);
  const field = firstFieldSlot(summoned);
  // Finger 1 drags the cat; finger 2 lands far from both and wanders while finger 1 moves.
  const other = [summoned.makeBtn[0] + 120, 40];
  await touch('touchStart', [[...cat.at, 1]]);
  await page.waitForTimeout(50);
  for (let i = 1; i <= 8; ++i) {
    const f1 = [cat.at[0] + ((field.at[0] - cat.at[0]) * i) / 8, cat.at[1] + ((field.at[1] - cat.at[1]) * i) / 8];
    const f2 = [other[0] + i * 6, other[1] + i * 3];
    await touch(i === 3 ? 'touchStart' : 'touchMove', i >= 3 ? [[...f1, 1], [...f2, 2]] : [[...f1, 1]]);
    await page.waitForTimeout(30);
  }
  await touch('touchEnd', [[...field.at, 1]]);  // finger 2 still down
  await page.waitForTimeout(50);
  await touch('touchEnd', []);
  const placed = await waitState(page, (s) => s.slots.find((x) => x.id === field.id).cat, 'the cat on the field', 10000);
  assert.deepEqual(catSlots(placed), [field.id]);
  assert.deepEqual(errors, [], 'console errors');
  await context.close();
});

test('a second tab says the game is open elsewhere and starts once the first is closed', async () => {
  const context = await browser.newContext({viewport: {width: 1280, height: 720}});
  await seedStorage(context, midGameFolder());
  const first = await openGame(context);
  await waitState(first.page, (s) => s.stage >= 21, 'the stored record', 20000);
  const firstState = await summonByMouse(first.page);

  const second = await context.newPage();
  const secondErrors = watchErrors(second);
  await second.goto(base + `?seed=${SEED}`);
  await second.waitForFunction(() => window.purrOpenElsewhere === true, null, {timeout: 30000});
  assert.match(await second.textContent('#message'), /already open in another tab/);
  assert.equal(await second.evaluate(() => window.purrFirstFrameMs), undefined, 'the game did not start');
  assert.deepEqual(catSlots(await gameState(first.page)), catSlots(firstState), 'the first tab plays on');

  // The summon is in storage before the first tab goes; closing it runs its page-hide handlers.
  await first.page.waitForFunction(() => Module.purrStorageSettled(), null, {timeout: 10000});
  const closed = first.page.waitForEvent('close');
  await first.page.close({runBeforeUnload: true});
  await closed;
  await second.reload();
  await waitFirstFrame(second);
  await startFromTitle(second);
  const taken = await waitState(second, (s) => s.slots && catSlots(s).length === catSlots(firstState).length,
                                'the first tab’s board in the second tab', 20000);
  assert.deepEqual(boardOf(taken), boardOf(firstState), 'it continues the first tab’s save');
  assert.deepEqual([...first.errors, ...secondErrors], [], 'console errors');
  await context.close();
});

test('a browser without WebAssembly, tail calls or WebGL gets a message instead of a blank page', async () => {
  const cases = [
    ['no WebAssembly', () => { delete window.WebAssembly; }, /lacks WebAssembly/],
    ['no tail calls', () => { WebAssembly.validate = () => false; }, /too old/],
    ['no WebGL', () => { HTMLCanvasElement.prototype.getContext = () => null; }, /WebGL/],
  ];
  for (const [name, breakIt, message] of cases) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.addInitScript(breakIt);
    await page.goto(base);
    await page.waitForFunction(() => document.getElementById('bar').style.display === 'none', null, {timeout: 10000});
    assert.match(await page.textContent('#message'), message, name);
    assert.equal(await page.evaluate(() => typeof window.Module), 'undefined', `${name}: the game was not loaded`);
    await context.close();
  }
});

// What the site's IndexedDB holds of the data folder, read from a page that does not start the game.
async function storedFiles(context) {
  const page = await context.newPage();
  await page.goto(base + 'no-game-here');
  const files = await page.evaluate(async () => {
    const db = await new Promise((resolve, reject) => {
      const open = indexedDB.open('/data', 21);
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    const out = {};
    await new Promise((resolve) => {
      const cursor = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) return resolve();
        if (c.value.contents) out[c.key] = btoa(String.fromCharCode(...c.value.contents));
        c.continue();
      };
    });
    db.close();
    return out;
  });
  await page.close();
  return files;
}

const later = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

test('a slow program download still starts from the stored record', async () => {
  const context = await browser.newContext({viewport: {width: 1280, height: 720}});
  const stored = midGameFolder();
  await seedStorage(context, stored);
  // The data file and the folder's read are both in long before the program.
  const {page, errors} = await openWith(context, {
    // Whether the page asks the browser to keep its storage (not to evict it under pressure).
    init: () => {
      const persist = navigator.storage.persist.bind(navigator.storage);
      navigator.storage.persist = () => { window.persistAsked = true; return persist(); };
    },
    routes: [['**/index*.wasm', async (route) => {
      await later(1500);
      await route.continue();
    }]]});
  await waitFirstFrame(page);
  await startFromTitle(page);
  const loaded = await waitState(page, (s) => s.stage !== undefined, 'the game', 20000);
  assert.equal(loaded.stage, 22, 'the stored stage');
  assert.equal(loaded.slots.filter((x) => x.field && x.cat).length, 6, 'the six field cats of the stored record');
  assert.equal(await page.evaluate(() => window.persistAsked), true, 'persistent storage asked for');
  assert.deepEqual(errors, [], 'console errors');
  await context.close();
});

// Leaving the page the moment after a move: the save of the leave reaches storage that outlives the
// page, whichever way it ends. The storage takes its time, as a phone's can: each write to
// IndexedDB commits 0.4 s after it was asked for (its transaction kept busy until then).
const slowWrites = () => {
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (value, key) {
    const store = this;
    const until = Date.now() + 400;
    const request = {};
    const wait = () => {
      if (Date.now() < until) {
        store.count().onsuccess = wait;
        return;
      }
      const real = put.call(store, value, key);
      real.onsuccess = (e) => request.onsuccess?.(e);
      real.onerror = (e) => request.onerror?.(e);
    };
    wait();
    return request;
  };
};
test('a summon just before a reload, a closed tab or a navigation away is there at the next start', async () => {
  const ways = [
    ['reload', async (page) => { await page.reload(); return page; }],
    ['closed tab', async (page, context) => {
      await page.close({runBeforeUnload: true});
      const next = await context.newPage();
      await next.goto(base + `?seed=${SEED}`);
      return next;
    }],
    ['navigation', async (page) => {
      await page.goto('about:blank');
      await page.goto(base + `?seed=${SEED}`);
      return page;
    }],
  ];
  for (const [way, leave] of ways) {
    const context = await browser.newContext({viewport: {width: 1280, height: 720}});
    await seedStorage(context, midGameFolder());
    const {page, errors} = await openWith(context, {init: slowWrites});
    await waitFirstFrame(page);
    await startFromTitle(page);
    await waitState(page, (s) => s.stage >= 21, 'the stored record', 20000);
    await page.waitForFunction(() => Module.purrStorageSettled(), null, {timeout: 10000});
    const before = await gameState(page);
    // The page goes the moment the summoned cat is on the board (the frame that saved it).
    await page.mouse.click(...before.makeBtn);
    await page.waitForFunction((n) => (JSON.parse(UTF8ToString(Module._purr_state_json())).slots || [])
      .filter((x) => x.cat).length > n, catSlots(before).length, {timeout: 10000, polling: 'raf'});
    const next = await leave(page, context);
    await waitFirstFrame(next);
    await startFromTitle(next);
    const after = await waitState(next, (s) => s.slots && s.slots.length > 0, 'the board', 20000);
    assert.equal(catSlots(after).length, catSlots(before).length + 1, `${way}: the summoned cat is on the board`);
    const kept = boardOf(after).filter(([id]) => catSlots(before).includes(id));
    assert.deepEqual(kept, boardOf(before), `${way}: every other cat as it was`);
    assert.deepEqual(errors, [], `${way}: console errors`);
    await context.close();
  }
});

// The browser's storage failing in each way the page can meet: the player is told what it means
// in their language, and the game plays on where it can.
const storageFailures = [
  ['blocked site data', () => {
    const blocked = () => { throw new DOMException('blocked', 'SecurityError'); };
    navigator.locks.request = () => Promise.reject(new DOMException('blocked', 'SecurityError'));
    Object.defineProperty(window, 'localStorage', {get: blocked});
    IDBFactory.prototype.open = blocked;
  }, 'blocked', /blocks this site’s storage/],
  ['no IndexedDB', () => { Object.defineProperty(window, 'indexedDB', {value: undefined}); },
   'noStorage', /no storage/],
  ['IndexedDB refused', () => {
    IDBFactory.prototype.open = function () {
      const request = {error: new DOMException('refused', 'UnknownError')};
      setTimeout(() => request.onerror?.({preventDefault() {}}), 10);
      return request;
    };
  }, 'refused', /refused the game its storage/],
];

test('storage refused, blocked or missing: the game plays and says its progress will not be kept', async () => {
  for (const [name, init, kind, words] of storageFailures) {
    const context = await browser.newContext({viewport: {width: 1280, height: 720}, locale: 'en-GB'});
    const {page} = await openWith(context, {init});
    await waitFirstFrame(page);
    await startFromTitle(page);
    assert.equal((await gameState(page)).stage, 1, `${name}: a new game plays`);
    assert.deepEqual(await page.evaluate(() => window.purrNotices), [kind], name);
    assert.ok(await page.isVisible('#notice'), `${name}: the notice shows`);
    assert.match(await page.textContent('#notice-text'), words, name);
    await page.screenshot({path: path.join(shotDir, `notice-${kind}.png`)});
    await context.close();
  }
});

test('the notices are in the browser’s language, or in the one the player chose in the game', async () => {
  const context = await browser.newContext({viewport: {width: 1280, height: 720}, locale: 'de-DE'});
  const {page} = await openWith(context, {init: storageFailures[1][1]});
  await page.waitForFunction(() => window.purrNotices?.length > 0, null, {timeout: 60000});
  assert.match(await page.textContent('#notice-text'), /Dieser Browser gibt dem Spiel keinen Speicher/);
  await context.close();

  // A damaged record beside prefs that chose French (5) on a German browser.
  const french = await browser.newContext({viewport: {width: 1280, height: 720}, locale: 'de-DE'});
  const files = midGameFolder();
  const prefs = JSON.parse(Buffer.from(files['prefs.json'], 'base64').toString());
  prefs.language = 5;
  await seedStorage(french, {'prefs.json': Buffer.from(JSON.stringify(prefs)).toString('base64'),
                             'myinfo.txt': Buffer.from('not a save at all\n').toString('base64')});
  const damaged = await openWith(french);
  await damaged.page.waitForFunction(() => window.purrNotices?.includes('damaged'), null, {timeout: 60000});
  assert.match(await damaged.page.textContent('#notice-text'), /sauvegarde était endommagée/);
  await french.close();
});

test('a damaged save is set aside with word to the player and can be downloaded', async () => {
  const context = await browser.newContext({viewport: {width: 1280, height: 720}, locale: 'en-US', acceptDownloads: true});
  const broken = 'not a save at all\n';
  await seedStorage(context, {'myinfo.txt': Buffer.from(broken).toString('base64')});
  const {page} = await openWith(context);
  await waitFirstFrame(page);
  await startFromTitle(page);
  assert.equal((await gameState(page)).stage, 1, 'a new game');
  await page.waitForFunction(() => window.purrNotices?.includes('damaged'), null, {timeout: 20000});
  assert.match(await page.textContent('#notice-text'), /damaged and could not be read.*set aside/);
  await page.screenshot({path: path.join(shotDir, 'notice-damaged.png')});
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#notice-download')]);
  assert.match(download.suggestedFilename(), /^myinfo\.txt\.bad-/);
  const file = await download.path();
  assert.equal(readFileSync(file, 'utf8'), broken, 'the damaged file as it was stored');
  await page.click('#notice-ok');
  assert.equal(await page.isVisible('#notice'), false, 'the notice goes when dismissed');
  await context.close();
});

test('a full storage quota (the write never answers) is told, and the game plays on', async () => {
  const context = await browser.newContext({viewport: {width: 1280, height: 720}, locale: 'en-US'});
  await seedStorage(context, midGameFolder());
  // A quota error aborts the transaction that writes, and the file system never hears of it.
  const full = () => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function () {
      const request = put.apply(this, arguments);
      const tx = this.transaction;
      if (!tx.aborting) {
        tx.aborting = true;
        setTimeout(() => { try { tx.abort(); } catch { /* over already */ } }, 0);
      }
      return request;
    };
  };
  const {page} = await openWith(context, {init: full, query: `seed=${SEED}&storagetimeout=1000`});
  await waitFirstFrame(page);
  await startFromTitle(page);
  await waitState(page, (s) => s.stage >= 21, 'the stored record', 20000);
  const moved = await summonByMouse(page);
  await page.waitForFunction(() => window.purrNotices?.includes('full'), null, {timeout: 20000});
  assert.match(await page.textContent('#notice-text'), /full or not answering/);
  await page.screenshot({path: path.join(shotDir, 'notice-full.png')});
  await summonByMouse(page);  // the game plays on
  assert.ok(catSlots(await gameState(page)).length > catSlots(moved).length);
  await context.close();
});

test('a read of the stored folder that fails stops the start and leaves the stored record as it was', async () => {
  const context = await browser.newContext({viewport: {width: 1280, height: 720}, locale: 'en-US'});
  const stored = midGameFolder();
  await seedStorage(context, stored);
  const before = await storedFiles(context);
  const {page} = await openWith(context, {
    init: () => { IDBIndex.prototype.openKeyCursor = () => { throw new DOMException('gone', 'UnknownError'); }; },
    query: `seed=${SEED}&storagetimeout=1000`});
  await page.waitForFunction(() => window.purrStopped === 'readFailed', null, {timeout: 30000});
  assert.match(await page.textContent('#message'), /could not be read.*save stays as it was/);
  assert.ok(await page.isVisible('#retry'), 'a button to try again');
  await page.screenshot({path: path.join(shotDir, 'stop-readFailed.png')});
  await page.waitForTimeout(1500);
  assert.equal(await page.evaluate(() => window.purrFirstFrameMs), undefined, 'the game did not start');
  await page.close();
  assert.deepEqual(await storedFiles(context), before, 'the stored folder is untouched');
  await context.close();
});

test('after one visit the game starts with no network, and a new version is taken at the next start', async () => {
  // A server of its own, which this test stops: no network at all for the second start.
  const copy = mkdtempSync(path.join(os.tmpdir(), 'purr-site-'));
  execFileSync('cp', ['-r', webDir + '/.', copy]);
  const own = await serve(copy, 0);
  const port = own.address().port;
  const site = `http://127.0.0.1:${port}/`;
  const profile = mkdtempSync(path.join(os.tmpdir(), 'purr-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.PURR_CHROMIUM || '/usr/bin/chromium', headless: true, viewport: {width: 1280, height: 720}});
  try {
    await seedStorage(context, midGameFolder(), site);
    const page = await context.newPage();
    const errors = watchErrors(page);
    await page.goto(site + `?seed=${SEED}`);
    await waitFirstFrame(page);
    await startFromTitle(page);
    await waitState(page, (s) => s.stage >= 21, 'the stored record', 20000);
    await summonByMouse(page);
    // The service worker has kept every file of this version.
    await page.waitForFunction(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      if (!reg?.active) return false;
      const names = await caches.keys();
      const cache = names.length === 1 && await caches.open(names[0]);
      return cache && (await cache.keys()).length >= 9;
    }, null, {timeout: 60000, polling: 500});
    const before = await gameState(page);
    await page.waitForFunction(() => Module.purrStorageSettled(), null, {timeout: 10000});

    await new Promise((resolve) => { own.closeAllConnections(); own.close(resolve); });
    await page.reload();
    await waitFirstFrame(page);
    await startFromTitle(page);
    const offline = await waitState(page, (s) => s.slots?.length > 0, 'the board offline', 20000);
    assert.deepEqual(boardOf(offline), boardOf(before), 'the game and its save, with no network');

    // A new version on the server: the page comes from the network first, with its new files.
    const texts = readdirSync(copy).find((n) => /^texts\.[0-9a-f]{16}\.js$/.test(n));
    const renamed = texts.replace(/[0-9a-f]{16}/, 'f'.repeat(16));
    renameSync(path.join(copy, texts), path.join(copy, renamed));
    for (const suffix of ['.br', '.gz']) rmSync(path.join(copy, texts + suffix), {force: true});
    const html = readFileSync(path.join(copy, 'index.html'), 'utf8').replaceAll(texts, renamed);
    writeFileSync(path.join(copy, 'index.html'), html);
    for (const suffix of ['.br', '.gz']) rmSync(path.join(copy, 'index.html' + suffix), {force: true});
    const back = await serve(copy, port);
    try {
      await page.reload();
      await waitFirstFrame(page);
      const scripts = await page.evaluate(() => [...document.scripts].map((s) => s.src));
      assert.ok(scripts.some((s) => s.endsWith(renamed)), 'the new version’s page was taken');
    } finally {
      await new Promise((resolve) => { back.closeAllConnections(); back.close(resolve); });
    }
    assert.deepEqual(errors.filter((e) => !/ERR_CONNECTION_REFUSED|Failed to load resource/.test(e)), [], 'console errors');
  } finally {
    await context.close();
    rmSync(profile, {recursive: true, force: true});
    rmSync(copy, {recursive: true, force: true});
  }
});

test('a phone held upright is asked to turn, and the game plays behind the ask when the player insists', async () => {
  const context = await browser.newContext({viewport: {width: 390, height: 844}, hasTouch: true, isMobile: true, locale: 'en-US'});
  const page = await context.newPage();
  const errors = watchErrors(page);
  await page.goto(base + `?seed=${SEED}`);
  await waitFirstFrame(page);
  assert.ok(await page.isVisible('#turn'), 'the overlay shows upright');
  assert.match(await page.textContent('#turn-text'), /Turn your phone sideways/);
  assert.equal(await page.isVisible('#fullscreen'), false, 'no fullscreen button over the game upright');
  await page.screenshot({path: path.join(shotDir, 'turn-390x844.png')});
  await page.tap('#turn-anyway');
  assert.equal(await page.isVisible('#turn'), false, 'gone once the player chose to play so');
  await startFromTitle(page, ([x, y]) => page.touchscreen.tap(x, y));
  await summonBy(page, ([x, y]) => page.touchscreen.tap(x, y));

  // Turned sideways, the game has the whole screen.
  const sideways = await browser.newContext({viewport: {width: 844, height: 390}, hasTouch: true, isMobile: true});
  const flat = await sideways.newPage();
  await flat.goto(base + `?seed=${SEED}`);
  await waitFirstFrame(flat);
  assert.equal(await flat.isVisible('#turn'), false, 'no overlay sideways');
  assert.deepEqual(errors, [], 'console errors');
  await sideways.close();
  await context.close();
});

test('a malformed leave-time copy in local storage is passed over, and the stored record loads', async () => {
  const future = 9e15;  // a change time no file of the record can beat
  const copies = [
    ['not JSON', '{"files": '],
    ['files of the wrong type', '{"time": 1, "files": 5}'],
    ['a path outside the folder and one climbing out of it', JSON.stringify({time: 1, files: {
      '/assets/Scene/InGame.json': {mtime: future, data: btoa('{}')},
      '/data/../assets/x': {mtime: future, data: btoa('x')}}})],
    ['contents that are not base64', JSON.stringify({time: 1, files: {'/data/myinfo.txt': {mtime: future, data: '%%%'}}})],
    ['a change time that is not a number', JSON.stringify({time: 1, files: {'/data/myinfo.txt': {mtime: 'soon', data: btoa('x')}}})],
  ];
  const stored = midGameFolder();
  for (const [name, copy] of copies) {
    const context = await browser.newContext({viewport: {width: 1280, height: 720}});
    await seedStorage(context, stored);
    const seeder = await context.newPage();
    await seeder.goto(base + 'no-game-here');
    await seeder.evaluate((copy) => localStorage.setItem('purrimeter-kept-save', copy), copy);
    await seeder.close();
    const {page} = await openWith(context);
    await waitFirstFrame(page);
    await startFromTitle(page);
    const loaded = await waitState(page, (s) => s.stage !== undefined, 'the game', 20000);
    assert.equal(loaded.stage, 22, `${name}: the stored record`);
    const outside = await page.evaluate(() => [FS.analyzePath('/assets/x').exists,
      new TextDecoder().decode(FS.readFile('/assets/Scene/InGame.json')) === '{}']);
    assert.deepEqual(outside, [false, false], `${name}: nothing written outside the data folder`);
    await context.close();
  }
});

test('the fullscreen button hides while a panel’s shade covers the top row', async () => {
  const context = await browser.newContext({viewport: {width: 1280, height: 720}});
  const {page, errors} = await openGame(context);
  assert.ok(await page.isVisible('#fullscreen'), 'beside Settings while nothing is open');
  const box = await page.locator('#fullscreen').boundingBox();
  assert.ok(box.y + box.height <= 720 * 0.12, 'within the game’s top row');
  // Settings, right of the button (its place in a 16:9 window).
  await page.mouse.click(1280 * 0.958, 720 * 0.067);
  await page.waitForFunction(() => getComputedStyle(document.getElementById('fullscreen')).display === 'none', null, {timeout: 10000});
  await page.keyboard.press('Escape');  // the back key closes the panel
  await page.waitForFunction(() => getComputedStyle(document.getElementById('fullscreen')).display !== 'none', null, {timeout: 10000});
  assert.deepEqual(errors, [], 'console errors');
  await context.close();
});
