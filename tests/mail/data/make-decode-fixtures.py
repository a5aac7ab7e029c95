#!/usr/bin/python3
"""Writes the decoding fixtures of the mail tests with Python's own codecs.

Run once; the outputs are committed. charset-<name>.tsv: one line per byte value,
"XX<TAB>UUUU" (the code point Python gives) or "XX<TAB>-" (Python rejects the byte).
utf8-repair.tsv: seeded random ill-formed UTF-8 inputs, "hex input<TAB>replacement
count<TAB>hex of Python's decode(errors='replace') re-encoded as UTF-8".
"""
import random

CODECS = {
    "iso-8859-1": "latin_1",
    "iso-8859-2": "iso8859_2",
    "windows-1250": "cp1250",
    "windows-1252": "cp1252",
    "macintosh": "mac_roman",
}

for name, codec in CODECS.items():
    with open(f"charset-{name}.tsv", "w") as out:
        for b in range(256):
            try:
                out.write(f"{b:02X}\t{ord(bytes([b]).decode(codec)):04X}\n")
            except UnicodeDecodeError:
                out.write(f"{b:02X}\t-\n")

rng = random.Random(20261216)
# Bytes that make interesting UTF-8: ASCII, continuation bytes, every kind of lead byte.
pool = [0x41, 0x20, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1,
        0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xF8, 0xFE, 0xFF]
written = 0
with open("utf8-repair.tsv", "w") as out:
    while written < 600:
        n = rng.randint(1, 24)
        data = bytes(rng.choice(pool) if rng.random() < 0.8 else rng.randrange(256) for _ in range(n))
        try:
            data.decode("utf-8")
            continue  # keep only ill-formed inputs
        except UnicodeDecodeError:
            pass
        text = data.decode("utf-8", errors="replace")
        out.write(f"{data.hex()}\t{text.count(chr(0xFFFD))}\t{text.encode('utf-8').hex()}\n")
        written += 1
