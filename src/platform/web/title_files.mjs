// Writes into the site's index.html, as preloads, the sounds the title waits
// for besides the page and the module: the ones the game's start-up plays at
// once (its music). The browser then fetches them from the page's first
// bytes on, instead of after the module has started and asked for them. The
// names are the module's own: it is started here as the page starts it, and
// the sounds it plays looping are the ones listed.
//
//   node title_files.mjs SITE
import fs from 'node:fs';
import path from 'node:path';

const site = process.argv[2];
const page = path.join(site, 'index.html');
const Marker = '<!-- @TITLE_FILES@ -->';

function fail(text) {
    console.error(`title_files: ${text}`);
    process.exit(1);
}

let instance = null;
const paths = [];
const played = new Set();
const imports = {
    pyroskip: {
        sound_load(pointer, length) {
            paths.push(new TextDecoder().decode(new Uint8Array(instance.exports.memory.buffer,
                pointer, length)));
            return paths.length - 1;
        },
        sound_play(handle, loop) {
            if (loop !== 0) {
                played.add(paths[handle]);
            }
        },
        sound_stop() {},
    },
    // Start-up writes nothing; anything else the C library asks is refused.
    wasi_snapshot_preview1: new Proxy({}, { get: () => () => 52 }),
};

const wasm = path.join(site, 'pyroskip.wasm');
instance = (await WebAssembly.instantiate(fs.readFileSync(wasm), imports)).instance;
instance.exports._initialize();
instance.exports.pyroskip_start(1);
if (played.size === 0) {
    fail(`${wasm}: start-up plays no music to list`);
}
const text = fs.readFileSync(page, 'utf8');
if (!text.includes(Marker)) {
    fail(`${page}: no ${Marker} to write the list at`);
}
const links = [...played].map((file) => {
    if (/["<>&]/.test(file)) {
        fail(`${file}: a name the page's list cannot hold`);
    }
    return `<link rel="preload" href="${file}" as="fetch" crossorigin data-title-sound>`;
});
const written = text.replace(Marker, links.join('\n'));
fs.writeFileSync(`${page}.partial`, written);
fs.renameSync(`${page}.partial`, page);
