// The offline copy of the site: on the first visit every file of this build
// goes into a cache named after the build, all of them or none; the page is
// then served from that cache, also without a connection. A new build's
// worker fills a cache of its own and waits until no page of the old build is
// open, so one page never takes files of two builds; once it takes over, it
// drops the old caches. Each file is fetched past the browser's HTTP cache
// and checked against this build's hash of it: a file of another build, from
// a stale cache on the way, fails the install, and the old worker and its
// cache stay.
'use strict';

const Build = '@BUILD@';
// [path, SHA-256 of its bytes] for every file of the site.
const Files = [@FILES@];
const CachePrefix = 'pyroskip-';
const CacheName = CachePrefix + Build;

function hex(buffer) {
    return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

async function fetchChecked(file, hash) {
    const response = await fetch(new Request(file, { cache: 'reload' }));
    if (!response.ok) {
        throw new Error(`${file}: ${response.status}`);
    }
    const got = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
    if (got !== hash) {
        throw new Error(`${file}: not this build's (another copy on the way)`);
    }
    return response;
}

async function fillCache() {
    // Every file fetched and checked before the cache is made.
    const responses = await Promise.all(Files.map(([file, hash]) => fetchChecked(file, hash)));
    const cache = await caches.open(CacheName);
    try {
        await Promise.all(Files.map(([file], i) => cache.put(file, responses[i])));
    } catch (error) {
        await caches.delete(CacheName);
        throw error;
    }
}

self.addEventListener('install', (event) => {
    event.waitUntil(fillCache());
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
