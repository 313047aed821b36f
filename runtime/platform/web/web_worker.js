// The app's offline copy: a service worker that keeps every file of the app's site in a cache
// named after the build, so that after one visit the app starts and plays with the server gone.
// A new build names a new cache: the browser finds the changed worker on the next start,
// installs it beside the old one, and the next page load is served from the new cache; the
// old caches are deleted then. The scores live in the browser's storage, apart from caches.
// Made for each build from this template by cmake/TessarilWebWorker.cmake.
'use strict';

const CACHE_PREFIX = 'tessaril-@WEB_APP@-';
const CACHE = CACHE_PREFIX + '@WEB_VERSION@';
// The site's files, relative to this worker (the app may live in any folder of any host).
const FILES = [@WEB_FILES@];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE)
    .then(function (cache) {
      // Past the browser's own HTTP cache: the files of exactly this build.
      return cache.addAll(FILES.map(function (file) { return new Request(file, {cache: 'reload'}); }));
    })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys()
    .then(function (names) {
      return Promise.all(names.filter(function (name) {
        return name.startsWith(CACHE_PREFIX) && name !== CACHE;
      }).map(function (name) { return caches.delete(name); }));
    })
    .then(function () { return self.clients.claim(); }));
});

// The app's page (its folder or index.html, with any query) and its files come from the
// cache; anything else (another app's folder, a journal to replay) goes to the network.
self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = self.registration.scope;
  const address = url.origin + url.pathname;
  let key = null;
  if (address === scope || address === scope + 'index.html') {
    key = scope + 'index.html';
  } else if (FILES.some(function (file) { return new URL(file, scope).href === address; })) {
    key = address;
  }
  if (key === null) return;
  event.respondWith(caches.open(CACHE)
    .then(function (cache) { return cache.match(key); })
    .then(function (hit) { return hit || fetch(request); }));
});
