// The browser build in a real headless Chromium (Debian's), against a server
// of this test's own on 127.0.0.1: pictures equal to the native runner's,
// a real keypress, the 60 Hz schedule on other displays, a hidden page, the
// sounds and the touch buttons.
// Environment: PYROSKIP_SITE (build-web/site), PYROSKIP_SIM (the native
// pyroskip-sim), PYROSKIP_CHROMIUM (default /usr/bin/chromium).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { serveSite } from '../../tools/web_serve.mjs';
import { decodePng, firstDifference, readPng } from './png.mjs';
import { launchChromium } from './harness.mjs';

const site = process.env.PYROSKIP_SITE;
const nativeSim = process.env.PYROSKIP_SIM;
const Bit = { Down: 0x1, Left: 0x2, Right: 0x4, Up: 0x8, Confirm: 0x10, Slow: 0x20, Auto: 0x80 };
const Title = 0;
const Play = 1;
const GameOver = 2;

let server;
let browser;
let base;
let work;

before(async () => {
    assert.ok(site && fs.existsSync(path.join(site, 'index.html')), 'PYROSKIP_SITE names no site');
    assert.ok(nativeSim && fs.existsSync(nativeSim), 'PYROSKIP_SIM names no runner');
    work = fs.mkdtempSync(path.join(os.tmpdir(), 'pyroskip-browser-'));
    server = await serveSite(site, 0);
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

// A fake display: requestAnimationFrame fires only when the test says, at
// the refresh rate it says, with timestamps of its own.
function fakeDisplay() {
    const waiting = [];
    let now = 0;
    window.requestAnimationFrame = (callback) => waiting.push(callback);
    window.fakeDisplay = {
        run(seconds, hz) {
            for (let i = 0; i < Math.round(seconds * hz); ++i) {
                now += 1000 / hz;
                for (const callback of waiting.splice(0)) {
                    callback(now);
                }
            }
        },
    };
}

// A fake first game pad, moved by the test through window.fakePad.
function fakePad() {
    window.fakePad = { connected: true, axes: [0, 0],
        buttons: Array.from({ length: 17 }, () => ({ pressed: false })) };
    navigator.getGamepads = () => [window.fakePad];
    // As a browser does once the pad is there, for a page still loading.
    if (document.readyState === 'loading') {
        document.addEventListener('DOMContentLoaded',
            () => window.dispatchEvent(new Event('gamepadconnected')));
    }
}

// options: those of a browser context, and fakeDisplay, fakePad,
// storage (the settings' text to find in localStorage) and records (texts to
// find there by key).
async function openPage(query, options = {}) {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 }, ...options });
    const page = await context.newPage();
    if (options.fakeDisplay) {
        await page.addInitScript(fakeDisplay);
    }
    if (options.fakePad) {
        await page.addInitScript(fakePad);
    }
    if (options.records !== undefined) {
        await page.addInitScript((texts) => {
            if (!sessionStorage.getItem('seeded-records')) {
                sessionStorage.setItem('seeded-records', '1');
                for (const [key, text] of Object.entries(texts)) {
                    localStorage.setItem(key, text);
                }
            }
        }, options.records);
    }
    if (options.storage !== undefined) {
        // Only on the first load: a reload finds what the page kept.
        await page.addInitScript((text) => {
            if (!sessionStorage.getItem('seeded')) {
                sessionStorage.setItem('seeded', '1');
                localStorage.setItem('pyroskip.settings', text);
            }
        }, options.storage);
    }
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    await page.goto(base + query);
    await page.waitForSelector('body[data-ready="1"]');
    page.problems = problems;
    return page;
}

const state = (page) => page.evaluate(() => window.pyroskip.state());
// A setting in force, as the settings text writes it.
async function setting(page, name) {
    const line = (await state(page)).settings.split('\n').find((l) => l.startsWith(`${name} = `));
    return line?.slice(name.length + 3);
}
const framesRun = async (page) => (await state(page)).framesRun;

// [word, count] runs, as the runner's script and as one word per frame.
function scriptText(runs) {
    return runs.map(([word, count]) => `0x${word.toString(16)}*${count}\n`).join('');
}
function frameWords(runs) {
    return runs.flatMap(([word, count]) => Array(count).fill(word));
}

function runNative(seed, runs, extra) {
    const input = path.join(work, `input-${seed}.txt`);
    fs.writeFileSync(input, scriptText(runs));
    execFileSync(nativeSim, ['--seed', String(seed), '--input', input, ...extra]);
}

function nativeTrace(seed, runs) {
    const trace = path.join(work, `trace-${seed}.jsonl`);
    runNative(seed, runs, ['--trace', trace]);
    return fs.readFileSync(trace, 'utf8').trim().split('\n').map((line) => JSON.parse(line));
}

// The title: choose the level, show the corridor, start; then a restless
// player for `frames` frames, who jumps unless told not to.
function game(level, frames, jumps) {
    const runs = [];
    for (let l = 1; l < level; ++l) {
        runs.push([Bit.Right, 1], [0, 1]);
    }
    runs.push([Bit.Up, 1], [0, 1], [Bit.Confirm, 1], [0, 1]);
    const jump = jumps ? Bit.Confirm : 0;
    const moves = [[Bit.Right, 37], [Bit.Left | jump, 9], [Bit.Left, 51], [0, 13],
        [Bit.Right | Bit.Slow, 23], [Bit.Down, 17], [jump, 5], [0, 7]];
    for (let i = 0, total = 0; total < frames; ++i) {
        const [word, count] = moves[i % moves.length];
        runs.push([word, count]);
        total += count;
    }
    return runs;
}

// The game's own picture, without the front end's overlay (the title's
// prompts lie over it; the overlay has tests of its own).
async function screenshot(page) {
    const overlay = page.locator('#overlay');
    await overlay.evaluate((canvas) => { canvas.style.visibility = 'hidden'; });
    const shot = decodePng(await page.screenshot({ clip: { x: 0, y: 0, width: 800, height: 600 } }));
    await overlay.evaluate((canvas) => { canvas.style.visibility = ''; });
    return shot;
}

