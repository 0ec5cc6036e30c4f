// Reads the 8-bit, non-interlaced RGB and RGBA PNG files that the runner
// and Chromium write, into RGB bytes for comparison.
import fs from 'node:fs';
import zlib from 'node:zlib';

const Signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);

function paeth(a, b, c) {
    const p = a + b - c;
    const pa = Math.abs(p - a);
    const pb = Math.abs(p - b);
    const pc = Math.abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

export function decodePng(bytes) {
    if (!bytes.subarray(0, 8).equals(Signature)) {
        throw new Error('not a PNG file');
    }
    let width = 0;
    let height = 0;
    let channels = 0;
    const data = [];
    for (let at = 8; at < bytes.length;) {
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString('latin1', at + 4, at + 8);
        const body = bytes.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            const [depth, colour, , , interlace] = body.subarray(8, 13);
            channels = { 2: 3, 6: 4 }[colour];
            if (depth !== 8 || !channels || interlace !== 0) {
                throw new Error(`unsupported PNG: depth ${depth}, colour type ${colour}`);
            }
        } else if (type === 'IDAT') {
            data.push(body);
        }
        at += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const rows = Buffer.alloc(stride * height);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const out = rows.subarray(y * stride, (y + 1) * stride);
        const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
        for (let x = 0; x < stride; ++x) {
            const a = x >= channels ? out[x - channels] : 0;
            const b = up[x];
            const c = x >= channels ? up[x - channels] : 0;
            const predictor = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
            out[x] = (line[x] + predictor) & 0xFF;
        }
    }
    const rgb = Buffer.alloc(width * height * 3);
    for (let i = 0; i < width * height; ++i) {
        rows.copy(rgb, i * 3, i * channels, i * channels + 3);
    }
    return { width, height, rgb };
}

export function readPng(path) {
    return decodePng(fs.readFileSync(path));
}

// The first differing pixel, or null when the pictures are the same.
export function firstDifference(a, b) {
    if (a.width !== b.width || a.height !== b.height) {
        return `size ${a.width}x${a.height} against ${b.width}x${b.height}`;
    }
    for (let i = 0; i < a.rgb.length; i += 3) {
        if (a.rgb[i] !== b.rgb[i] || a.rgb[i + 1] !== b.rgb[i + 1] || a.rgb[i + 2] !== b.rgb[i + 2]) {
            const p = i / 3;
            return `pixel (${p % a.width}, ${Math.floor(p / a.width)}): ` +
                `${[...a.rgb.subarray(i, i + 3)]} against ${[...b.rgb.subarray(i, i + 3)]}`;
        }
    }
    return null;
}
