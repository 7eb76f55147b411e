// The service worker: keeps this build's files so the game installs and plays with no network.
// Its cache is named after the build (scripts/web.sh writes the name in), so a new build
// replaces the old one's files whole and a page never mixes two builds.
const CACHE = 'quarn-@BUILD@';
const FILES = ['./', 'index.html', 'quarn.js', 'quarn.wasm', 'quarn.data', 'manifest.webmanifest',
               'icons/icon-180.png', 'icons/icon-192.png', 'icons/icon-512.png'];

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(n => n.startsWith('quarn-') && n !== CACHE).map(n => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The build's own files from the cache; anything else (an outside service) from the network. A
// language's catalogue and faces (built/), fetched when it is chosen, are kept too: they then
// load with no network.
self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(cache =>
    cache.match(request, {ignoreSearch: true}).then(hit => {
      if (hit) return hit;
      if (request.mode === 'navigate') return cache.match('index.html').then(page => page || fetch(request));
      return fetch(request).then(response => {
        if (response.ok && new URL(request.url).pathname.includes('/built/')) cache.put(request, response.clone());
        return response;
      });
    })));
});