// The page shows exactly the runner's PNG at each of `frames` (increasing).
async function checkPictures(level, seed, runs, frames) {
    const page = await openPage(`?test&seed=${seed}`);
    const words = frameWords(runs);
    let done = 0;
    for (const frame of frames) {
        const pngs = path.join(work, `png-${seed}-${frame}`);
        runNative(seed, runs, ['--frames', String(frame + 1), '--png', pngs,
            '--every', String(Math.max(frame, 1))]);
        await page.evaluate((w) => window.pyroskip.runFrames(w), words.slice(done, frame + 1));
        done = frame + 1;
        const name = `frame-${String(frame).padStart(6, '0')}.png`;
        const difference = firstDifference(await screenshot(page), readPng(path.join(pngs, name)));
        assert.equal(difference, null, `level ${level}, frame ${frame}: ${difference}`);
    }
    assert.equal((await state(page)).unbakedGlyphs, 0);
    assert.deepEqual(page.problems, []);
    await page.context().close();
}

// A play frame with explosions, the screen shaken and the corridor shown,
// well into the game.
function shakenFrame(trace, level) {
    const found = trace.find((t) => t.frame >= 400 && t.screen === Play && t.shakeOn === 1 &&
        (t.shake[0] !== 0 || t.shake[1] !== 0) && t.bombs[2] >= 3 && t.corridor > 0 &&
        t.corridorDisplay === 1 && t.level === level);
    assert.ok(found, `level ${level}: no frame with explosions, shake and the corridor`);
    return found.frame;
}

test('the title, level-3 and level-5 games and the game-over banner equal the runner\'s pictures',
    async () => {
        const level3 = game(3, 1500, true);
        await checkPictures(3, 11, level3, [0, shakenFrame(nativeTrace(11, level3), 3)]);
        // Without jumps the fifth hit comes soon at level 5, and with no
        // confirm the game-over screen stays to show its banner.
        const level5 = game(5, 3000, false);
        const trace = nativeTrace(12, level5);
        const banner = trace.find((t) => t.screen === GameOver && t.timeLeft <= -10);
        assert.ok(banner, 'the level-5 game was not lost');
        await checkPictures(5, 12, level5, [shakenFrame(trace, 5), banner.frame]);
    });

test('one real keypress starts a game, with its music, once the five sounds are decoded', async () => {
    const page = await openPage('?seed=5');
    await page.waitForFunction(() => window.pyroskip.state().soundsDecoded === 5, null,
        { timeout: 20000 });
    const sounds = await state(page);
    assert.equal(sounds.soundsFailed, 0);
    await page.waitForFunction(() => window.pyroskip.state().framesRun > 10);
    assert.equal((await state(page)).screen, Title);
    await page.keyboard.press('KeyZ');
    await page.waitForFunction(() => window.pyroskip.state().screen === 1, null, { timeout: 5000 });
    await page.waitForFunction(() => window.pyroskip.state().audioState === 'running');
    const playing = await page.evaluate(() => window.pyroskip.playing());
    assert.equal(playing['BGMandSE/bgm_sorabeat_healing03.mp3'], 0, 'the title music stopped');
    assert.equal(playing['BGMandSE/game_sorabeat_1_battle34.mp3'], 1, 'the level-1 music plays');
    await page.context().close();
});

test('sixty game frames a second on 30, 144 and 240 Hz displays; none while hidden', async () => {
    for (const hz of [30, 144, 240]) {
        const page = await openPage('?seed=1', { fakeDisplay: true });
        for (let second = 0; second < 3; ++second) {
            const before = await framesRun(page);
            await page.evaluate((rate) => window.fakeDisplay.run(1, rate), hz);
            const ran = (await framesRun(page)) - before;
            assert.ok(Math.abs(ran - 60) <= 1, `${hz} Hz, second ${second + 1}: ${ran} frames`);
        }
        if (hz === 144) {
            // The fake display's frames come only when the test runs them, so
            // the waits look by the clock, not at each frame (Playwright's default).
            // A key that means nothing to the game lets the sound start.
            await page.keyboard.press('KeyQ');
            await page.waitForFunction(() => window.pyroskip.state().audioState === 'running',
                null, { polling: 50 });
            await page.evaluate(() => {
                Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
                document.dispatchEvent(new Event('visibilitychange'));
            });
            const hidden = await framesRun(page);
            await page.evaluate(() => window.fakeDisplay.run(2, 144));
            assert.equal(await framesRun(page), hidden, 'frames ran while hidden');
            await page.waitForFunction(() => window.pyroskip.state().audioState === 'suspended',
                null, { polling: 50 });
            await page.evaluate(() => {
                Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
                document.dispatchEvent(new Event('visibilitychange'));
            });
            await page.evaluate(() => window.fakeDisplay.run(1, 144));
            const ran = (await framesRun(page)) - hidden;
            // A new schedule from the first frame back: no burst of catch-up frames.
            assert.ok(Math.abs(ran - 60) <= 1, `after hiding: ${ran} frames in a second`);
        }
        await page.context().close();
    }
});

test('a touch on the jump button starts a game and then jumps', async () => {
    const seed = 9;
    const page = await openPage(`?touch&record&seed=${seed}`,
        { fakeDisplay: true, hasTouch: true });
    await page.evaluate(() => window.fakeDisplay.run(0.5, 60));
    await page.tap('#touch .jump');
    await page.evaluate(() => window.fakeDisplay.run(1, 60));
    assert.equal((await state(page)).screen, Play);
    const tapFrame = (await framesRun(page)) - 1;
    await page.tap('#touch .jump');
    await page.evaluate(() => window.fakeDisplay.run(0.5, 60));
    const words = await page.evaluate(() => window.pyroskip.inputLog());
    // The touch layout's own pause button pauses and goes on.
    await page.tap('#touch .pause');
    assert.ok((await state(page)).paused);
    await page.tap('#touch .pause');
    assert.equal((await state(page)).paused, false);
    await page.context().close();

    // The same game in the runner: the square leaves the ground only after
    // the second touch.
    const runs = words.map((word) => [word, 1]);
    const trace = nativeTrace(seed, runs);
    const start = trace.findIndex((t) => t.screen === Play);
    assert.ok(start > 0 && start <= tapFrame - 50, `the game started on frame ${start}`);
    const jump = trace.findIndex((t) => t.screen === Play && t.vel[1] < 0);
    assert.ok(jump > tapFrame, `the square rose on frame ${jump}, before the second touch`);
    assert.ok((words[jump] & Bit.Confirm) !== 0, 'the jump came from the confirm bit');
});

