// The offline copy of the site: on the first visit every file of this build
// goes into a cache named after the build, all of them or none; the page is
// then served from that cache, also without a connection. A new build's
// worker fills a cache of its own and waits until no page of the old build is
// open, so one page never takes files of two builds; once it takes over, it
// drops the old caches.
'use strict';

const Build = '@BUILD@';
const Files = [@FILES@];
const CachePrefix = 'pyroskip-';
const CacheName = CachePrefix + Build;

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(CacheName).then((cache) => cache.addAll(Files)));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys().then((names) => Promise.all(
        names.filter((name) => name.startsWith(CachePrefix) && name !== CacheName)
            .map((name) => caches.delete(name)))));
});

self.addEventListener('fetch', (event) => {
    if (event.request.method !== 'GET') {
        return;
    }
    event.respondWith(caches.open(CacheName)
        .then((cache) => cache.match(event.request, { ignoreSearch: true }))
        .then((cached) => cached || fetch(event.request)));
});
