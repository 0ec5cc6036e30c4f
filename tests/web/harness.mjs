// What the page's tests share: Debian's Chromium started headless with the
// flags this machine's closed network needs, and a board server of the
// test's own on a free port.
import { spawn } from 'node:child_process';

import { chromium } from 'playwright-core';

export function launchChromium() {
    return chromium.launch({
        executablePath: process.env.PYROSKIP_CHROMIUM || '/usr/bin/chromium',
        headless: true,
        // Playwright gives every launch a fresh profile directory of its own.
        args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
}

// Starts `board` on 127.0.0.1 with the database `db` and the options
// given; resolves to { process, port } once it says where it listens.
export function startBoard(board, db, options = []) {
    const server = spawn(board, ['--listen', '127.0.0.1:0', '--db', db, ...options],
        { stdio: ['ignore', 'pipe', 'inherit'] });
    return new Promise((resolve, reject) => {
        let out = '';
        server.stdout.on('data', (chunk) => {
            out += chunk;
            const found = out.match(/listening on .*:(\d+)\n/);
            if (found) {
                resolve({ process: server, port: found[1] });
            }
        });
        server.on('exit', (code) => reject(new Error(`pyroskip-board ended: ${code}`)));
    });
}