// Opens the page with some files held back or replaced: `routes` maps a
// path's end to a function (route) => Promise.
async function openRouted(query, routes, options = {}) {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 }, ...options });
    const page = await context.newPage();
    for (const [end, handle] of Object.entries(routes)) {
        await page.route((url) => url.pathname.endsWith(end), handle);
    }
    page.problems = [];
    page.on('pageerror', (error) => page.problems.push(error.message));
    await page.goto(base + query, { waitUntil: 'commit' });
    return page;
}

// A response that waits until `release` is called; `asked` once it is asked for.
function heldBack() {
    let release;
    let ask;
    const released = new Promise((resolve) => {
        release = resolve;
    });
    const asked = new Promise((resolve) => {
        ask = resolve;
    });
    return { release, asked, handle: async (route) => {
        ask();
        await released;
        await route.continue();
    } };
}

const loadingText = (page) => page.locator('#loading').innerText();

test('loading shows its progress at once and the title waits only for its music and the module',
    async () => {
        const module = heldBack();
        const music = heldBack();
        const page = await openRouted('?seed=2', { 'pyroskip.wasm': module.handle,
            'bgm_sorabeat_healing03.mp3': music.handle });
        await page.waitForSelector('#loading:visible');
        assert.match(await loadingText(page), /Loading the game/);
        assert.match(await loadingText(page), /Photosensitivity warning[^]*[Cc]alm mode/);
        // The music first, decoded while the module arrives.
        await music.asked;
        music.release();
        await module.asked;
        assert.equal(await page.evaluate(() => document.body.dataset.ready), undefined);
        module.release();
        await page.waitForSelector('body[data-ready="1"]');
        await page.waitForSelector('#loading', { state: 'hidden' });
        assert.deepEqual(page.problems, []);
        await page.context().close();
    });

test('at 10 Mbit/s the title needs only the page, the module and the title music', async (t) => {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 20,
        downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 });
    const failures = [];
    page.on('response', (response) => {
        if (response.status() >= 400) {
            failures.push(`${response.status()} ${response.url()}`);
        }
    });
    await page.goto(`${base}?seed=4`);
    await page.waitForFunction(() => window.pyroskip?.state().titleShownMs > 0, null,
        { timeout: 30000 });
    const { entries, readyMs, titleShownMs } = await page.evaluate(() => ({
        entries: performance.getEntriesByType('resource').map((e) => ({ name: new URL(e.name).pathname,
            start: e.startTime, end: e.responseEnd, bytes: e.encodedBodySize })),
        ...window.pyroskip.state(),
    }));
    const navigation = await page.evaluate(() => performance.getEntriesByType('navigation')[0]
        .encodedBodySize);
    t.diagnostic(`title shown after ${Math.round(titleShownMs)} ms (ready at ${Math.round(readyMs)} ms)`);
    const sounds = entries.filter((e) => e.name.includes('/BGMandSE/'));
    const early = sounds.filter((e) => e.start < readyMs).map((e) => path.basename(e.name));
    assert.deepEqual(early, ['bgm_sorabeat_healing03.mp3'], 'sounds fetched before the title');
    // The page asks for the music at once, not once the module has started.
    const wasm = entries.find((e) => e.name === '/pyroskip.wasm');
    assert.ok(sounds[0].start < wasm.start, `music asked for at ${Math.round(sounds[0].start)} ms, ` +
        `the module at ${Math.round(wasm.start)} ms`);
    // Everything the title waited for fits well within 1.5 s at 10 Mbit/s.
    const bytes = navigation + entries.filter((e) => e.end <= readyMs)
        .reduce((sum, e) => sum + e.bytes, 0);
    assert.ok(bytes * 8 / 10e6 < 1.0, `${bytes} bytes before the title`);
    // The others follow, and a favicon is there: nothing is missing.
    await page.waitForFunction(() => window.pyroskip.state().soundsDecoded === 5, null,
        { timeout: 30000 });
    assert.deepEqual(failures, []);
    assert.ok(entries.some((e) => e.name.endsWith('/icons/pyroskip-32.png')), 'no favicon asked for');
    await context.close();
});

