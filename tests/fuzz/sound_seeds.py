#!/usr/bin/env python3
"""Writes the seeds of the sound_vetting fuzz target into
tests/fuzz/corpus/sound_vetting: small MP3s behind ID3v2 tags of every
version byte (frames hidden in the tag, one after it), tags of each known
version with frames that fit or do not, and small WAVE files. Run it again
after changing it; the files it writes are kept in the repository."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "corpus", "sound_vetting")
os.makedirs(out, exist_ok=True)

# MPEG-2.5 layer III, 8 kbit/s, 8 kHz: 72 bytes, 576 samples a frame.
# MPEG-1 layer III, 32 kbit/s, 32 kHz: 144 bytes, 1152 samples a frame.
def frames(header, size, count):
    return (bytes(header) + bytes(size - 4)) * count

mpeg25 = frames([0xFF, 0xE3, 0x18, 0xC0], 72, 1)
mpeg1 = frames([0xFF, 0xFB, 0x18, 0xC0], 144, 1)

def syncsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])

def tag(version, flags, body):
    return b"ID3" + bytes([version, 0, flags]) + syncsafe(len(body)) + body

def text_frame(version, text, claimed=None):
    data = b"\0" + text
    size = len(data) if claimed is None else claimed
    if version == 2:
        return b"TT2" + size.to_bytes(3, "big") + data
    size_bytes = syncsafe(size) if version == 4 else size.to_bytes(4, "big")
    return b"TIT2" + size_bytes + b"\0\0" + data

def wave(samples, claimed):
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, 8000, 16000, 2, 16)
    data = b"data" + struct.pack("<I", claimed) + bytes(2 * samples)
    body = b"WAVE" + fmt + data
    return b"RIFF" + struct.pack("<I", len(body)) + body

seeds = {}
for version in range(256):
    seeds["id3-version-%03d" % version] = tag(version, 0, mpeg25 * 3) + mpeg25
for version in (2, 3, 4):
    seeds["id3v2.%d-title" % version] = tag(version, 0, text_frame(version, b"boom")) + mpeg25 * 4
    seeds["id3v2.%d-title-too-long" % version] = (
        tag(version, 0, text_frame(version, b"boom", 0xFFFFFF)) + mpeg25 * 4)
    seeds["id3v2.%d-padding" % version] = (
        tag(version, 0, text_frame(version, b"boom") + bytes(64)) + mpeg1 * 4)
body = text_frame(4, b"boom")
seeds["id3v2.4-footer"] = (tag(4, 0x10, body) + b"3DI" + bytes([4, 0, 0x10]) +
                           syncsafe(len(body)) + mpeg1 * 3)
seeds["id3v2.3-extended-header"] = (
    tag(3, 0x40, (6).to_bytes(4, "big") + bytes(6) + text_frame(3, b"boom")) + mpeg25 * 3)
seeds["id3v2.3-copyright-4gb"] = (
    b"ID3\x03\0\0\0\0\0\x64" + b"TCOP" + (0xFF040040).to_bytes(4, "big") + bytes(92) + mpeg25 * 3)
seeds["mpeg1-frames-id3v1"] = mpeg1 * 5 + b"TAG" + bytes(125)
seeds["mpeg1-frames-cut"] = mpeg1 * 5 + mpeg1[:60]
seeds["wave-honest"] = wave(400, 800)
seeds["wave-claims-4gb"] = wave(400, 0xFFFFFFF0)

for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
