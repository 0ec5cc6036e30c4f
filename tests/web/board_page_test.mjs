// The board's page in a real headless Chromium (Debian's): a server of this
// test's own on SQLite, sent replays recorded by the runner; the page lists
// them in rank order, shows names written as HTML as text, and a replay
// link downloads the very file that was sent.
// Environment: PYROSKIP_BOARD, PYROSKIP_SIM, PYROSKIP_SOURCE_DIR,
// PYROSKIP_CHROMIUM (default /usr/bin/chromium).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { launchChromium, startBoard } from './harness.mjs';

const board = process.env.PYROSKIP_BOARD;
const sim = process.env.PYROSKIP_SIM;
const source = process.env.PYROSKIP_SOURCE_DIR;

let work;
let server;
let base;
let browser;

// A level-1 game walking to and fro, lost.
function walking() {
    return 'confirm\n.*30\n' + 'right*45\nleft*45\n'.repeat(40);
}

function record(name, script, seed) {
    const scriptPath = path.join(work, `${name}.txt`);
    const replayPath = path.join(work, `${name}.replay`);
    fs.writeFileSync(scriptPath, script);
    execFileSync(sim, ['--seed', String(seed), '--input', scriptPath, '--record', replayPath]);
    return fs.readFileSync(replayPath, 'utf8');
}

async function post(name, body) {
    const reply = await fetch(`${base}runs?name=${encodeURIComponent(name)}`, { method: 'POST', body });
    return { status: reply.status, entry: await reply.json() };
}

before(async () => {
    assert.ok(board && fs.existsSync(board), 'PYROSKIP_BOARD names no server');
    assert.ok(sim && fs.existsSync(sim), 'PYROSKIP_SIM names no runner');
    work = fs.mkdtempSync(path.join(os.tmpdir(), 'pyroskip-board-page-'));
    const started = await startBoard(board, path.join(work, 'b.db'), ['--rate', '100000']);
    server = started.process;
    const port = started.port;
    base = `http://127.0.0.1:${port}/`;
    browser = await launchChromium();
});

after(async () => {
    await browser?.close();
    server?.kill('SIGTERM');
    if (work) {
        fs.rmSync(work, { recursive: true, force: true });
    }
});

test('the page lists the boards, shows names as text and gives the replays back', async () => {
    const won = fs.readFileSync(path.join(source, 'tests/board/level1_won.replay'), 'utf8');
    const lost = record('walk', walking(), 2);
    const names = {
        won: '<b>bold</b> & co',
        lost: '<img src=x onerror=z=1>',
    };
    // The lost game first: the page's order is the server's ranking.
    const first = await post(names.lost, lost);
    assert.equal(first.status, 201, JSON.stringify(first.entry));
    const sent = await post(names.won, won);
    assert.equal(sent.status, 201, JSON.stringify(sent.entry));
    assert.equal(sent.entry.rank, 1);

    const page = await browser.newPage({ acceptDownloads: true });
    await page.goto(base);
    const rows = await page.$$eval('table tr', (trs) => trs.slice(1).map(
        (tr) => Array.from(tr.cells, (td) => td.textContent)));
    assert.deepEqual(rows.map((cells) => cells.slice(0, 3)),
        [['1', names.won, 'cleared'], ['2', names.lost, 'lost']]);
    assert.equal(await page.textContent('h2'), 'Level 1');
    // Written by the players, shown as text: nothing of theirs became an element.
    assert.equal(await page.$$eval('b, img, script', (found) => found.length), 0);
    assert.equal(await page.evaluate(() => window.z), undefined);

    const [download] = await Promise.all([
        page.waitForEvent('download'),
        page.click(`a[href="/runs/${sent.entry.id}/replay"]`),
    ]);
    assert.equal(download.suggestedFilename(), `run-${sent.entry.id}.replay`);
    const saved = path.join(work, 'downloaded.replay');
    await download.saveAs(saved);
    assert.equal(fs.readFileSync(saved, 'utf8'), won);
    // And it plays as the server played it.
    assert.match(execFileSync(sim, ['--replay', saved, '--verify'], { encoding: 'utf8' }),
        /verified: level 1, won on frame \d+, 0 hits taken/);
    await page.close();
});
