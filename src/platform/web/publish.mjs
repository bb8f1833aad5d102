// Makes the page's folder from what emscripten built: each download under a name that holds a hash
// of its content (a server may then keep it cached for ever: a new version has new names), the
// page naming them, and beside each file its Brotli and gzip copies for a server that sends those.
//   node publish.mjs BUILT OUT      (BUILT: index.html, index.js, index.wasm, index.data, texts.js, packs/)
import {createHash} from 'node:crypto';
import {existsSync, mkdirSync, readdirSync, readFileSync, renameSync, rmSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [built, out] = process.argv.slice(2);
if (!built || !out) {
  console.error('usage: node publish.mjs BUILT OUT');
  process.exit(2);
}
// Downloaded by the page, renamed by their content; the page itself keeps its name. The packs
// (packs/<name>.pack: a language's own files, the art drawn on demand) are named in FILES as
// '<name>.pack', so the page knows which there are.
const PACKS = path.join(built, 'packs');
const packNames = existsSync(PACKS) ? readdirSync(PACKS).filter((n) => n.endsWith('.pack')).sort() : [];
const HASHED = ['index.js', 'index.wasm', 'index.data', 'texts.js', ...packNames];
const source = (name) => path.join(packNames.includes(name) ? PACKS : built, name);
// The page, its service worker and what a browser installs it with keep their names.
const PLAIN = ['index.html', 'sw.js', 'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png'];
// The files a browser should be sent compressed (the data's pictures are compressed already, its
// text, fonts and sounds are not).
const COMPRESSED = /\.(js|wasm|data|pack|html|json|svg|webmanifest)$/;

mkdirSync(out, {recursive: true});
const names = {};
for (const name of HASHED) {
  const bytes = readFileSync(source(name));
  const hash = createHash('sha256').update(bytes).digest('hex').slice(0, 16);
  const ext = path.extname(name);
  names[name] = `${name.slice(0, -ext.length)}.${hash}${ext}`;
}

// Written beside, then renamed: a server never sends half a file.
function put(name, bytes) {
  const file = path.join(out, name);
  writeFileSync(file + '.part', bytes);
  renameSync(file + '.part', file);
}

function withCopies(name, bytes, unchanged) {
  if (!unchanged) put(name, bytes);
  if (!COMPRESSED.test(name)) return;
  if (unchanged && existsSync(path.join(out, name + '.br')) && existsSync(path.join(out, name + '.gz'))) return;
  // The best Brotli takes about 2 s a megabyte: the largest files take a quicker setting.
  const quality = bytes.length > 4e6 ? 9 : 11;
  put(name + '.br', zlib.brotliCompressSync(bytes, {params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: quality, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length}}));
  put(name + '.gz', zlib.gzipSync(bytes, {level: 9}));
}

let page = readFileSync(path.join(built, 'index.html'), 'utf8');
const marker = /var FILES = \{\};/;
if (!marker.test(page)) {
  console.error('publish.mjs: index.html lacks its "var FILES = {};" line');
  process.exit(1);
}
page = page.replace(marker, `var FILES = ${JSON.stringify(names)};`)
  .replace('<script src="texts.js">', `<script src="${names['texts.js']}">`);

// The service worker keeps this version's files, the version named by all their hashes.
let worker = readFileSync(path.join(built, 'sw.js'), 'utf8');
const kept = [...Object.values(names), 'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png'];
const version = createHash('sha256').update(kept.join('\n') + page).digest('hex').slice(0, 16);
const workerMarker = /var VERSION = 'dev';[^\n]*\nvar FILES = \[\];/;
if (!workerMarker.test(worker)) {
  console.error('publish.mjs: sw.js lacks its VERSION and FILES lines');
  process.exit(1);
}
worker = worker.replace(workerMarker, `var VERSION = '${version}';\nvar FILES = ${JSON.stringify(kept)};`);

for (const name of HASHED) {
  const target = names[name];
  withCopies(target, readFileSync(source(name)), existsSync(path.join(out, target)));
}
const made = {'index.html': page, 'sw.js': worker};
for (const name of PLAIN) withCopies(name, made[name] !== undefined ? Buffer.from(made[name]) : readFileSync(path.join(built, name)), false);

// Earlier versions' files go: everything that is not this version's.
const keep = new Set([...Object.values(names), ...PLAIN].flatMap((n) => [n, n + '.br', n + '.gz']));
for (const name of readdirSync(out)) if (!keep.has(name)) rmSync(path.join(out, name), {recursive: true, force: true});
console.log(`published ${Object.values(names).join(', ')} into ${out}`);
