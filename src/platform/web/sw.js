// The page's service worker: the game starts with no network once it has been visited. The files of
// one version (their names hold their content's hash) are kept in a cache of that version; the page
// itself is asked of the network first, so a new version is picked up at the next start, and taken
// from the cache only when the network does not answer.
var VERSION = 'dev';  // the build writes the version and its files here
var FILES = [];
var CACHE = 'purrimeter-' + VERSION;
var PAGE = './';

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll([PAGE].concat(FILES));
  }).then(function () {
    return self.skipWaiting();
  }));
});

// An earlier version's cache goes once this one is in charge (a page already open keeps what it
// has loaded).
self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('purrimeter-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () {
    return self.clients.claim();
  }));
});

function fromNetworkKeeping(request, cacheKey) {
  return fetch(request).then(function (response) {
    if (response.ok && response.type === 'basic') {
      var copy = response.clone();
      caches.open(CACHE).then(function (cache) { return cache.put(cacheKey || request, copy); });
    }
    return response;
  });
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    // The page: the network's, kept for the next start without one.
    event.respondWith(fromNetworkKeeping(request, PAGE).catch(function () {
      return caches.match(PAGE, {cacheName: CACHE}).then(function (kept) {
        return kept || Response.error();
      });
    }));
    return;
  }
  // A versioned file never changes: the kept copy when there is one.
  event.respondWith(caches.match(request, {cacheName: CACHE, ignoreSearch: true}).then(function (kept) {
    return kept || fetch(request);
  }));
});