test('a file that fails to load is named on the page', async () => {
    const notFound = (route) => route.fulfill({ status: 404, body: 'not found' });
    const garbage = (route) => route.fulfill({ status: 200, body: 'not a module',
        contentType: 'application/wasm' });
    for (const [file, handle, expected] of [
        ['pyroskip.wasm', notFound, /could not start: pyroskip\.wasm could not be fetched \(HTTP 404/],
        ['pyroskip.wasm', garbage, /could not start: pyroskip\.wasm is not/],
    ]) {
        const page = await openRouted('?seed=1', { [file]: handle });
        await page.waitForFunction(() => document.querySelector('#loading.failed'));
        assert.match(await loadingText(page), expected);
        assert.ok(await page.locator('#loading').isVisible());
        await page.context().close();
    }
    // Without its music the title still starts, and the page says what is missing.
    const page = await openRouted('?seed=1', { 'bgm_sorabeat_healing03.mp3': notFound });
    await page.waitForSelector('body[data-ready="1"]');
    await page.waitForFunction(() => window.pyroskip.state().framesRun > 0);
    assert.match(await page.locator('#notice').innerText(),
        /BGMandSE\/bgm_sorabeat_healing03\.mp3 could not be fetched \(HTTP 404[^]*plays on without it/);
    assert.deepEqual(page.problems, []);
    await page.context().close();
});

test('a sound that arrives late is there from its next request', async () => {
    const music = heldBack();
    const page = await openRouted('?test&seed=6', { 'game_sorabeat_1_battle34.mp3': music.handle });
    await page.waitForSelector('body[data-ready="1"]');
    await page.evaluate(() => window.pyroskip.runFrames([0, 0x10, 0, 0, 0]));
    assert.equal((await state(page)).screen, Play);
    const playing = () => page.evaluate(() => window.pyroskip.playing()['BGMandSE/game_sorabeat_1_battle34.mp3']);
    assert.equal(await playing(), 0);
    music.release();
    // The level's music, asked for while it was on its way, starts when it is ready.
    await page.waitForFunction(() => window.pyroskip.playing()['BGMandSE/game_sorabeat_1_battle34.mp3'] === 1,
        null, { timeout: 20000 });
    await page.context().close();
});

// A fixture for the scaler, made in the page: one-pixel black and white
// columns in the top half, one-pixel rows in the bottom half.
function showStripes() {
    const bytes = new Uint8Array(800 * 600 * 4);
    for (let y = 0; y < 600; ++y) {
        for (let x = 0; x < 800; ++x) {
            const white = y < 300 ? x % 2 === 0 : y % 2 === 0;
            bytes.fill(white ? 255 : 0, (y * 800 + x) * 4, (y * 800 + x) * 4 + 3);
            bytes[(y * 800 + x) * 4 + 3] = 255;
        }
    }
    window.pyroskip.showPicture(bytes);
}

// Along a line of grey levels: the lengths of the pure black and pure white
// runs, and the longest run of blended values between them.
function runs(levels) {
    const widths = [];
    let blended = 0;
    let longestBlend = 0;
    let last = null;
    for (const level of levels) {
        const kind = level <= 3 ? 'black' : level >= 252 ? 'white' : 'blend';
        if (kind === 'blend') {
            longestBlend = Math.max(longestBlend, ++blended);
        } else if (kind === last) {
            ++widths[widths.length - 1];
        } else {
            widths.push(1);
            blended = 0;
        }
        last = kind;
    }
    return { widths, longestBlend };
}

test('scaled, every game pixel keeps the same width, with at most one blended column', async () => {
    // [viewport, device pixel ratio, pure width of each game pixel]
    for (const [width, height, ratio, pureWidth] of [
        [1440, 1080, 1, 1], [800, 600, 1.8, 1], [1600, 1200, 1, 2]]) {
        const page = await openPage('?test&seed=1', { viewport: { width, height },
            deviceScaleFactor: ratio });
        await page.evaluate(showStripes);
        // A line of device pixels across the columns and one down the rows.
        const row = decodePng(await page.screenshot({ clip: { x: 0, y: height * 0.3, width, height: 1 } }));
        const column = decodePng(await page.screenshot({
            clip: { x: width / 2, y: height / 2, width: 1, height: height / 2 } }));
        const label = `${width} x ${height} at ${ratio}`;
        assert.equal(row.width, Math.round(width * ratio), `${label}: not in device pixels`);
        const across = runs(Array.from({ length: row.width }, (_, x) => row.rgb[x * 3 + 1]));
        const down = runs(Array.from({ length: column.height }, (_, y) => column.rgb[y * column.width * 3 + 1]));
        assert.equal(across.widths.length, 800, `${label}: columns seen`);
        for (const line of [across, down]) {
            // The lines may start and end within a game pixel.
            const inner = line.widths.slice(1, -1);
            assert.ok(inner.every((w) => w === pureWidth), `${label}: pure widths ${[...new Set(inner)]}`);
            assert.ok(line.longestBlend <= 1, `${label}: ${line.longestBlend} blended in a row`);
        }
        await page.context().close();
    }
});

test('the words sit beside or below the picture, never over it', async () => {
    for (const [width, height, words] of [[800, 600, 'below'], [1920, 1080, 'beside']]) {
        const page = await openPage('?test&seed=1', { viewport: { width, height } });
        const { picture, texts, text } = await page.evaluate(() => ({
            picture: document.getElementById('screen').getBoundingClientRect().toJSON(),
            texts: [...document.querySelectorAll('#about *')].map((e) => e.getBoundingClientRect().toJSON())
                .filter((r) => r.width > 0),
            text: document.body.innerText,
        }));
        const size = Math.min(width / 800, height / 600);
        assert.deepEqual([picture.x, picture.y, picture.width, picture.height],
            width === 800 ? [0, 0, 800, 600] : [0, 0, 800 * size, 600 * size]);
        for (const r of texts) {
            assert.ok(words === 'below' ? r.top >= picture.bottom : r.left >= picture.right,
                `${width} x ${height}: a text at ${r.left}, ${r.top} is not ${words} the picture`);
        }
        for (const expected of [/walk, jump and duck/, /Controls/, /hold A while pressing Z/,
            /Press Z to start/, /GAMECLEAR/, /Photosensitivity warning[^]*Calm mode/]) {
            assert.match(text, expected);
        }
        await page.context().close();
    }
});

// The picture's rect in the page: 4:3, as large as fits, centred on the canvas.
function pictureRect(canvas) {
    const scale = Math.min(canvas.width / 800, canvas.height / 600);
    const width = 800 * scale;
    const height = 600 * scale;
    const left = canvas.left + (canvas.width - width) / 2;
    const top = canvas.top + (canvas.height - height) / 2;
    return { left, top, right: left + width, bottom: top + height };
}
const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
const rectsOf = (page, selector) => page.evaluate((s) => [...document.querySelectorAll(s)]
    .map((e) => ({ name: e.getAttribute('aria-label') || e.id, ...e.getBoundingClientRect().toJSON() }))
    .filter((r) => r.width > 0), selector);

test('a phone held sideways has its buttons beside the picture, ▲ and A on the title only', async () => {
    const page = await openPage('?seed=1', { viewport: { width: 844, height: 390 }, hasTouch: true,
        isMobile: true, fakeDisplay: true });
    await run(page, 0.2);
    const picture = pictureRect((await rectsOf(page, '#screen'))[0]);
    const shownOn = async (screen) => {
        const buttons = await rectsOf(page, '#touch button');
        for (const button of buttons) {
            assert.ok(!overlaps(button, picture), `${screen}: ${button.name} lies over the picture`);
            assert.ok(button.left >= 0 && button.right <= 844 && button.top >= 0 && button.bottom <= 390,
                `${screen}: ${button.name} is off the screen`);
        }
        return buttons.map((b) => b.name).sort();
    };
    const all = ['auto', 'corridor on', 'down', 'jump / start', 'left', 'pause', 'right'];
    assert.deepEqual(await shownOn('title'), all);
    await page.tap('#touch .jump');
    await run(page, 0.3);
    assert.equal((await state(page)).screen, Play);
    assert.deepEqual(await shownOn('play'), all.filter((n) => n !== 'auto' && n !== 'corridor on'));
    await page.context().close();
});

test('in a 1280 x 800 window every control of the page is in view beside the picture', async () => {
    const page = await openPage('?test&seed=1', { viewport: { width: 1280, height: 800 } });
    const picture = pictureRect((await rectsOf(page, '#screen'))[0]);
    assert.ok(picture.right - picture.left >= 0.85 * 1066, 'the picture gave up too much');
    const controls = await rectsOf(page, '#page-controls button, #page-controls label');
    assert.ok(controls.length >= 5);
    for (const control of controls) {
        assert.ok(control.left >= 0 && control.right <= 1280 && control.top >= 0 && control.bottom <= 800,
            `${control.name} at ${control.left}, ${control.top} is out of view`);
        assert.ok(!overlaps(control, picture), `${control.name} lies over the picture`);
    }
    await page.context().close();
});

// ---- Pause, mute and settings ----------------------------------------------

const run = (page, seconds) => page.evaluate((s) => window.fakeDisplay.run(s, 60), seconds);
const canvasSum = (page) => page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let sum = 0;
    for (let i = 0; i < data.length; i += 7) {
        sum = (sum * 31 + data[i]) >>> 0;
    }
    return sum;
});
const setPadButton = (page, button, pressed) => page.evaluate(([b, p]) => {
    window.fakePad.buttons[b].pressed = p;
}, [button, pressed]);
const stored = (page) => page.evaluate(() => localStorage.getItem('pyroskip.settings'));

