// Splits the staged assets into what the page needs for its first frame and what may come after.
//   node packs.mjs STAGED FIRST PACKS
// FIRST gets everything the title draws (the data tables, the atlas index, the pages loaded first
// or behind, the default font, the sounds): the program's preloaded data. PACKS gets one pack per
// language that needs its own files (its font, its logo), which the page fetches before the game
// starts when it is the player's language, and `art.pack`, every page drawn only on demand, which
// the page fetches behind the title. A pack: "PURRPACK", the header's length (4 bytes, little
// endian), the header (JSON: [{"path": "atlas/bg1.png", "size": 1234}, ...]), then the files' bytes
// in that order. FIRST and each pack are rewritten only when their content changes, so the program
// is linked again only then (FIRST/.stamp).
import {createHash} from 'node:crypto';
import {cpSync, existsSync, mkdirSync, readdirSync, readFileSync, renameSync, rmSync, statSync, writeFileSync} from 'node:fs';
import path from 'node:path';

const [staged, first, packs] = process.argv.slice(2);
if (!staged || !first || !packs) {
  console.error('usage: node packs.mjs STAGED FIRST PACKS');
  process.exit(2);
}
const fail = (why) => {
  console.error(`packs.mjs: ${why}`);
  process.exit(1);
};

// The page's language codes (texts.js) by the names the font settings use.
const CODES = {English: 'en', Korean: 'ko', Japanese: 'ja', ChineseSimplified: 'zh-Hans', ChineseTraditional: 'zh-Hant',
  French: 'fr', German: 'de', Portuguese: 'pt', Russian: 'ru', Spanish: 'es'};

const readJson = (file) => {
  try {
    return JSON.parse(readFileSync(path.join(staged, file), 'utf8'));
  } catch (e) {
    return fail(`${file} cannot be read: ${e.message}`);
  }
};
const atlas = readJson('atlas/atlas.json');
const fontSettings = readJson('Font/FontSettings.json');
if (!Array.isArray(atlas.pages) || !Array.isArray(fontSettings.LanguageFontData)) fail('an unexpected atlas index or font settings');

const loadOf = new Map(atlas.pages.map((p) => [`atlas/${p.file}`, p.load || 'demand']));
const fontFile = (family) => ['ttf', 'otf'].map((ext) => `fonts/${family}.${ext}`).find((f) => existsSync(path.join(staged, f)));
// The default family (English's) draws the title in every language that has no font of its own.
const defaultFamily = fontSettings.LanguageFontData.find((l) => l.Language === 'English')?.TargetFont;
if (!defaultFamily || !fontFile(defaultFamily)) fail('no font for English');

const later = new Map();  // pack name -> files
const add = (pack, file) => {
  if (!later.has(pack)) later.set(pack, []);
  later.get(pack).push(file);
};
const taken = new Set();
for (const {Language: name, TargetFont: family} of fontSettings.LanguageFontData) {
  const code = CODES[name];
  if (!code) continue;
  const own = [];
  if (family !== defaultFamily) {
    const f = fontFile(family);
    if (f) own.push(f);
  }
  // A language's own logo is drawn on demand (logo-<code>.png); the default one is the first frame's.
  const logo = `atlas/logo-${code}.png`;
  if (loadOf.get(logo) === 'demand') own.push(logo);
  for (const f of own) {
    if (taken.has(f)) continue;
    taken.add(f);
    add(code, f);
  }
}
for (const [file, load] of loadOf) {
  if (load !== 'demand' || taken.has(file)) continue;
  taken.add(file);
  add('art', file);
}

// Every staged file, relative, in a stable order.
function walk(dir, rel = '', out = []) {
  for (const name of readdirSync(path.join(dir, rel)).sort()) {
    if (name.startsWith('.')) continue;
    const r = rel ? `${rel}/${name}` : name;
    if (statSync(path.join(dir, r)).isDirectory()) walk(dir, r, out);
    else out.push(r);
  }
  return out;
}
const all = walk(staged);
for (const f of taken) if (!all.includes(f)) fail(`${f} is not staged`);

// FIRST: everything else, replaced only when its listing changes.
const hashOf = (bytes) => createHash('sha256').update(bytes).digest('hex');
const firstFiles = all.filter((f) => !taken.has(f));
const listing = firstFiles.map((f) => `${hashOf(readFileSync(path.join(staged, f)))} ${f}\n`).join('');
const oldListing = existsSync(path.join(first, '.list')) ? readFileSync(path.join(first, '.list'), 'utf8') : null;
if (listing !== oldListing) {
  rmSync(first + '.new', {recursive: true, force: true});
  for (const f of firstFiles) {
    mkdirSync(path.dirname(path.join(first + '.new', f)), {recursive: true});
    cpSync(path.join(staged, f), path.join(first + '.new', f));
  }
  writeFileSync(path.join(first + '.new', '.list'), listing);
  rmSync(first, {recursive: true, force: true});
  renameSync(first + '.new', first);
  writeFileSync(path.join(first, '.stamp'), '');
}

// The packs, each written only when its bytes differ; packs no longer made go.
mkdirSync(packs, {recursive: true});
const made = new Set();
for (const [name, files] of later) {
  const bodies = files.map((f) => readFileSync(path.join(staged, f)));
  const header = Buffer.from(JSON.stringify(files.map((f, i) => ({path: f, size: bodies[i].length}))));
  const length = Buffer.alloc(4);
  length.writeUInt32LE(header.length);
  const bytes = Buffer.concat([Buffer.from('PURRPACK'), length, header, ...bodies]);
  const file = path.join(packs, `${name}.pack`);
  made.add(`${name}.pack`);
  if (existsSync(file) && readFileSync(file).equals(bytes)) continue;
  writeFileSync(file + '.part', bytes);
  renameSync(file + '.part', file);
}
for (const name of readdirSync(packs)) if (!made.has(name)) rmSync(path.join(packs, name), {force: true});
const size = (files) => files.reduce((n, f) => n + statSync(path.join(staged, f)).size, 0);
console.log(`first frame's assets: ${(size(firstFiles) / 1e6).toFixed(2)} MB; later: ` +
  [...later].map(([n, f]) => `${n} ${(size(f) / 1e6).toFixed(2)} MB`).join(', '));
