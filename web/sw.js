// Keeps the page's files so that a page loaded once plays without the network.
// The build writes in the files and a stamp of their contents: every new
// version is a new worker with a cache of its own, and the old cache goes.
const CACHE = '@TESSEL_WEB_CACHE@';
const FILES = [
@TESSEL_WEB_FILES@];

self.addEventListener('install', (event) => {
  // Where the browser can, it answers from this version's cache without waking
  // the worker at all, which would hold every request of a visit back.
  if (event.addRoutes)
    event.waitUntil(Promise.resolve(event.addRoutes({condition: {urlPattern: new URLPattern({})}, source: {cacheName: CACHE}}))
      .catch(() => {}));
  // Past the browser's own cache, so that a new version never stores old files.
  const requests = FILES.map((file) => new Request(file, {cache: 'reload'}));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key.startsWith('tessel-') && key !== CACHE)
      .map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.match(event.request, {cacheName: CACHE, ignoreSearch: true})
    .then((hit) => hit || fetch(event.request)));
});
