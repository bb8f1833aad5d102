// The web build's downloads in Debian's chromium: a failed download of each of the three files
// with its "try again", the packs of assets the first frame does without (a language's own files
// before its title, the art behind it; a failed or malformed one), compressed downloads, and the
// bytes a first and a repeat visit take. Run with the other browser checks (scripts/test.sh).
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import {mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {chromium} from 'playwright-core';
import {serve} from '../../tools/web/serve.mjs';
import {SEED, clickObject, findObject, gameState, inkIn, midGameFolder, openWith, seedStorage, session, shotDir, startFromTitle,
  summonByMouse, closeSession, openSession, waitFirstFrame, waitObject, waitState, webDir} from './support.mjs';

before(openSession);
after(closeSession);
const newContext = (options) => session.browser.newContext(options);

test('a failed download of the data, the program or its script says so with a button to try again', async () => {
  for (const file of ['index*.data', 'index*.wasm', 'index*.js']) {
    const context = await newContext({viewport: {width: 844, height: 390}, locale: 'en-US'});
    let failing = true;
    const {page} = await openWith(context, {routes: [[`**/${file}`, (route) => (failing ? route.abort() : route.continue())]]});
    await page.waitForFunction(() => window.purrStopped === 'download', null, {timeout: 30000});
    assert.match(await page.textContent('#message'), /could not be downloaded/, file);
    if (file === 'index*.data') await page.screenshot({path: path.join(shotDir, 'stop-download.png')});
    failing = false;
    await page.click('#retry');
    await waitFirstFrame(page);
    await context.close();
  }
});

// A pack of assets as the build makes one (packs.mjs): "PURRPACK", the header's length, the header, the bytes.
function pack(entries, tail = Buffer.alloc(0)) {
  const header = Buffer.from(JSON.stringify(entries.map(([p, bytes]) => ({path: p, size: bytes.length}))));
  const length = Buffer.alloc(4);
  length.writeUInt32LE(header.length);
  return Buffer.concat([Buffer.from('PURRPACK'), length, header, ...entries.map(([, b]) => b), tail]);
}

test('a language’s own files come before its title; one that fails or is malformed stops the start with a retry', async () => {
  const font = readFileSync(path.join(webDir, readdirSync(webDir).find((n) => /^ja\.[0-9a-f]{16}\.pack$/.test(n))));
  const cases = [
    ['a failed download', (route) => route.abort()],
    ['a missing file', (route) => route.fulfill({status: 404, body: 'not found'})],
    ['not a pack', (route) => route.fulfill({status: 200, body: 'PURRPACK nonsense'})],
    ['a file named outside the assets', (route) => route.fulfill({status: 200, body: pack([['../data/myinfo.txt', Buffer.from('x')]])})],
    ['sizes past its end', (route) => route.fulfill({status: 200, body: pack([['fonts/JP.otf', Buffer.from('abc')]]).subarray(0, -1)})],
    ['bytes past its files', (route) => route.fulfill({status: 200, body: pack([['fonts/JP.otf', Buffer.from('abc')]], Buffer.from('z'))})],
  ];
  for (const [name, failure] of cases) {
    const context = await newContext({viewport: {width: 1280, height: 720}, locale: 'ja-JP'});
    let failing = true;
    const {page} = await openWith(context, {routes: [['**/ja.*.pack', (route) => (failing ? failure(route) : route.fulfill({status: 200, body: font}))]]});
    await page.waitForFunction(() => window.purrStopped === 'download', null, {timeout: 30000});
    assert.equal(await page.evaluate(() => window.purrFirstFrameMs), undefined, `${name}: the game did not start`);
    const outside = await page.evaluate(() => {
      try { return FS.analyzePath('/data/myinfo.txt').exists || FS.analyzePath('/assets/fonts/JP.otf').exists; } catch (e) { return false; }
    });
    assert.equal(outside, false, `${name}: nothing of it was written`);
    failing = false;
    await page.click('#retry');
    await waitFirstFrame(page);
    assert.ok(await page.evaluate(() => FS.analyzePath('/assets/fonts/JP.otf').exists), `${name}: the font is in after the retry`);
    await context.close();
  }
});

test('the language the player chose in the game, not the browser’s, decides the pack the title waits for', async () => {
  const context = await newContext({viewport: {width: 1280, height: 720}, locale: 'en-US'});
  const files = midGameFolder();
  const prefs = JSON.parse(Buffer.from(files['prefs.json'], 'base64').toString());
  prefs.language = 4;  // Traditional Chinese
  await seedStorage(context, {...files, 'prefs.json': Buffer.from(JSON.stringify(prefs)).toString('base64')});
  let failing = true;
  const {page, errors} = await openWith(context, {routes: [['**/zh-Hant.*.pack', (route) => (failing ? route.abort() : route.continue())]]});
  await page.waitForFunction(() => window.purrStopped === 'download', null, {timeout: 30000});
  failing = false;
  await page.click('#retry');
  await waitFirstFrame(page);
  assert.ok(await page.evaluate(() => FS.analyzePath('/assets/fonts/TC.otf').exists), 'its font came before the title');
  await startFromTitle(page);
  await waitState(page, (s) => s.stage >= 21, 'the stored record', 20000);
  assert.deepEqual(errors.filter((e) => !/ERR_FAILED|Failed to load resource|could not be downloaded/.test(e)), [], 'console errors');
  await context.close();
});

test('the art the title does not draw comes behind it, and the game draws it once in', async () => {
  const context = await newContext({viewport: {width: 1280, height: 720}, locale: 'en-US'});
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  const {page, errors} = await openWith(context, {routes: [['**/art.*.pack', async (route) => { await held; await route.continue(); }]]});
  await waitFirstFrame(page);
  await startFromTitle(page);
  const missing = await page.evaluate(() => FS.analyzePath('/assets/atlas/cards.png').exists);
  assert.equal(missing, false, 'the game plays before the art has come');
  release();
  await page.waitForFunction(() => window.purrAssetsSettled === true, null, {timeout: 30000});
  assert.ok(await page.evaluate(() => FS.analyzePath('/assets/atlas/cards.png').exists));
  await summonByMouse(page);
  assert.deepEqual(errors, [], 'console errors (a page still missing once all has come would be one)');
  await context.close();
});

// Settings, then the language list, then Simplified Chinese in it (3); the list closes on the choice.
async function chooseChinese(page) {
  await clickObject(page, 'SettingBtn');
  await clickObject(page, 'LanguageSelectButton');
  await clickObject(page, 'Language3');
  await waitObject(page, 'Language3', false);
}
const languageOf = async (page) => (await gameState(page)).language;
const storedLanguage = (page) => page.evaluate(() => JSON.parse(new TextDecoder().decode(FS.readFile('/data/prefs.json'))).language);
// The settings' music row, whose label is text on the panel's paper.
const musicRow = async (page) => (await findObject(page, 'BgmText')).box;

test('a language chosen before its font has come is fetched at once and shown once it is in; the texts meanwhile stay readable', async () => {
  const context = await newContext({viewport: {width: 1280, height: 720}, locale: 'en-US'});
  // Both held: the art, which comes first behind the title, and the Chinese font.
  const hold = () => {
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    const gate = {asked: false, release};
    gate.route = async (route) => {
      gate.asked = true;
      await held;
      await route.continue();
    };
    return gate;
  };
  const art = hold();
  const font = hold();
  const {page, errors} = await openWith(context, {routes: [['**/art.*.pack', art.route], ['**/zh-Hans.*.pack', font.route]]});
  await waitFirstFrame(page);
  await startFromTitle(page);
  await clickObject(page, 'SettingBtn');
  await waitObject(page, 'BgmText');
  await page.waitForTimeout(500);  // the panel's pop-in
  const english = await inkIn(page, await musicRow(page));
  assert.ok(english.dark > 50, `the music row is drawn in English (${english.dark} dark pixels)`);
  await page.keyboard.press('Escape');
  await waitObject(page, 'BgmText', false);

  assert.equal(font.asked, false, 'the Chinese font waits behind the art');
  await chooseChinese(page);
  assert.deepEqual(await languageOf(page), {shown: 0, chosen: 3}, 'chosen at once, English shown while the font comes');
  for (let i = 0; i < 50 && !font.asked; ++i) await page.waitForTimeout(100);
  assert.ok(font.asked, 'the choice fetches its font at once, not after the art');
  assert.equal(await storedLanguage(page), 3, 'the choice is stored at once');
  const waiting = await inkIn(page, await musicRow(page));
  assert.ok(waiting.dark > english.dark / 2, `the music row is still drawn (${waiting.dark} dark pixels)`);
  const line = await waitObject(page, 'LanguageLoadingText');
  assert.ok((await inkIn(page, line.box)).dark > 20, 'a line says the language is loading');
  await page.screenshot({path: path.join(shotDir, 'language-waiting.png')});
  // The list lights the choice.
  await clickObject(page, 'LanguageSelectButton');
  await page.waitForTimeout(500);
  await page.screenshot({path: path.join(shotDir, 'language-waiting-list.png')});
  await page.keyboard.press('Escape');
  await waitObject(page, 'Language3', false);

  font.release();
  await waitState(page, (s) => s.language?.shown === 3, 'Simplified Chinese shown once its font is in, the art still on its way', 30000);
  await waitObject(page, 'LanguageLoadingText', false);
  await page.waitForTimeout(300);
  const chinese = await inkIn(page, await musicRow(page));
  assert.ok(chinese.dark > english.dark / 4, `the music row is drawn in Chinese (${chinese.dark} dark pixels)`);
  assert.ok(!chinese.png.equals(english.png), 'and reads differently from the English');
  await page.screenshot({path: path.join(shotDir, 'language-arrived.png')});
  art.release();
  await page.waitForFunction(() => window.purrAssetsSettled === true, null, {timeout: 30000});
  assert.deepEqual(errors, [], 'console errors');
  await context.close();
});

test('a chosen language whose font fails to download is told with a retry, and the game stays in the one it shows', async () => {
  const context = await newContext({viewport: {width: 844, height: 390}, locale: 'en-US'});
  let failing = true;
  const {page, errors} = await openWith(context, {routes: [['**/zh-Hans.*.pack', (route) => (failing ? route.abort() : route.continue())]]});
  await waitFirstFrame(page);
  await startFromTitle(page);
  await chooseChinese(page);
  await page.waitForFunction(() => window.purrNotices.includes('languageFailed'), null, {timeout: 30000});
  assert.match(await page.textContent('#notice-text'), /could not be downloaded, so the game stays in this one/, 'told in the language shown');
  assert.deepEqual(await languageOf(page), {shown: 0, chosen: 0}, 'the choice went back to English');
  assert.equal(await storedLanguage(page), 0, 'and so did the stored one');
  await waitObject(page, 'LanguageLoadingText', false);
  // A row below the notice, which would count as dark.
  assert.ok((await inkIn(page, (await findObject(page, 'FastText')).box)).dark > 50, 'the settings are drawn in English');
  await page.screenshot({path: path.join(shotDir, 'language-failed.png')});
  failing = false;
  await page.click('#notice-retry');
  await waitState(page, (s) => s.language?.shown === 3, 'Simplified Chinese shown after the retry', 30000);
  assert.equal(await storedLanguage(page), 3);
  assert.equal(await page.isVisible('#notice'), false, 'the notice went with the retry');
  assert.deepEqual(errors.filter((e) => !/ERR_FAILED|Failed to load resource/.test(e)), [], 'console errors');
  await context.close();
});

// A server of its own for a measurement of the bytes sent (headers, bodies as compressed, the
// service worker's requests too), counted on its sockets.
async function countingServer(dir) {
  const server = await serve(dir, 0);
  let closed = 0;
  const open = new Set();
  server.on('connection', (socket) => {
    open.add(socket);
    socket.on('close', () => {
      closed += socket.bytesWritten;
      open.delete(socket);
    });
  });
  return {server, site: `http://127.0.0.1:${server.address().port}/`,
    sent: () => closed + [...open].reduce((n, socket) => n + socket.bytesWritten, 0)};
}

// The bytes a page's loading took over the network (compressed as sent, headers included), by file.
function countTransfers(cdp) {
  const urls = new Map();
  const bytes = new Map();
  cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, new URL(e.response.url).pathname));
  cdp.on('Network.loadingFinished', (e) => {
    const name = urls.get(e.requestId);
    if (name) bytes.set(name, (bytes.get(name) || 0) + e.encodedDataLength);
  });
  return bytes;
}
const total = (bytes) => [...bytes.values()].reduce((a, b) => a + b, 0);

