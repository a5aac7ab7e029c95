#!/usr/bin/env python3
"""Checks foundation/texts.tsv against the design documents of the program.

For every key of the table, looks in the Markdown documents of DOCS_DIR for the English text
written beside the key (`"key" ("Text")`, `| "key" | "Text" |`, `"key": "Text"`, `"key" "Text"`,
`AT("key") ("Text")`, `"key", "Text"`, `"key" is "Text"`, `... English "Text"`) and reports:

  differs   the documents give a text other than the table's
  drafted   the table marks the text as ours ("draft"), yet the documents give one
  unfound   the table holds a text the documents do not show beside its key: check it by hand
  absent    a key the documents look up that the table lacks (it shows the key itself)

The table was filled this way: every text the documents give, copied; the rest drafted by us and
marked "draft" in the review column.

usage: tools/find-texts.py DOCS_DIR [--all]   (--all also lists keys whose text matches)
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
KEY_LIKE = re.compile(r"^[a-z][a-z0-9]*(?:\.[a-zA-Z0-9\-]+)+$")
PATTERNS = [
    (re.compile(r'^ \("([^"\n]*)"'), "paren"),
    (re.compile(r'^ \| "([^"\n]*)" \|'), "table"),
    (re.compile(r'^ \| ([^"|\n]+?) \|'), "cell"),
    (re.compile(r'^: "([^"\n]*)"'), "colon"),
    (re.compile(r'^ = "([^"\n]*)"'), "equals"),
    (re.compile(r'^ "([^"\n]*)"'), "after"),
    (re.compile(r'^\)`? \("([^"\n]*)"'), "call"),
    (re.compile(r'^, "([^"\n]*)"'), "comma"),
    (re.compile(r'^ is "([^"\n]*)"'), "is"),
    (re.compile(r'^[^"\n]{0,120}?English(?: text is)? "([^"\n]*)"'), "english"),
]


def read_table():
    rows = []
    lines = (ROOT / "foundation" / "texts.tsv").read_text(encoding="utf-8").split("\n")[1:]
    for line in lines:
        fields = line.split("\t")
        if len(fields) < 2 or not fields[0]:
            continue
        text = re.sub(r"\\(.)", lambda m: "\n" if m.group(1) == "n" else m.group(1), fields[1])
        rows.append((fields[0], text, fields[2] if len(fields) > 2 else ""))
    return rows


def column_is_text(lines, line_no, cell_start):
    """True when the table column after the key's cell is headed as a text."""
    i = line_no
    while i > 0 and lines[i - 1].startswith("|"):
        i -= 1
    header = [h.strip().lower() for h in lines[i].strip().strip("|").split("|")]
    column = lines[line_no][:cell_start].count("|")  # the key's column, counted from 1
    return column < len(header) and ("text" in header[column] or "english" in header[column])


def plausible(kind, text):
    if kind == "cell":
        return text[:1].isupper() and not text.startswith("DV-")
    if kind == "comma":
        return not (len(text) <= 2 or text.startswith("DV-") or KEY_LIKE.match(text)
                    or re.fullmatch(r"(\{\w+\} ?)+", text))
    return True


def scan(docs, keys):
    found = {k: {} for k in keys}
    looked_up = {}
    firsts = {k.split(".")[0] for k in keys}
    for doc in sorted(pathlib.Path(docs).glob("*.md")):
        text = doc.read_text(encoding="utf-8")
        lines = text.split("\n")
        for m in re.finditer(r'"([a-zA-Z0-9.\-]+)"', text):
            key = m.group(1)
            line_no = text.count("\n", 0, m.start())
            where = f"{doc.name}:{line_no + 1}"
            if key not in found:
                if KEY_LIKE.match(key) and key.split(".")[0] in firsts:
                    looked_up.setdefault(key, where)
                continue
            rest = text[m.end():m.end() + 2000]
            for pattern, kind in PATTERNS:
                hit = pattern.match(rest)
                if not hit or not plausible(kind, hit.group(1)):
                    continue
                if kind in ("table", "cell"):
                    cell = m.start() - (text.rfind("\n", 0, m.start()) + 1)
                    if not column_is_text(lines, line_no, cell):
                        continue
                found[key].setdefault(hit.group(1), where)
                break
    return found, looked_up


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    rows = read_table()
    found, looked_up = scan(sys.argv[1], [k for k, _, _ in rows])
    show_all = "--all" in sys.argv
    for key, text, review in rows:
        texts = found[key]
        if texts and text not in texts:
            for other, where in texts.items():
                print(f"differs  {key}  {where}: {other!r}")
        elif texts and review == "draft":
            print(f"drafted  {key}  {next(iter(texts.values()))}")
        elif not texts and review != "draft":
            print(f"unfound  {key}")
        elif show_all:
            print(f"ok       {key}")
    for key, where in sorted(looked_up.items()):
        print(f"absent   {key}  {where}")


if __name__ == "__main__":
    main()
