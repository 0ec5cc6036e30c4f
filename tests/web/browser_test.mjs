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

import { chromium } from 'playwright-core';

import { serveSite } from '../../tools/web_serve.mjs';
import { decodePng, firstDifference, readPng } from './png.mjs';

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
    browser = await chromium.launch({
        executablePath: process.env.PYROSKIP_CHROMIUM || '/usr/bin/chromium',
        headless: true,
        args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync'],
        // Playwright gives every launch a fresh profile directory of its own.
    });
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

async function openPage(query, options = {}) {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 }, ...options });
    const page = await context.newPage();
    if (options.fakeDisplay) {
        await page.addInitScript(fakeDisplay);
    }
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    await page.goto(base + query);
    await page.waitForSelector('body[data-ready="1"]');
    page.problems = problems;
    return page;
}

const state = (page) => page.evaluate(() => window.pyroskip.state());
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

async function screenshot(page) {
    return decodePng(await page.screenshot({ clip: { x: 0, y: 0, width: 800, height: 600 } }));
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
            // A key that means nothing to the game lets the sound start.
            await page.keyboard.press('KeyQ');
            await page.waitForFunction(() => window.pyroskip.state().audioState === 'running');
            await page.evaluate(() => {
                Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
                document.dispatchEvent(new Event('visibilitychange'));
            });
            const hidden = await framesRun(page);
            await page.evaluate(() => window.fakeDisplay.run(2, 144));
            assert.equal(await framesRun(page), hidden, 'frames ran while hidden');
            await page.waitForFunction(() => window.pyroskip.state().audioState === 'suspended');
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
