// The page in Debian's Chromium as a player meets it: how soon the title
// shows at 10 Mbit/s, how soon a press is heard, and how busy the page keeps the browser at the title
// and in a level-5 game (AUTO keeping the square alive), from Chromium's own
// performance metrics: the renderer's main-thread task time (TaskDuration)
// over wall time, in percent of one core.
//
//   node bench/web_page_bench.mjs [SECONDS [SITE]]
//
// after tools/build-web.sh and `npm ci --prefix tests/web`; SITE (default
// build-web/site) is the site served, e.g. a copy of the build before; prints
// `figure NAME VALUE` lines like pyroskip-bench. SECONDS (default 20) is the
// length of the title's and the pause's CPU measurements; the game's is 15 s
// at most, from 19 s left on the clock.
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from '../tests/web/node_modules/playwright-core/index.mjs';
import { serveSite } from '../tools/web_serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const seconds = Number(process.argv[2] || 20);
const site = process.argv[3] || path.join(root, 'build-web/site');
const Loads = 5;

const server = await serveSite(site, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

async function newPage() {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    return { context, page, cdp };
}

// Milliseconds from navigation to the title's first picture, 10 Mbit/s down;
// then, once every sound is in, from a press of confirm on the title to the
// start of the music it starts plus the latency the audio context reports.
async function titleMs() {
    const { context, page, cdp } = await newPage();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 20,
        downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 });
    await page.goto(`${base}?seed=1`);
    await page.waitForFunction(() => window.pyroskip?.state().titleShownMs > 0, null, { timeout: 60000 });
    const ms = await page.evaluate(() => window.pyroskip.state().titleShownMs);
    await page.waitForFunction(() => window.pyroskip.state().soundsDecoded === 5, null, { timeout: 60000 });
    await page.keyboard.press('KeyZ');
    await page.waitForFunction(() => window.pyroskip.state().pressToSoundMs !== null, null, { timeout: 5000 })
        .catch(() => {});
    const sound = await page.evaluate(() => window.pyroskip.state());
    await context.close();
    return { ms, pressToSoundMs: sound.pressToSoundMs, audioLatencyMs: sound.audioLatencyMs };
}

async function taskSeconds(cdp) {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'TaskDuration').value;
}

// Percent of a core the renderer's main thread is busy over `seconds`.
async function cpuPercent(page, cdp, seconds) {
    const startTask = await taskSeconds(cdp);
    const start = performance.now();
    await page.waitForTimeout(seconds * 1000);
    const task = await taskSeconds(cdp) - startTask;
    return 100 * task / ((performance.now() - start) / 1000);
}

try {
    const loads = [];
    const presses = [];
    let audioLatencyMs = null;
    for (let i = 0; i < Loads; ++i) {
        const load = await titleMs();
        loads.push(load.ms);
        if (load.pressToSoundMs !== null && load.pressToSoundMs !== undefined) {
            presses.push(load.pressToSoundMs);
            audioLatencyMs = load.audioLatencyMs;
        }
    }
    console.log(`title at 10 Mbit/s, ms: ${loads.map((ms) => Math.round(ms)).join(' ')}`);
    console.log(`figure web_title_ms ${median(loads).toFixed(1)}`);
    if (presses.length > 0) {
        console.log(`press to sound, ms: ${presses.map((ms) => ms.toFixed(1)).join(' ')}` +
            ` (the context reports ${audioLatencyMs.toFixed(1)} ms of it)`);
        console.log(`figure web_press_to_sound_ms ${median(presses).toFixed(1)}`);
    } else {
        console.log('(the page reports no press to its sound)');
    }

    const { context, page, cdp } = await newPage();
    await cdp.send('Performance.enable');
    await page.goto(`${base}?seed=7`);
    // Once every sound is in and decoded.
    await page.waitForFunction(() => window.pyroskip?.state().soundsDecoded === 5, null, { timeout: 60000 });
    await page.waitForTimeout(1000);
    console.log(`figure web_cpu_title_percent ${(await cpuPercent(page, cdp, seconds)).toFixed(2)}`);
    // Level 5, the corridor shown, started with AUTO held; the sky is full
    // from 20 seconds left on.
    for (let level = 1; level < 5; ++level) {
        await page.keyboard.press('ArrowRight');
    }
    await page.keyboard.press('ArrowUp');
    await page.keyboard.down('KeyA');
    await page.keyboard.press('KeyZ');
    await page.keyboard.up('KeyA');
    await page.waitForTimeout(41000);
    const playing = (await page.evaluate(() => window.pyroskip.state())).screen === 1;
    // The game's last 19 seconds at most.
    const play = await cpuPercent(page, cdp, Math.min(seconds, 15));
    console.log(`figure web_cpu_play_percent ${play.toFixed(2)}`);
    if (!playing || (await page.evaluate(() => window.pyroskip.state())).screen !== 1) {
        console.log('(the game ended before the measurement did)');
    }
    await page.keyboard.press('KeyP');
    await page.waitForTimeout(1000);
    console.log(`figure web_cpu_paused_percent ${(await cpuPercent(page, cdp, seconds)).toFixed(2)}`);
    await context.close();
    console.log(`load average at the end: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
} finally {
    await browser.close();
    server.close();
}
