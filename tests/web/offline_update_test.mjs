// The offline worker's update in Debian's Chromium, with every file of the
// old build held in the browser's HTTP cache: the new build's cache gets the
// new build's bytes, and a copy on the way that keeps giving an old file
// makes the update fail whole, with the old build's cache kept.
// Environment: PYROSKIP_SITE (build-web/site), PYROSKIP_CHROMIUM (default
// /usr/bin/chromium).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';

import { launchChromium } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const webSource = path.join(here, '../../src/platform/web');
const Types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

let work;
let oldSite;
let newSite;
let browser;
// What the server gives: 'old', 'new', or 'new but the old module' (a
// stale copy on the way that no reload gets past).
let serving = 'old';
let server;
let base;

function buildName(site) {
    return fs.readFileSync(path.join(site, 'sw.js'), 'utf8').match(/const Build = '([0-9a-f]+)'/)[1];
}

function sha256(file) {
    return crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex');
}

function makeWorker(site) {
    execFileSync('cmake', [`-DSITE=${site}`, `-DTEMPLATE=${path.join(webSource, 'sw.js')}`, '-P',
        path.join(webSource, 'service_worker.cmake')]);
}

before(async () => {
    const site = process.env.PYROSKIP_SITE;
    assert.ok(site && fs.existsSync(path.join(site, 'index.html')), 'PYROSKIP_SITE names no site');
    work = fs.mkdtempSync(path.join(os.tmpdir(), 'pyroskip-offline-'));
    oldSite = path.join(work, 'old');
    newSite = path.join(work, 'new');
    fs.cpSync(site, oldSite, { recursive: true });
    fs.cpSync(site, newSite, { recursive: true });
    makeWorker(oldSite);
    // The new build: another page script and another module (a custom
    // section at its end, which changes no code).
    fs.appendFileSync(path.join(newSite, 'host.js'), '\n// the next build\n');
    fs.appendFileSync(path.join(newSite, 'pyroskip.wasm'),
        Buffer.from([0, 6, 5, ...Buffer.from('build')]));
    makeWorker(newSite);
    assert.notEqual(buildName(oldSite), buildName(newSite));

    server = http.createServer((request, response) => {
        let name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname).slice(1);
        name = name === '' ? 'index.html' : name;
        const stale = serving === 'new but the old module' && name === 'pyroskip.wasm';
        const root = serving === 'old' || stale ? oldSite : newSite;
        const file = path.join(root, name);
        if (!file.startsWith(root + path.sep) || !fs.existsSync(file)) {
            response.writeHead(404).end();
            return;
        }
        // Kept for a year: only a reload fetches a file again.
        response.writeHead(200, {
            'Content-Type': Types[path.extname(file)] || 'application/octet-stream',
            'Cache-Control': name === 'sw.js' ? 'no-cache' : 'max-age=31536000',
        });
        response.end(fs.readFileSync(file));
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    base = `http://127.0.0.1:${server.address().port}/`;
    browser = await launchChromium();
});

after(async () => {
    await browser?.close();
    server?.close();
    if (work) {
        fs.rmSync(work, { recursive: true, force: true });
    }
});

// The old build's page and worker, then the update as `how` serves it: what
// the new worker came to, and the hashes of what each cache holds.
async function update(how) {
    serving = 'old';
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(base);
    await page.waitForSelector('body[data-ready="1"]');
    await page.evaluate(() => navigator.serviceWorker.ready);
    serving = how;
    const state = await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.ready;
        await registration.update();
        const worker = registration.installing || registration.waiting;
        if (!worker) {
            return 'no new worker';
        }
        return await new Promise((resolve) => {
            const settled = () => {
                if (worker.state !== 'installing') {
                    resolve(worker.state === 'redundant' ? 'failed' : 'installed');
                }
            };
            worker.addEventListener('statechange', settled);
            settled();
        });
    });
    const held = await page.evaluate(async () => {
        const hex = (buffer) => Array.from(new Uint8Array(buffer),
            (byte) => byte.toString(16).padStart(2, '0')).join('');
        const result = {};
        for (const name of await caches.keys()) {
            const cache = await caches.open(name);
            result[name] = {};
            for (const file of ['host.js', 'pyroskip.wasm']) {
                const response = await cache.match(file);
                result[name][file] = response
                    ? hex(await crypto.subtle.digest('SHA-256', await response.arrayBuffer())) : null;
            }
        }
        return result;
    });
    await context.close();
    return { state, held };
}

test('an update past a stale HTTP cache keeps the new build whole', async () => {
    const { state, held } = await update('new');
    assert.equal(state, 'installed');
    const cache = held[`pyroskip-${buildName(newSite)}`];
    assert.ok(cache, `no cache of the new build: ${Object.keys(held)}`);
    assert.equal(cache['host.js'], sha256(path.join(newSite, 'host.js')), 'an old host.js kept');
    assert.equal(cache['pyroskip.wasm'], sha256(path.join(newSite, 'pyroskip.wasm')),
        'an old module kept');
});

test('an old file that no reload gets past fails the update, and the old build stays', async () => {
    const { state, held } = await update('new but the old module');
    assert.equal(state, 'failed');
    assert.deepEqual(Object.keys(held), [`pyroskip-${buildName(oldSite)}`]);
    const cache = held[`pyroskip-${buildName(oldSite)}`];
    assert.equal(cache['host.js'], sha256(path.join(oldSite, 'host.js')));
    assert.equal(cache['pyroskip.wasm'], sha256(path.join(oldSite, 'pyroskip.wasm')));
});
