// The page's service worker: every part of the site kept in a cache named after this
// build, so that after one visit the page starts with no network. A new build is a new
// worker with a cache of its own; it waits until the page says to take over, and then
// drops the caches of earlier builds. Drive C: is not here: it is in IndexedDB.
'use strict';

const version = '@VERSION@';
const cacheName = 'tessaron-' + version;
const files = [@FILES@];

self.addEventListener('install', (event) => {
  // Fetched past the browser's HTTP cache, so that the cache holds this build alone.
  event.waitUntil(caches.open(cacheName).then((cache) =>
    cache.addAll(files.map((f) => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('tessaron-') && n !== cacheName)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
  else if (event.data === 'version' && event.source) event.source.postMessage({ version });
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's address carries its choices (?adapter=...): the one kept page serves all.
  const lookup = request.mode === 'navigate' ? caches.match('index.html', { cacheName }) : null;
  event.respondWith((lookup || caches.match(request, { cacheName, ignoreSearch: true }))
    .then((kept) => kept || fetch(request)));
});
