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
let args = process.argv.slice(3);
const startedAt = Date.now();

// What WASI cannot see of a file (its permission bits, its links, a closed
// standard stream), the runner's output rules are kept here with the host's
// own calls, as the native runner keeps them: one line and status 2 before
// the first frame.
function refuse(message) {
    const shown = message.replace(/[\x00-\x1f\x7f]/g,
        (c) => `\\x${c.charCodeAt(0).toString(16).padStart(2, '0')}`);
    process.stderr.write(`${name}: ${shown}\n`);
    process.exit(2);
}
const closedStreams = Number(process.env.PYROSKIP_CLOSED_STREAMS || 0);
function isClosed(fd) {
    if (fd < 2 && (closedStreams & (1 << fd)) !== 0) {
        return true;
    }
    try {
        fs.fstatSync(fd);
        return false;
    } catch {
        return true;
    }
}
// Where a chain of symbolic links ends: the runner then writes and renames
// beside the file itself. A link to nothing is refused, as the native runner
// refuses it, rather than made into a file of the link's choosing.
function linkTarget(file) {
    let at = file;
    for (let hops = 0; hops < 40; ++hops) {
        let info;
        try {
            info = fs.lstatSync(at);
        } catch {
            if (hops > 0) {
                refuse(`${file}: a symbolic link to nothing; not written`);
            }
            return at;
        }
        if (!info.isSymbolicLink()) {
            return at;
        }
        at = path.resolve(path.dirname(at), fs.readlinkSync(at));
    }
    refuse(`${file}: a loop of symbolic links; not written`);
}
function keepOutputRules(options) {
    const kept = [...options];
    for (let i = 0; i + 1 < kept.length; ++i) {
        const option = kept[i];
        const value = kept[i + 1];
        if (option === '--input' && value === '-' && isClosed(0)) {
            refuse('<stdin>: cannot read: standard input is closed');
        }
        if (option !== '--trace' && option !== '--calls') {
            continue;
        }
        ++i;
        if (['/dev/stdout', '/dev/fd/1', '/proc/self/fd/1'].includes(value)) {
            kept[i] = '-';
        }
        if (kept[i] === '-') {
            if (isClosed(1)) {
                // Named as given, as the native runner names it.
                const shown = value === '-' ? '<stdout>' : value;
                refuse(`${shown}: cannot write: standard output is closed`);
            }
            continue;
        }
        const target = linkTarget(value);
        kept[i] = target;
        let info;
        try {
            info = fs.statSync(target);
        } catch {
            continue;  // a new file: the runner's own checks see all there is
        }
        if (!info.isFile()) {
            continue;
        }
        let writable = (info.mode & 0o222) !== 0;
        try {
            fs.accessSync(target, fs.constants.W_OK);
        } catch {
            writable = false;
        }
        if (!writable) {
            refuse(`${value}: a read-only file; not replaced`);
        }
        if (info.nlink > 1) {
            refuse(`${value}: a file with other hard links; not replaced`);
        }
    }
    return kept;
}
// Interrupted, the runner cannot clean up after itself: WASI gives it no
// signals. Its temporary files beside the outputs, made since this start,
// are removed here.
function removeLeftovers(options) {
    for (let i = 0; i + 1 < options.length; ++i) {
        if (options[i] !== '--trace' && options[i] !== '--calls' || options[i + 1] === '-') {
            continue;
        }
        const output = options[i + 1];
        const dir = path.dirname(output);
        const prefix = `${path.basename(output)}.partial-`;
        let names = [];
        try {
            names = fs.readdirSync(dir);
        } catch {
            continue;
        }
        for (const entry of names.filter((n) => n.startsWith(prefix))) {
            const file = path.join(dir, entry);
            try {
                if (fs.lstatSync(file).mtimeMs >= startedAt - 1000) {
                    fs.unlinkSync(file);
                }
            } catch {
                // gone already
            }
        }
    }
}
if (name === 'pyroskip-sim') {
    args = keepOutputRules(args);
    // The module runs in a child of this process, so that this one stays
    // free to clean up when it is interrupted.
    if (!process.env.PYROSKIP_WASI_CHILD) {
        const { spawn } = await import('node:child_process');
        const stdio = [0, 1, 2].map((fd) => (isClosed(fd) ? 'ignore' : 'inherit'));
        const child = spawn(process.execPath,
            ['--no-warnings', fileURLToPath(import.meta.url), name, ...args],
            { stdio, env: { ...process.env, PYROSKIP_WASI_CHILD: '1' } });
        const stop = (signal) => {
            child.kill('SIGKILL');
            removeLeftovers(args);
            process.exit(signal === 'SIGINT' ? 130 : 143);
        };
        process.on('SIGINT', () => stop('SIGINT'));
        process.on('SIGTERM', () => stop('SIGTERM'));
        child.on('exit', (code, signal) => {
            if (signal) {
                removeLeftovers(args);
            }
            process.exit(code ?? 1);
        });
        await new Promise(() => {});
    }
}
// Node leaves pipes non-blocking, where a full pipe would fail the runner's
// writes; a fresh descriptor of the same pipe blocks as usual. Files keep
// the descriptor they came with, so that writes land at its offset. A
// stream that was closed (Node put the null device there) is the null device
// opened the other way round, so that using it fails, as it does natively:
// --help with stdout closed is a failure, not output lost.
function blockingStream(fd, flags) {
    if (isClosed(fd)) {
        return fs.openSync('/dev/null', flags === 'r' ? 'w' : 'r');
    }
    try {
        const info = fs.fstatSync(fd);
        return info.isFIFO() || info.isSocket() ? fs.openSync(`/proc/self/fd/${fd}`, flags) : fd;
    } catch {
        return fd;
    }
}
const wasi = new WASI({
    version: 'preview1',
    args: [name, ...args],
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
