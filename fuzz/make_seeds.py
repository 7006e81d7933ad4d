#!/usr/bin/env python3
"""Remakes the seed corpora of the fuzz targets from the real files of the tree (character
files, the sound bank, the scenario scripts) plus hand-made edge cases, and the PNG seeds
(every colour type and bit depth, interlaced, with transparency, and broken ones).
Inputs kept from crashes (named crash-*, oom-*, timeout-*, leak-*) are left alone.
Usage: fuzz/make_seeds.py"""
import glob
import json
import os
import shutil
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")
KEPT = ("crash-", "oom-", "timeout-", "leak-", "slow-")


def fresh(target):
    d = os.path.join(CORPUS, target)
    os.makedirs(d, exist_ok=True)
    for f in os.listdir(d):
        if not f.startswith(KEPT):
            os.remove(os.path.join(d, f))
    return d


def put(d, name, data):
    if isinstance(data, str):
        data = data.encode()
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def characters():
    d = fresh("character_def")
    files = sorted(glob.glob(os.path.join(ROOT, "assets", "characters", "*.json")))
    for f in files:
        shutil.copy(f, d)
    base = json.load(open(files[0]))
    nose = base["controllers"]["NoseController"]
    put(d, "edge_min_above_max.json",
        json.dumps({**base, "controllers": {**base["controllers"],
                    "NoseController": {**nose, "minX": 0.3, "maxX": 0.1}}}))
    put(d, "edge_unknown_key.json", json.dumps({**base, "colour": "#ffffff"}))
    put(d, "edge_bad_colour.json", json.dumps({**base, "colours": {**base["colours"], "skin": "#12345g"}}))
    put(d, "edge_huge_numbers.json", json.dumps({**base, "id": 18446744073709551615,
                                                 "head": {**base["head"], "width": 1e308}}))
    put(d, "edge_not_object.json", "[1, 2, 3]")
    put(d, "edge_truncated.json", json.dumps(base)[:200])
    put(d, "edge_deep.json", '{"key": ' + "[" * 2000 + "]" * 2000 + "}")
    put(d, "edge_empty.json", "")


def scripts():
    d = fresh("script")
    for f in sorted(glob.glob(os.path.join(ROOT, "tests", "scenarios", "*.jsonl"))):
        shutil.copy(f, d)
    put(d, "edge_every_action.jsonl", "\n".join([
        '{"at": 0, "touch": {"id": 0, "phase": "began", "x": 10, "y": 20}}',
        '{"at": 1, "touch": {"id": 1, "phase": "moved", "object": "NoseController", "dx": 5, "dy": -5}}',
        '{"at": 2, "key": {"name": "Escape", "phase": "down"}}',
        '{"at": 2, "click": "Canvas/Button"}',
        '{"at": 3, "invoke": "GameManagerScript.Share", "args": [1, "a", true], "object": "Main Camera"}',
        '{"at": 4, "set": {"object": "Main Camera", "field": "SoundManager.FXOn", "value": false}}',
        '{"at": 5, "answer": {"permission": "android.permission.CAMERA", "with": "denied_dont_ask"}}',
        '{"at": 6, "camera": [{"name": "front", "front": true}, {"name": "back"}]}',
        '{"at": 7, "dump": "after"}',
        '{"at": 8, "screenshot": "shot.png"}',
        '{"at": 9, "text": "Caf\u00e9 \u2764 \u00df"}',
    ]) + "\r\n# a comment\n\n")
    put(d, "edge_huge_numbers.jsonl",
        '{"at": 9223372036854775807, "touch": {"id": 4294967296, "phase": "began", "x": 1e300, "y": -1e300}}\n')
    put(d, "edge_out_of_order.jsonl", '{"at": 5, "dump": "a"}\n{"at": 4, "dump": "b"}\n')
    put(d, "edge_bad_json.jsonl", '{"at": 1, "dump": "a"\n')


def sounds():
    d = fresh("sound_bank")
    bank_file = os.path.join(ROOT, "assets", "sounds", "bank.json")
    shutil.copy(bank_file, d)
    bank = json.load(open(bank_file))
    # one small bank per event, so each recipe is near the start of some input
    for name, ev in bank["events"].items():
        put(d, "event_" + name.replace("/", "_") + ".json", json.dumps({"events": {name: ev}}))
    put(d, "edge_modulated.json", json.dumps({"events": {"e": {
        "layers": [{"recipe": "click"}, {"recipe": "pop", "gain": 0.5}, {"recipe": "boing"}],
        "parameters": {"p": {"min": -1, "max": 1, "seek": 2, "blend": True,
                             "gain": [[-1, 0], [1, 2]], "pitch": [[0, 0.5], [1, 3]],
                             "layers": {"1": [[0, 1], [0.5, 0]]}}}}}}))
    put(d, "edge_bad_values.json", json.dumps({"events": {
        "a": {"recipe": "click", "gain": 1e39}, "b": {"recipe": "nope"},
        "c": {"recipe": "click", "args": {"dur": 1e308}},
        "d": {"layers": [{"recipe": "click"}] * 9},
        "e": {"recipe": "click", "parameters": {"p": {"min": 1, "max": 0, "seek": 1}}}}}))
    put(d, "edge_no_events.json", '{"about": "x"}')