test('P, the pause button and pad Start freeze the game and its picture; what is pressed meanwhile is swallowed',
    async () => {
        const pausers = {
            key: { pause: (page) => page.keyboard.press('KeyP'), resume: (page) => page.keyboard.press('KeyP') },
            button: { pause: (page) => page.click('#pause-button'), resume: (page) => page.click('#pause-button') },
            pad: {
                pause: async (page) => {
                    await setPadButton(page, 9, true);
                    await run(page, 0.1);
                    await setPadButton(page, 9, false);
                },
                resume: async (page) => {
                    await setPadButton(page, 9, true);
                    await run(page, 0.1);
                    await setPadButton(page, 9, false);
                },
            },
        };
        for (const [name, pauser] of Object.entries(pausers)) {
            const page = await openPage('?record&seed=8', { fakeDisplay: true, fakePad: true });
            await run(page, 0.5);
            const picture = await canvasSum(page);
            await pauser.pause(page);
            await page.waitForSelector('#overlay', { state: 'visible' });
            const frames = await framesRun(page);
            // A tapped (Z would take the menu's row); X and the pad's Y (AUTO)
            // held down over the end of the pause.
            await page.keyboard.press('KeyA');
            await page.keyboard.down('KeyX');
            await setPadButton(page, 3, true);
            await run(page, 1);
            assert.equal(await framesRun(page), frames, `${name}: frames ran while paused`);
            assert.equal(await canvasSum(page), picture, `${name}: the paused picture changed`);
            assert.ok((await state(page)).paused);
            await page.waitForFunction(() => window.pyroskip.state().audioState !== 'running');
            await pauser.resume(page);
            await page.waitForFunction(() => !window.pyroskip.state().paused);
            await run(page, 1);
            const words = (await page.evaluate(() => window.pyroskip.inputLog())).slice(frames);
            assert.ok(words.length >= 59, `${name}: the game did not go on`);
            assert.deepEqual([...new Set(words)], [0], `${name}: a press made while paused reached the game`);
            await page.keyboard.up('KeyX');
            await setPadButton(page, 3, false);
            await page.keyboard.press('KeyZ');
            await run(page, 0.2);
            assert.equal((await state(page)).screen, Play, `${name}: Z does not start a game after the pause`);
            assert.deepEqual(page.problems, []);
            await page.context().close();
        }
    });

test('paused with no pad the loop stops; the menu still answers, a mark still goes, a pad wakes it',
    async () => {
        const page = await openPage('?seed=8', { fakeDisplay: true });
        await run(page, 0.3);
        await page.keyboard.press('KeyP');
        await run(page, 0.1);
        assert.equal((await state(page)).looping, false, 'the loop runs on under the menu');
        const frames = await framesRun(page);
        // A menu move and C's mark reach the overlay with no frame of the display; the mark goes.
        let shown = (await state(page)).overlaysShown;
        await page.keyboard.press('ArrowDown');
        assert.ok((await state(page)).overlaysShown > shown, 'the menu did not move');
        shown = (await state(page)).overlaysShown;
        await page.keyboard.press('KeyC');
        assert.ok((await state(page)).overlaysShown > shown, 'no mark for C');
        shown = (await state(page)).overlaysShown;
        await page.waitForFunction((n) => window.pyroskip.state().overlaysShown > n, shown,
            { polling: 100, timeout: 5000 });
        assert.ok((await state(page)).paused);
        // A pad connecting keeps the loop going for its menu moves.
        await page.evaluate(fakePad);
        await page.evaluate(() => window.dispatchEvent(new Event('gamepadconnected')));
        await run(page, 0.2);
        assert.equal((await state(page)).looping, true, 'a pad did not wake the loop');
        assert.equal(await framesRun(page), frames, 'frames ran while paused');
        await page.keyboard.press('KeyP');
        await run(page, 0.5);
        assert.ok((await framesRun(page)) >= frames + 29, 'the game did not go on');
        assert.deepEqual(page.problems, []);
        await page.context().close();
    });

test('M and the mute button fade the sound out and in; the music keeps playing silently', async () => {
    const page = await openPage('?seed=8');
    await page.keyboard.press('KeyQ');
    await page.waitForFunction(() => window.pyroskip.state().audioState === 'running');
    const title = 'BGMandSE/bgm_sorabeat_healing03.mp3';
    await page.keyboard.press('KeyM');
    assert.ok((await state(page)).muted);
    await page.waitForFunction(() => window.pyroskip.state().muteGain === 0);
    assert.equal((await page.evaluate(() => window.pyroskip.playing()))[title], 1, 'the music stopped');
    assert.equal(await page.getAttribute('#mute-button', 'aria-pressed'), 'true');
    await page.click('#mute-button');
    await page.waitForFunction(() => window.pyroskip.state().muteGain === 1);
    assert.equal((await state(page)).muted, false);
    // The game never saw M, nor kept it.
    assert.equal(await stored(page), null);
    await page.context().close();
});

