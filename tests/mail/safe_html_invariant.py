#!/usr/bin/python3
"""Parses the safe HTML of hand-written attacks and of the fuzz seeds with html5lib, a
browser-conformant HTML5 parser, and checks what a browser would build from it. The output is
handed over as bytes, so the parser picks the encoding as a browser does when nothing else
names it: from the document's own charset declaration, else its default (windows-1252). Any
encoding but UTF-8 is a violation.

  safe_html_invariant.py TOOL VECTORS [SEED_DIR ...]

VECTORS holds inputs separated by lines "----". Exit status 1 on any violation.
"""
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

import html5lib

HTML = "{http://www.w3.org/1999/xhtml}"
POLICY = ("default-src 'none'; img-src data:; style-src 'unsafe-inline'")
FORBIDDEN = {"script", "iframe", "frame", "frameset", "object", "embed", "applet", "form",
             "base", "link"}
URL_ATTRIBUTES = {"href", "src", "action", "formaction", "data", "poster", "background", "cite",
                  "longdesc", "lowsrc", "dynsrc", "codebase", "srcset", "usemap", "ping"}
ACTIVE = ("javascript:", "vbscript:", "livescript:", "data:text/html", "data:application/")
BLANKS = re.compile(r"[\x00-\x20\x7f]+")
# Control bytes a document keeps are TAB, LF, FF and CR; ESC would switch an ISO-2022 decoder.
CONTROLS = re.compile(rb"[\x00-\x08\x0b\x0e-\x1f\x7f]")


def local(name):
    return name.rsplit("}", 1)[-1].lower()


def violations(data):
    found = []
    control = CONTROLS.search(data)
    if control:
        found.append("control byte %r" % control.group())
    parser = html5lib.HTMLParser(tree=html5lib.getTreeBuilder("etree"),
                                 namespaceHTMLElements=True)
    doc = parser.parse(data, useChardet=False, default_encoding="windows-1252")
    if parser.documentEncoding != "utf-8":
        found.append("decoded as %s" % parser.documentEncoding)
    for el in doc.iter():
        if not isinstance(el.tag, str):
            continue
        if not el.tag.startswith(HTML):
            found.append("foreign element %s" % el.tag)
        name = local(el.tag)
        if name in FORBIDDEN:
            found.append("element %s" % name)
        if name == "meta" and any(local(k) == "http-equiv" for k in el.attrib):
            if el.get("http-equiv") != "Content-Security-Policy" or el.get("content") != POLICY:
                found.append("meta %r" % el.attrib)
        for key, value in el.attrib.items():
            attr = local(key)
            squeezed = BLANKS.sub("", value).lower()
            if attr.startswith("on") or attr in ("srcdoc", "formaction", "ping"):
                found.append("attribute %s" % attr)
            if attr in URL_ATTRIBUTES and squeezed.startswith(ACTIVE):
                found.append("%s=%r" % (attr, value))
            if attr in URL_ATTRIBUTES and squeezed.startswith("data:image/svg") and attr != "src":
                found.append("%s=%r" % (attr, value))
            if squeezed.startswith(("javascript:", "vbscript:", "livescript:")):
                found.append("%s=%r" % (attr, value))
            if attr == "style" and ("expression(" in squeezed or "javascript:" in squeezed):
                found.append("style=%r" % value)
            # A link target outside the document lets the engine connect on a press or hover.
            if attr == "href" and not value.strip("\t\n\f\r ").startswith("#"):
                found.append("href=%r" % value)
        # Style text with any "<" left could spell "</style" in some later rewrite.
        if name == "style" and "<" in "".join(el.itertext()):
            found.append("style element holding <")
    heads = [el for el in doc.iter() if isinstance(el.tag, str) and local(el.tag) == "head"]
    policies = [el for el in doc.iter() if isinstance(el.tag, str) and local(el.tag) == "meta"
                and el.get("http-equiv") == "Content-Security-Policy"]
    # The policy counts only inside the head, as its first element.
    if len(heads) != 1 or len(heads[0]) == 0 or heads[0][0] not in policies:
        found.append("the policy is not the first element of head")
    if len(policies) != 1:
        found.append("%d policy metas" % len(policies))
    return found


def inputs(vectors, seed_dirs):
    with open(vectors, "rb") as f:
        for n, chunk in enumerate(f.read().split(b"\n----\n")):
            if chunk.strip():
                yield "vector %d" % (n + 1), chunk
    for folder in seed_dirs:
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), "rb") as f:
                yield os.path.join(os.path.basename(folder), name), f.read()


def main():
    tool, vectors, seed_dirs = sys.argv[1], sys.argv[2], sys.argv[3:]

    # The tool starts once per input: two runs at a time halve the test's time, more only add
    # start-up cost on a busy machine. The checks read the outputs in order.
    def cleaned(item):
        label, data = item
        out = subprocess.run([tool, "safe-html"], input=data, capture_output=True, check=True)
        return label, data, out.stdout

    failures = checked = 0
    with ThreadPoolExecutor(max_workers=2) as pool:
        for label, data, output in pool.map(cleaned, inputs(vectors, seed_dirs)):
            problems = violations(output)
            checked += 1
            if problems:
                failures += 1
                print("%s: %s\n  input: %r\n  output: %r" % (label, "; ".join(problems),
                                                             data[:300], output[:600]))
    print("%d inputs, %d with violations" % (checked, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