def prefs():
    d = fresh("prefs")
    snap = {f"{c}_{a}-1": 0.25 * i for i, c in enumerate(
        ["EyebrowController", "MouthController", "NoseController"]) for a in "XY"}
    put(d, "store.json", json.dumps({"saves": 2, "Save_0": "face", "Save_1": "face",
                                     "CamPerm": 1, "WritePerm": 0, **snap}, indent=1))
    put(d, "edge_numbers.json", '{"big": 18446744073709551615, "neg": -9223372036854775808, '
        '"over": 2147483648, "far": 1e300, "tiny": 4.9e-324, "zero": -0.0, "e": 1E2}')
    put(d, "edge_strings.json", '{"u": "\\u00e9\\ud83d\\ude00", "empty": "", "": "no key", '
        '"dup": 1, "dup": "two"}')
    put(d, "edge_damaged.json", '{"saves": 3, "flag": true, "n": null, "o": {}}')
    put(d, "edge_truncated.json", '{"saves": 3,')


def chunk(kind, data):
    c = kind + data
    return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xffffffff)


def png(w, h, colour, depth, rows, interlace=0, extra=b"", plte=b""):
    ihdr = struct.pack(">IIBBBBB", w, h, depth, colour, 0, 0, interlace)
    body = chunk(b"IHDR", ihdr)
    if plte:
        body += chunk(b"PLTE", plte)
    body += extra + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
    return b"\x89PNG\r\n\x1a\n" + body


def raw_rows(w, h, bpp_bits, filt=0):
    row = (w * bpp_bits + 7) // 8
    out = b""
    for y in range(h):
        out += bytes([(filt + y) % 5]) + bytes((x * 37 + y * 11) & 255 for x in range(row))
    return out


def pngs():
    d = fresh("png")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
    depths = {0: [1, 2, 4, 8, 16], 2: [8, 16], 3: [1, 2, 4, 8], 4: [8, 16], 6: [8, 16]}
    palette = bytes((i * 7) & 255 for i in range(256 * 3))
    for colour, ds in depths.items():
        for depth in ds:
            bits = channels[colour] * depth
            plte = palette if colour == 3 else b""
            put(d, f"c{colour}_d{depth}.png", png(5, 4, colour, depth, raw_rows(5, 4, bits), plte=plte))
    # interlaced: Adam7 passes of a 9x9 picture, each pass its own filtered rows
    passes = [(8, 8, 0, 0), (8, 8, 4, 0), (4, 8, 0, 4), (4, 4, 2, 0), (2, 4, 0, 2), (2, 2, 1, 0), (1, 2, 0, 1)]
    rows = b""
    for xs, ys, x0, y0 in passes:
        pw = (9 - x0 + xs - 1) // xs
        ph = (9 - y0 + ys - 1) // ys
        if pw and ph:
            rows += raw_rows(pw, ph, 32)
    put(d, "interlaced_rgba.png", png(9, 9, 6, 8, rows, interlace=1))
    put(d, "trns_rgb.png", png(3, 3, 2, 8, raw_rows(3, 3, 24), extra=chunk(b"tRNS", b"\x00\x10\x00\x20\x00\x30")))
    put(d, "trns_palette.png", png(3, 3, 3, 8, raw_rows(3, 3, 8), plte=palette, extra=chunk(b"tRNS", b"\x00\x80")))
    put(d, "edge_huge_header.png", png(100000, 100000, 6, 8, raw_rows(1, 1, 32)))
    put(d, "edge_short_pixels.png", png(64, 64, 6, 8, raw_rows(2, 2, 32)))
    put(d, "edge_bad_crc.png", png(2, 2, 6, 8, raw_rows(2, 2, 32))[:-5] + b"\x00" * 5)
    # whole files with one checksum wrong: the header's, and under a changed pixel byte
    whole = bytearray(png(3, 2, 6, 8, raw_rows(3, 2, 32)))
    whole[8 + 8 + 13] ^= 0x01
    put(d, "edge_bad_crc_header.png", bytes(whole))
    whole = bytearray(png(3, 2, 6, 8, raw_rows(3, 2, 32)))
    whole[8 + 25 + 8 + 2] ^= 0x10
    put(d, "edge_bad_crc_pixels.png", bytes(whole))
    put(d, "edge_truncated.png", png(4, 4, 2, 8, raw_rows(4, 4, 24))[:40])


if __name__ == "__main__":
    characters()
    scripts()
    sounds()
    prefs()
    pngs()