test('settings are kept once changed, and only then; a rebound key takes its action', async () => {
    const page = await openPage('?seed=8', { fakeDisplay: true });
    await run(page, 0.3);
    await page.keyboard.press('KeyP');
    await page.keyboard.press('KeyP');
    assert.equal(await stored(page), null, 'a pause without changes wrote the settings');
    // In the menu of the picture: the music volume three steps down; up
    // round the top to jump's keys, rebound to J; Escape goes back.
    await page.keyboard.press('KeyP');
    assert.ok((await state(page)).overlayShown, 'no menu in the overlay');
    await page.keyboard.press('ArrowDown');
    for (let i = 0; i < 3; ++i) {
        await page.keyboard.press('ArrowLeft');
    }
    // Back to resume, then up past quit, the default keys, mute, pause, AUTO and slow.
    for (let i = 0; i < 8; ++i) {
        await page.keyboard.press('ArrowUp');
    }
    await page.keyboard.press('Enter');
    await page.keyboard.press('KeyJ');
    assert.ok((await state(page)).paused, 'the rebinding left the menu');
    await page.keyboard.press('Escape');
    await run(page, 0.1);
    assert.equal((await state(page)).paused, false, 'Escape did not go back to the game');
    assert.match(await stored(page), /^music_volume = 70$/m);
    assert.match(await stored(page), /^key\.jump = J$/m);
    await page.waitForFunction(() => Math.abs(window.pyroskip.state().musicGain - 0.7) < 1e-6);
    await page.reload();
    await page.waitForSelector('body[data-ready="1"]');
    assert.equal(await setting(page, 'music_volume'), '70');
    await page.keyboard.press('KeyZ');
    await run(page, 0.3);
    assert.equal((await state(page)).screen, Title, 'Z still jumps');
    await page.keyboard.press('KeyJ');
    await run(page, 0.3);
    assert.equal((await state(page)).screen, Play, 'J does not jump');
    await page.context().close();
});

test('what an older page stored is read: its settings by browser key codes, its records as JSON',
    async () => {
        const game = { date: '2026-01-02T03:04:05', level: 2, auto: false, won: true, tenths: 600,
            hits: 1, replay: '' };
        const page = await openPage('?seed=8', { fakeDisplay: true,
            storage: '# Pyroskip settings (only those changed from the defaults)\n' +
                'effects_volume = 40\nkey.jump = KeyJ, Numpad0\npad.slow = 2\n',
            records: { 'pyroskip.records': JSON.stringify({ version: 1, games: [game] }) } });
        assert.equal(await setting(page, 'effects_volume'), '40');
        assert.equal(await setting(page, 'key.jump'), 'J, Keypad 0');
        assert.equal(await setting(page, 'pad.slow'), 'x');
        assert.match(await page.textContent('#records'), /^\s*2\s+1\s+1\s+60\.0 s\s+1\s+-\s*$/m);
        // A game out of range, or a number no game has, and none are taken.
        for (const bad of [{ level: 6 }, { tenths: 1e308 }, { hits: 1.5 }, { won: 'yes' }]) {
            const other = await openPage('?seed=8', { records: { 'pyroskip.records':
                JSON.stringify({ version: 1, games: [game, { ...game, ...bad }] }) } });
            assert.doesNotMatch(await other.textContent('#records'), /^\s*2\s+1/m, JSON.stringify(bad));
            await other.context().close();
        }
        await page.context().close();
    });

test('broken stored settings give the defaults and the exact title; calm follows reduced motion',
    async () => {
        const pngs = path.join(work, 'png-settings');
        runNative(1, [[0, 1]], ['--png', pngs, '--every', '1']);
        const title = readPng(path.join(pngs, 'frame-000000.png'));
        const fresh = await openPage('?test&seed=1');
        const defaults = (await state(fresh)).settings;
        await fresh.context().close();
        for (const text of ['\u0000garbage\n==\n', 'music_volume = 150\ncalm = maybe\nkey.fly = KeyQ\n',
            'language = en\n'.repeat(3) + 'x'.repeat(3000000)]) {
            const page = await openPage('?test&seed=1', { storage: text });
            assert.equal((await state(page)).settings, defaults, JSON.stringify(text.slice(0, 40)));
            await page.evaluate(() => window.pyroskip.runFrames([0]));
            assert.equal(firstDifference(await screenshot(page), title), null);
            assert.equal(await stored(page), text, 'the broken settings were overwritten');
            await page.context().close();
        }
        const page = await openPage('?seed=1', { reducedMotion: 'reduce' });
        assert.equal(await setting(page, 'calm'), 'on');
        assert.equal(await page.getAttribute('#calm-button', 'aria-pressed'), 'true');
        await page.context().close();
    });

test('a first visit shows the warning over a still game, in the browser\'s language; once started it stays away',
    async () => {
        const pngs = path.join(work, 'png-first');
        runNative(0, [[0, 2]], ['--png', pngs, '--every', '1', '--language', 'en']);
        const title = readPng(path.join(pngs, 'frame-000000.png'));
        const page = await openPage('', { fakeDisplay: true, locale: 'en-US' });
        await run(page, 0.5);
        const first = await state(page);
        assert.ok(first.paused && first.overlayShown, 'no first start on a first visit');
        assert.equal(first.framesRun, 0, 'the game ran under the first start');
        assert.match(first.settings, /^language = en$/m, 'en-US did not preselect English');
        // The screen covers the picture in the panel's colour.
        const pixels = await page.evaluate(() => window.pyroskip.overlayPixels());
        let panel = 0;
        for (let i = 0; i < pixels.length; i += 4) {
            panel += pixels[i] === 0x1C && pixels[i + 1] === 0x23 && pixels[i + 2] === 0x40 ? 1 : 0;
        }
        assert.ok(panel > 800 * 600 / 2, `the panel covers ${panel} pixels`);
        // In Japanese it draws every glyph from the baked ones.
        await page.keyboard.press('ArrowUp');
        await page.keyboard.press('ArrowRight');
        assert.equal(await setting(page, 'language'), 'ja');
        assert.equal((await state(page)).unbakedGlyphs, 0, 'a Japanese glyph was not baked');
        await page.keyboard.press('ArrowLeft');
        await page.keyboard.press('ArrowDown');
        assert.equal(await stored(page), null, 'the first start stored before a choice');
        await page.keyboard.press('Enter');
        await run(page, 0.1);
        assert.match(await stored(page) ?? '', /^language = en$/m);
        assert.equal((await state(page)).paused, false, 'the game stands still after Start');
        // The same title as the runner's in English, from its first frame.
        await page.evaluate(() => window.pyroskip.runFrames([0]));
        assert.equal(firstDifference(await screenshot(page), title), null);
        await page.reload();
        await page.waitForSelector('body[data-ready="1"]');
        await run(page, 0.3);
        const again = await state(page);
        // The title's prompts may show over it; the first start would hold the game still.
        assert.ok(!again.paused && again.framesRun > 0, 'the first start showed again');
        await page.context().close();
    });

