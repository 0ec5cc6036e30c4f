// The page's daily challenge and its board, in a real headless Chromium
// (Debian's) against a real pyroskip-board on 127.0.0.1: D on the title
// starts the page's game again on the day's seeds, which are the runner's
// --daily seeds, and its saved replay verifies as the day's; B on the result
// card of a later game sends it with fetch, the board lists it and its answer
// reaches the page.
// Environment: PYROSKIP_SITE, PYROSKIP_BOARD, PYROSKIP_SIM, PYROSKIP_CHROMIUM
// (default /usr/bin/chromium).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { serveSite } from '../../tools/web_serve.mjs';
import { launchChromium, startBoard } from './harness.mjs';

const site = process.env.PYROSKIP_SITE;
const board = process.env.PYROSKIP_BOARD;
const sim = process.env.PYROSKIP_SIM;
const Bit = { Right: 0x4, Confirm: 0x10, Auto: 0x80 };
const GameOver = 2;
const Day = '2026-12-18';

let work;
let boardServer;
let boardUrl;
let siteServer;
let browser;

before(async () => {
    assert.ok(site && fs.existsSync(path.join(site, 'index.html')), 'PYROSKIP_SITE names no site');
    assert.ok(board && fs.existsSync(board), 'PYROSKIP_BOARD names no server');
    assert.ok(sim && fs.existsSync(sim), 'PYROSKIP_SIM names no runner');
    work = fs.mkdtempSync(path.join(os.tmpdir(), 'pyroskip-page-board-'));
    const started = await startBoard(board, path.join(work, 'b.db'));
    boardServer = started.process;
    const port = started.port;
    boardUrl = `http://127.0.0.1:${port}`;
    // The page comes from another origin than the board, as it would.
    siteServer = await serveSite(site, 0);
    browser = await launchChromium();
});

after(async () => {
    await browser?.close();
    siteServer?.close();
    boardServer?.kill();
    if (work) {
        fs.rmSync(work, { recursive: true, force: true });
    }
});

function frameWords(runs) {
    return runs.flatMap(([word, count]) => new Array(count).fill(word));
}

test('the daily challenge restarts the page on the day\'s seeds; B sends a game to the board with fetch',
    async () => {
        const context = await browser.newContext({ viewport: { width: 800, height: 600 },
            acceptDownloads: true });
        const page = await context.newPage();
        await page.addInitScript((settings) => {
            localStorage.setItem('pyroskip.settings', settings);
            // The board's answers as the page's fetch got them.
            window.boardAnswers = [];
            const send = window.fetch;
            window.fetch = async (url, options) => {
                if (options?.method !== 'POST') {
                    return send(url, options);
                }
                try {
                    const answer = await send(url, options);
                    window.boardAnswers.push(answer.status);
                    return answer;
                } catch (error) {
                    window.boardAnswers.push(String(error));
                    throw error;
                }
            };
        }, `board = ${boardUrl}/\nname = Page player\n`);
        const problems = [];
        page.on('pageerror', (error) => problems.push(error.message));
        await page.goto(`http://127.0.0.1:${siteServer.address().port}/?test&seed=11&today=${Day}`);
        await page.waitForSelector('body[data-ready="1"]');
        await page.evaluate(() => window.pyroskip.runFrames([0]));
        await page.keyboard.press('d');

        // The day's game: level 5, AUTO held to its end.
        const daily = [[Bit.Right, 1], [0, 1], [Bit.Right, 1], [0, 1], [Bit.Right, 1], [0, 1],
            [Bit.Right, 1], [0, 1], [Bit.Auto | Bit.Confirm, 3], [Bit.Auto, 3700]];
        await page.evaluate((w) => window.pyroskip.runFrames(w), frameWords(daily));
        const [download] = await Promise.all([page.waitForEvent('download'),
            page.click('#save-replay')]);
        assert.match(download.suggestedFilename(), new RegExp(`_daily-${Day}_level-5_AUTO_`));
        const file = path.join(work, 'daily.replay');
        await download.saveAs(file);
        const text = fs.readFileSync(file, 'utf8');
        assert.match(text, new RegExp(`^daily ${Day}$`, 'm'));
        const runner = path.join(work, 'runner.replay');
        execFileSync(sim, ['--daily', Day, '--frames', '1', '--record', runner]);
        const seeds = (t) => t.match(/^seeds .*$/m)[0];
        assert.equal(seeds(text), seeds(fs.readFileSync(runner, 'utf8')),
            'the page\'s daily seeds are the runner\'s');
        const verdict = execFileSync(sim, ['--replay', file, '--verify'], { encoding: 'utf8' });
        assert.match(verdict, new RegExp(`: verified: daily challenge ${Day}, level 5, AUTO, `));

        // Back to the title, and a game of free play at level 5, standing
        // still to its end; B on its result card sends it.
        await page.evaluate((w) => window.pyroskip.runFrames(w),
            frameWords([[Bit.Confirm, 1], [0, 30], [Bit.Confirm, 1], [0, 3600]]));
        assert.equal(await page.evaluate(() => window.pyroskip.state().screen), GameOver);
        await page.keyboard.press('b');
        await page.waitForFunction(() => window.boardAnswers.length > 0);
        assert.deepEqual(await page.evaluate(() => window.boardAnswers), [201]);
        const listed = await (await fetch(`${boardUrl}/boards/level/5`)).json();
        assert.deepEqual(JSON.stringify(listed).match(/"name":"Page player"/g), ['"name":"Page player"']);
        assert.deepEqual(problems, []);
        await context.close();
    });
