// The worst-case frame in the browser against the native one, in one run:
// the native figure from pyroskip-bench's `frame` benchmark, the browser's
// from the same game (level 5, corridor shown, AUTO keeping the square alive)
// played in Debian's Chromium, timing every frame once the sky is full (all
// 1000 bomb slots, the last 20 seconds of the clock): its logic and its
// drawing, which the page's module does when the picture is taken.
//
//   node bench/web_frame_bench.mjs [build/pyroskip-bench [SITE]]
//
// after tools/build-web.sh and `npm ci --prefix tests/web`; SITE (default
// build-web/site) is the site served; prints
// `figure NAME VALUE` lines like pyroskip-bench.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from '../tests/web/node_modules/playwright-core/index.mjs';
import { serveSite } from '../tools/web_serve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const nativeBench = process.argv[2] || path.join(root, 'build/pyroskip-bench');
const Right = 0x4;
const Up = 0x8;
const Confirm = 0x10;
const Auto = 0x80;
// Level 5, the corridor shown, started with AUTO held: pyroskip-bench's game.
const title = [Right, 0, Right, 0, Right, 0, Right, 0, Up, Auto | Confirm];
// A second is 61 frames; the sky is full from 20 seconds left on.
const fullFrom = title.length + 40 * 61 + 10;
const fullTo = title.length + 59 * 61;

function percentile(sorted, p) {
    return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

let nativeMs = null;
if (fs.existsSync(nativeBench)) {
    const out = execFileSync(nativeBench, ['--benchmark_filter=^frame'], { cwd: root, encoding: 'utf8' });
    const line = out.split('\n').find((l) => l.startsWith('figure frame_ms '));
    nativeMs = line ? Number(line.split(' ')[2]) : null;
}

const server = await serveSite(process.argv[3] || path.join(root, 'build-web/site'), 0);
const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
    const page = await browser.newPage({ viewport: { width: 800, height: 600 } });
    await page.goto(`http://127.0.0.1:${server.address().port}/?test&seed=7`);
    await page.waitForSelector('body[data-ready="1"]');
    const words = [...title, ...Array(fullTo - title.length).fill(0)];
    const times = await page.evaluate((w) => window.pyroskip.timeFrames(w), words);
    const screen = (await page.evaluate(() => window.pyroskip.state())).screen;
    if (screen !== 1) {
        throw new Error('the square did not last the game: no full sky to measure');
    }
    const full = times.slice(fullFrom, fullTo).sort((a, b) => a - b);
    const median = percentile(full, 0.5);
    console.log(`browser frames with a full sky: ${full.length}`);
    console.log(`figure web_frame_ms ${median.toFixed(6)}`);
    console.log(`figure web_frame_p99_ms ${percentile(full, 0.99).toFixed(6)}`);
    if (nativeMs !== null) {
        console.log(`figure native_frame_ms ${nativeMs.toFixed(6)}`);
        console.log(`figure web_native_ratio ${(median / nativeMs).toFixed(6)}`);
    }
} finally {
    await browser.close();
    server.close();
}