test('in Japanese the title\'s prompts and the result card draw only baked glyphs', async () => {
    const page = await openPage('?test&seed=11', { storage: 'language = ja\n' });
    await page.evaluate((w) => window.pyroskip.runFrames(w), [0, 0]);
    const title = await state(page);
    assert.ok(title.overlayShown, 'no prompts on the title');
    assert.equal(title.unbakedGlyphs, 0, 'a glyph of the Japanese prompts was not baked');
    // A level-5 game standing still until the fifth hit ends it: its card.
    await page.evaluate((w) => window.pyroskip.runFrames(w), frameWords([[Bit.Right, 1], [0, 1],
        [Bit.Right, 1], [0, 1], [Bit.Right, 1], [0, 1], [Bit.Right, 1], [0, 1], [Bit.Confirm, 1],
        [0, 3600]]));
    const card = await state(page);
    assert.equal(card.screen, GameOver);
    assert.ok(card.overlayShown, 'no result card');
    assert.equal(card.unbakedGlyphs, 0, 'a glyph of the Japanese result card was not baked');
    assert.deepEqual(page.problems, []);
    await page.context().close();
});

test('calm pictures and English texts reach the game: the runner\'s pictures with --calm and --language en',
    async () => {
        const runs = game(3, 1500, true);
        const frame = shakenFrame(nativeTrace(11, runs), 3);
        const pngs = path.join(work, 'png-calm');
        runNative(11, runs, ['--calm', '--language', 'en', '--frames', String(frame + 1), '--png', pngs,
            '--every', String(frame)]);
        const page = await openPage('?test&seed=11', { storage: 'calm = on\nlanguage = en\n' });
        const words = frameWords(runs);
        await page.evaluate((w) => window.pyroskip.runFrames(w), words.slice(0, 1));
        assert.equal(firstDifference(await screenshot(page), readPng(path.join(pngs, 'frame-000000.png'))),
            null, 'the English title');
        await page.evaluate((w) => window.pyroskip.runFrames(w), words.slice(1, frame + 1));
        const name = `frame-${String(frame).padStart(6, '0')}.png`;
        assert.equal(firstDifference(await screenshot(page), readPng(path.join(pngs, name))), null,
            'the calm, shaken frame');
        await page.context().close();
    });

test('a frame whose picture equals the last one shown is not drawn again', async () => {
    const page = await openPage('?seed=3', { fakeDisplay: true });
    await run(page, 0.5);
    // The title stands still until its level changes.
    const before = await state(page);
    await run(page, 1);
    const still = await state(page);
    assert.ok(still.framesRun - before.framesRun >= 59);
    assert.equal(still.picturesShown, before.picturesShown, 'an unchanged title was drawn again');
    await page.keyboard.press('ArrowRight');
    await run(page, 1);
    assert.equal((await state(page)).picturesShown, still.picturesShown + 1);
    await page.context().close();
});

test('the web app keeps its offline copy: after an offline reload the title is the runner\'s', async () => {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    const page = await context.newPage();
    await page.goto(base + '?test');
    await page.waitForSelector('body[data-ready="1"]');
    const manifest = await page.evaluate(async () =>
        (await fetch(document.querySelector('link[rel="manifest"]').href)).json());
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'landscape');
    assert.ok(manifest.icons.some((icon) => icon.sizes === '512x512'), 'no 512-pixel icon');
    // Once the worker is active, every file of this build is in one cache.
    const cached = await page.evaluate(async () => {
        const noWorker = new Promise((_, reject) =>
            setTimeout(() => reject(new Error('no offline worker became active')), 60000));
        await Promise.race([navigator.serviceWorker.ready, noWorker]);
        const names = (await caches.keys()).filter((name) => name.startsWith('pyroskip-'));
        const cache = await caches.open(names[0]);
        return { names, paths: (await cache.keys()).map((request) => new URL(request.url).pathname) };
    });
    assert.equal(cached.names.length, 1, `caches: ${cached.names}`);
    for (const file of ['/', '/index.html', '/host.js', '/pyroskip.wasm', '/manifest.webmanifest',
        '/BGMandSE/bgm_sorabeat_healing03.mp3', '/BGMandSE/se_sorabeat_explosion06.wav']) {
        assert.ok(cached.paths.includes(file), `${file} is not kept offline`);
    }

    await context.setOffline(true);
    await page.reload();
    await page.waitForSelector('body[data-ready="1"]');
    await page.evaluate(() => window.pyroskip.runFrames([0]));
    const pngs = path.join(work, 'png-offline');
    runNative(1, [[0, 1]], ['--png', pngs, '--every', '1']);
    const difference = firstDifference(await screenshot(page), readPng(path.join(pngs, 'frame-000000.png')));
    assert.equal(difference, null, `offline title: ${difference}`);
    await context.close();
});

test('stored records read only with a survival a game can have', async () => {
    const game = (tenths) => JSON.stringify({ version: 1, games: [{ date: '2026-12-15T18:35:02',
        level: 1, auto: false, won: false, tenths, hits: 5, replay: '' }] });
    for (const [tenths, taken] of [[99999, true], [100000, false]]) {
        const page = await openPage('?test', { records: { 'pyroskip.records': game(tenths) } });
        const shown = await page.textContent('#records');
        if (taken) {
            assert.match(shown, /^\s*1\s+1\s+0\s+9999\.9 s\s/m, `tenths ${tenths}`);
        } else {
            assert.doesNotMatch(shown, /^\s*1\s+1\s/m, `tenths ${tenths}`);
        }
        await page.context().close();
    }
});

