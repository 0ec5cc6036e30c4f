#!/usr/bin/env node
// A small static server for the browser build: `node tools/web_serve.mjs
// DIR [PORT]` serves DIR on http://127.0.0.1:PORT/ (8000 by default). The
// browser tests start it on a free port of their own.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import process from 'node:process';
import { fileURLToPath } from 'node:url';

const Types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.mp3': 'audio/mpeg',
    '.wav': 'audio/wav',
    '.png': 'image/png',
    '.webmanifest': 'application/manifest+json',
};

export function serveSite(root, port, host = '127.0.0.1') {
    const base = path.resolve(root);
    const server = http.createServer((request, response) => {
        const url = new URL(request.url, 'http://localhost');
        let file = path.join(base, decodeURIComponent(url.pathname));
        if (!file.startsWith(base + path.sep) && file !== base) {
            response.writeHead(403).end();
            return;
        }
        if (file.endsWith(path.sep) || file === base) {
            file = path.join(file, 'index.html');
        }
        fs.readFile(file, (error, data) => {
            if (error) {
                response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
                return;
            }
            response.writeHead(200, {
                'Content-Type': Types[path.extname(file)] || 'application/octet-stream',
                'Cache-Control': 'no-cache',
            });
            response.end(data);
        });
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, host, () => resolve(server));
    });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const root = process.argv[2];
    const port = Number(process.argv[3] || 8000);
    if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
        console.error(`web_serve: ${root || '(no directory)'}: no index.html to serve`);
        process.exit(2);
    }
    try {
        await serveSite(root, port);
    } catch (error) {
        console.error(`web_serve: cannot listen on 127.0.0.1:${port}: ${error.message}`);
        process.exit(2);
    }
    console.log(`Pyroskip is served on http://127.0.0.1:${port}/ (Ctrl+C stops)`);
}
