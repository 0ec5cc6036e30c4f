// The pause menu's overlay is the front end's, the same on every platform:
// the same keys pressed natively (named as SDL names them) and in the page's
// module (named as the browser's KeyboardEvent.code does) draw the same
// pixels, byte for byte.
// Environment: PYROSKIP_SITE (build-web/site), PYROSKIP_FRONT_DUMP (the
// native pyroskip-front-overlay-dump).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

const site = process.env.PYROSKIP_SITE;
const dump = process.env.PYROSKIP_FRONT_DUMP;

// The page's module with nothing around it: no sound, no console.
async function pageModule() {
    let memory;
    const wasi = new Proxy({
        fd_write(fd, iovs, count, written) {
            const view = new DataView(memory.buffer);
            let total = 0;
            for (let i = 0; i < count; ++i) {
                total += view.getUint32(iovs + i * 8 + 4, true);
            }
            view.setUint32(written, total, true);
            return 0;
        },
        proc_exit(code) {
            throw new Error(`the module stopped with status ${code}`);
        },
    }, { get: (target, name) => target[name] ?? (() => 0) });
    const pyroskip = { now_ms: () => 0, sound_load: () => -1, sound_play() {}, sound_stop() {} };
    const bytes = fs.readFileSync(path.join(site, 'pyroskip.wasm'));
    const { instance } = await WebAssembly.instantiate(bytes,
        { wasi_snapshot_preview1: wasi, pyroskip });
    memory = instance.exports.memory;
    instance.exports._initialize();
    return instance.exports;
}

function pass(exports, text) {
    const bytes = new TextEncoder().encode(text);
    const pointer = exports.pyroskip_front_buffer(bytes.length);
    new Uint8Array(exports.memory.buffer, pointer, bytes.length).set(bytes);
}

async function pageOverlay(codes) {
    const exports = await pageModule();
    exports.pyroskip_start(1);
    exports.pyroskip_front_start(0, 0);
    exports.pyroskip_front_poll(1000, 0, 0, 0);
    for (const code of codes) {
        pass(exports, code);
        exports.pyroskip_front_key(1, 0, 0);
        pass(exports, code);
        exports.pyroskip_front_key(0, 0, 0);
    }
    exports.pyroskip_take_overlay();
    return Buffer.from(new Uint8Array(exports.memory.buffer, exports.pyroskip_overlay_pixels(),
        800 * 600 * 4));
}

function nativeOverlay(names) {
    const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'pyroskip-overlay-')), 'overlay.rgba');
    execFileSync(dump, [out, ...names]);
    const bytes = fs.readFileSync(out);
    fs.rmSync(path.dirname(out), { recursive: true });
    return bytes;
}

// [KeyboardEvent.code, SDL's name] of each press.
const Presses = {
    'the menu opened': [['KeyP', 'P']],
    'a volume lowered, calm chosen, jump rebound to J': [['KeyP', 'P'], ['ArrowDown', 'Down'],
        ['ArrowLeft', 'Left'], ['ArrowLeft', 'Left'], ['ArrowDown', 'Down'], ['ArrowDown', 'Down'],
        ['Enter', 'Return'], ['ArrowUp', 'Up'], ['ArrowUp', 'Up'], ['ArrowUp', 'Up'],
        ['ArrowUp', 'Up'], ['ArrowUp', 'Up'], ['Enter', 'Return'], ['KeyJ', 'J'],
        ['ArrowDown', 'Down']],
    'the menu left with Escape': [['KeyP', 'P'], ['ArrowDown', 'Down'], ['Escape', 'Escape']],
};

test('the same presses in the pause menu give the same overlay natively and in the page',
    async () => {
        assert.ok(site && fs.existsSync(path.join(site, 'pyroskip.wasm')), 'PYROSKIP_SITE names no site');
        assert.ok(dump && fs.existsSync(dump), 'PYROSKIP_FRONT_DUMP names no program');
        const pictures = new Set();
        for (const [what, presses] of Object.entries(Presses)) {
            const native = nativeOverlay(presses.map(([, name]) => name));
            const page = await pageOverlay(presses.map(([code]) => code));
            assert.equal(page.length, native.length);
            const at = page.findIndex((byte, i) => byte !== native[i]);
            assert.equal(at, -1, `${what}: pixel ${Math.floor(at / 4)} differs`);
            pictures.add(page.toString('base64'));
            if (what.includes('Escape')) {
                assert.ok(page.every((byte) => byte === 0), 'Escape did not leave the menu');
            } else {
                assert.ok(page.some((byte) => byte !== 0), `${what}: nothing drawn`);
            }
        }
        // Three different pictures: the presses reached the menu on both sides.
        assert.equal(pictures.size, 3);
    });