test('a game saved by the page verifies with the native runner, plays back on the page to the runner\'s picture and is kept in the records; a cut copy is refused',
    async () => {
        // Stored records that do not read, set aside once a game is finished.
        const page = await openPage('?test&seed=11', { records: { 'pyroskip.history': 'not records\n' } });
        const history = () => page.evaluate(() => localStorage.getItem('pyroskip.history'));
        assert.equal(await page.evaluate(() => localStorage.getItem('pyroskip.history.broken')), null,
            'the broken records were moved before any game was finished');
        // Level 5, then AUTO held from the start to the end of the game.
        const runs = [[Bit.Right, 1], [0, 1], [Bit.Right, 1], [0, 1], [Bit.Right, 1], [0, 1],
            [Bit.Right, 1], [0, 1], [Bit.Auto | Bit.Confirm, 3], [Bit.Auto, 3700]];
        await page.evaluate((w) => window.pyroskip.runFrames(w), frameWords(runs));
        assert.ok(await page.isEnabled('#save-replay'), 'no game to save after a whole game');
        const [download] = await Promise.all([page.waitForEvent('download'),
            page.click('#save-replay')]);
        const name = download.suggestedFilename();
        assert.match(name, /^\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d_level-5_AUTO_(won|lost)\.replay$/);
        const file = path.join(work, name);
        await download.saveAs(file);
        const verdict = execFileSync(nativeSim, ['--replay', file, '--verify'], { encoding: 'utf8' });
        assert.match(verdict, /: verified: level 5, AUTO, (won|lost) on frame \d+, \d hits? taken; \d+ frames\n$/);

        assert.equal(await page.evaluate(() => localStorage.getItem('pyroskip.history.broken')),
            'not records\n');

        // Back to the title and a level-5 game without AUTO, standing still
        // until the fifth hit ends it.
        await page.evaluate((w) => window.pyroskip.runFrames(w),
            frameWords([[Bit.Confirm, 1], [0, 30], [Bit.Confirm, 1], [0, 3600]]));
        assert.equal((await state(page)).screen, GameOver);

        // The records: both games, the won one with its replay.
        const records = (await history()).split('\n').filter((l) => /^\d{4}-/.test(l))
            .map((l) => l.split(' '));
        assert.deepEqual(records.map((r) => [r[1], r[2], r[3], r[5] === '5', r[6]]),
            [['5', 'AUTO', 'won', false, name], ['5', '-', 'lost', true, '-']]);
        assert.equal(records[0][4], '60.0', 'the won game lasted its 60 seconds');
        assert.ok(Number(records[1][4]) < 60);
        assert.match(await page.textContent('#records'), /^\s*5\s+1\s+0\s+\d+\.\d s\s+-\s+1, 1$/m);
        // An AUTO game is no record of the player's, so its replay is linked as none.
        assert.deepEqual(await page.$$eval('#records-replays a', (links) => links.map((a) => a.textContent)),
            []);

        // Opened through the file picker, the page plays it in place of input.
        await Promise.all([page.waitForURL(/[?&]watch/), page.setInputFiles('#replay-file', file)]);
        await page.waitForSelector('body[data-ready="1"]');
        let watched = await page.evaluate(() => window.pyroskip.watchState());
        assert.ok(watched && watched.frame >= watched.start, 'the page does not play the replay');
        const total = watched.total;
        await page.evaluate((n) => window.pyroskip.runFrames(new Array(n).fill(0)),
            total - watched.frame + 1);
        watched = await page.evaluate(() => window.pyroskip.watchState());
        assert.equal(watched.frame, total);
        assert.equal(watched.badFrame, -1);
        assert.match(await page.textContent('#watch-status'), /^Replay over: level 5, AUTO, /);
        const pngs = path.join(work, 'png-watched');
        execFileSync(nativeSim, ['--replay', file, '--png', pngs, '--every', String(total - 1)]);
        const last = path.join(pngs, `frame-${String(total - 1).padStart(6, '0')}.png`);
        assert.equal(firstDifference(await screenshot(page), readPng(last)), null);

        // A copy cut at two thirds, dropped on the page, is refused in one line.
        const text = fs.readFileSync(file, 'utf8');
        await page.evaluate((cut) => {
            const data = new DataTransfer();
            data.items.add(new File([cut], 'cut.replay'));
            window.dispatchEvent(new DragEvent('drop', { dataTransfer: data, cancelable: true }));
        }, text.slice(0, Math.floor(text.length * 2 / 3)));
        await page.waitForFunction(() => document.getElementById('notice').textContent.includes('cut.replay'));
        assert.match(await page.textContent('#notice'), /^cut\.replay: cut short: /);
        assert.deepEqual(page.problems, []);
        await page.context().close();
    });

test('two tabs keep both their games and both their settings', async () => {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    const tabs = [];
    for (let i = 0; i < 2; ++i) {
        const page = await context.newPage();
        await page.goto(`${base}?test&seed=${20 + i}`);
        await page.waitForSelector('body[data-ready="1"]');
        tabs.push(page);
    }
    // Each tab: a level-1 game standing still until the fifth hit ends it.
    for (const page of tabs) {
        await page.evaluate((w) => window.pyroskip.runFrames(w),
            frameWords([[Bit.Confirm, 1], [0, 3600]]));
        assert.equal((await state(page)).screen, GameOver);
    }
    const history = await tabs[0].evaluate(() => localStorage.getItem('pyroskip.history'));
    assert.equal(history.split('\n').filter((l) => /^\d{4}-/.test(l)).length, 2, history);
    // Calm on in one tab, then the volume changed in the other: both are kept.
    await tabs[0].click('#calm-button');
    await tabs[1].waitForFunction(() => /^calm = on$/m.test(window.pyroskip.state().settings));
    await tabs[1].keyboard.press('KeyP');
    await tabs[1].keyboard.press('ArrowDown');
    await tabs[1].keyboard.press('ArrowLeft');
    await tabs[1].keyboard.press('Escape');
    const settings = await tabs[1].evaluate(() => localStorage.getItem('pyroskip.settings'));
    assert.match(settings, /^calm = on$/m);
    assert.match(settings, /^music_volume = 90$/m);
    await context.close();
});