test('the downloads come compressed, a first visit stays within 6 MB and a repeat visit transfers only the page', async () => {
  const {server: own, site, sent} = await countingServer(webDir);
  // A profile on disk, as a player's is: a private one keeps only small files in its memory cache.
  const profile = mkdtempSync(path.join(os.tmpdir(), 'purr-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.PURR_CHROMIUM || '/usr/bin/chromium', headless: true, viewport: {width: 1280, height: 720}});
  try {
    const first = await context.newPage();
    const cdp = await context.newCDPSession(first);
    await cdp.send('Network.enable');
    const firstBytes = countTransfers(cdp);
    const encodings = [];
    first.on('response', (r) => encodings.push([new URL(r.url()).pathname, r.headers()['content-encoding']]));
    await first.goto(site + `?seed=${SEED}`);
    await waitFirstFrame(first);
    await first.waitForTimeout(300);  // the last transfers report their sizes
    for (const [name, encoding] of encodings)
      if (/\.(js|wasm|data)$/.test(name)) assert.equal(encoding, 'br', `${name} is sent compressed`);
    console.log(`# by the first frame and 0.3 s after: ${(total(firstBytes) / 1e6).toFixed(2)} MB transferred`);
    // The whole first visit: the packs behind the title, then every file kept for playing offline.
    await first.waitForFunction(() => window.purrAssetsSettled === true, null, {timeout: 60000});
    const files = await first.evaluate(() => Module.purrPackNames.length);
    assert.ok(files > 0, 'the page has packs to fetch behind the title');
    await first.waitForFunction(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      const names = await caches.keys();
      return !!reg?.active && names.length === 1;
    }, null, {timeout: 60000, polling: 500});
    await first.waitForTimeout(500);
    const firstVisit = sent();
    console.log(`# first visit: ${(firstVisit / 1e6).toFixed(2)} MB sent by the server (${firstVisit} bytes)`);
    assert.ok(firstVisit <= 6e6, `a first visit transferred ${firstVisit} bytes`);
    await first.close();

    const again = await context.newPage();
    const cdp2 = await context.newCDPSession(again);
    await cdp2.send('Network.enable');
    const repeatBytes = countTransfers(cdp2);
    await again.goto(site + `?seed=${SEED}`);
    await waitFirstFrame(again);
    await again.waitForFunction(() => window.purrAssetsSettled === true, null, {timeout: 60000});
    await again.waitForTimeout(300);
    const repeatVisit = sent() - firstVisit;
    console.log(`# repeat visit: ${repeatVisit} bytes sent by the server (the page: ${[...repeatBytes.keys()].join(', ')})`);
    assert.ok(repeatVisit <= 50000, `a repeat visit transferred ${repeatVisit} bytes`);
    assert.ok(total(repeatBytes) <= 50000);
  } finally {
    await context.close();
    rmSync(profile, {recursive: true, force: true});
    await new Promise((resolve) => { own.closeAllConnections(); own.close(resolve); });
  }
});
