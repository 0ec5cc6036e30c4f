// `node wasi_launcher.mjs NAME ARGS...` runs NAME.wasm from this directory
// under Node's WASI with ARGS: for pyroskip-sim, the same options and files
// as the native runner. The whole file system is reachable, and relative
// paths start from the directory this was started in.
import fs from 'node:fs';
import path from 'node:path';
import process from 'node:process';
import { fileURLToPath } from 'node:url';
import { WASI } from 'node:wasi';

const here = path.dirname(fileURLToPath(import.meta.url));
const name = process.argv[2];
// Node leaves pipes non-blocking, where a full pipe would fail the runner's
// writes; a fresh descriptor of the same pipe blocks as usual. Files keep
// the descriptor they came with, so that writes land at its offset.
function blockingStream(fd, flags) {
    try {
        const info = fs.fstatSync(fd);
        return info.isFIFO() || info.isSocket() ? fs.openSync(`/proc/self/fd/${fd}`, flags) : fd;
    } catch {
        return fd;
    }
}
const wasi = new WASI({
    version: 'preview1',
    args: [name, ...process.argv.slice(3)],
    env: { PWD: process.cwd() },
    preopens: { '/': '/' },
    returnOnExit: true,
    stdin: blockingStream(0, 'r'),
    stdout: blockingStream(1, 'a'),
    stderr: blockingStream(2, 'a'),
});
const module = await WebAssembly.compile(fs.readFileSync(path.join(here, `${name}.wasm`)));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
process.exitCode = wasi.start(instance);
