#!/usr/bin/python3
"""Compares dovane-mailtool's parse output with Python's email package (policy.default).

  differential.py TOOL --corpus SEED COUNT   generated messages: must match the known
                                             content exactly, and Python outside the
                                             allow-list
  differential.py TOOL --dir DIR             stored messages (Debian's email test data):
                                             must match Python outside the allow-list

Exit status 0 when every difference is allowed, 1 otherwise (each one printed).
"""
import email
import json
import os
import re
import subprocess
import sys
import tempfile
import unicodedata
from email import policy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus  # noqa: E402

FOLD = str.maketrans("ŞşŢţ", "ȘșȚț")
SPACES = re.compile(r"\s+")

# Differences the parser intends, each with its reason. A difference is allowed only when
# its rule says so for that field.
ALLOW = {
    "fold": "text in ISO-8859-2 or Windows-1250 gets S and T with comma below, Python keeps the cedilla",
    "crlf": "plain text parts have CR LF and lone CR turned into LF; Python keeps them",
    "whitespace": "folded header lines are joined with one space; Python keeps the fold's blanks",
    "address": "Python rewrites address headers (quotes, comments, groups); every address and "
               "display name Python finds must still be in the parser's text",
    "no-charset": "a text part without charset is read as UTF-8, else Windows-1252; Python "
                  "assumes ASCII and replaces the other bytes",
    "bad-charset": "a charset Python does not know, or bytes invalid in it: the parser falls back "
                   "to UTF-8 / Windows-1252, Python replaces",
    "message-leaf": "an attached message is one attachment named after its subject; Python walks "
                    "into it",
    "digest": "parts of multipart/digest default to text/plain here, message/rfc822 in Python",
    "defect": "Python reported a defect on this part or message; both readings are guesses",
    "ew-inside-word": "an encoded word glued to other text is decoded here; Python leaves it raw",
    "name-trim": "file names are trimmed of white space and NUL characters",
    "html-text": "a message whose plain parts are empty or white space takes its text from the "
                 "HTML here",
    "no-header": "a file whose first line is neither a header nor a \"From \" line is no message; "
                 "Python reads it as a body",
}


def collapse(s):
    return SPACES.sub(" ", s or "").strip()


def py_leaves(msg):
    """Leaves in the parser's walk order; an attached message is a leaf."""
    out = []

    def visit(part, depth):
        if depth > 40:
            return
        if part.is_multipart() and part.get_content_maintype() == "multipart":
            for child in part.get_payload():
                visit(child, depth + 1)
        else:
            out.append(part)

    visit(msg, 0)
    return out


def py_text(part):
    try:
        return part.get_content()
    except Exception:  # unknown charsets raise LookupError in Python
        payload = part.get_payload(decode=True) or b""
        return payload.decode("utf-8", "replace")


def py_view(msg):
    """The fields the parser reports, as Python's email package reads the message."""
    view = {"plain": [], "html": [], "attachments": [], "defects": bool(msg.defects),
            "leaf_defects": [], "charsets": [],
            "digest": any(p.get_content_type() == "multipart/digest" for p in msg.walk())}
    for part in py_leaves(msg):
        ctype = part.get_content_type()
        maintype, subtype = ctype.split("/", 1)
        disposition = part.get_content_disposition()
        name = part.get_filename()
        if name is not None:
            name = name.strip().replace("\x00", "") or None
        body = maintype == "multipart" or (maintype == "text" and subtype in ("plain", "html"))
        view["leaf_defects"].append(bool(part.defects))
        if body and disposition != "attachment" and name is None:
            text = py_text(part)
            view["charsets"].append(part.get_param("charset"))
            (view["html"] if subtype == "html" else view["plain"]).append(text)
            continue
        if name is None and maintype == "message":
            inner = part.get_payload(0) if part.is_multipart() else None
            subject = str(inner["subject"] or "") if inner is not None else ""
            subject = subject.replace("/", "-").replace(":", "-")
            name = (subject[:100] or "message") + ".eml"
            size = None
        else:
            payload = part.get_payload(decode=True)
            size = len(payload) if payload is not None else None
        view["attachments"].append({"name": name or "(fără nume)", "mime": ctype, "size": size,
                                    "defect": bool(part.defects)})
    return view


def header_text(msg, name):
    values = []
    for value in msg.get_all(name) or []:
        text = str(value)
        if text.strip():
            values.append(text)
    return ", ".join(values)


class Report:
    def __init__(self):
        self.failures = []
        self.allowed = {}

    def allow(self, rule):
        self.allowed[rule] = self.allowed.get(rule, 0) + 1
        if os.environ.get("DIFF_VERBOSE"):
            print("allowed (%s)" % rule)
        return True

    def fail(self, name, field, ours, theirs):
        self.failures.append("%s: %s differs\n  parser: %r\n  python: %r" % (name, field, ours, theirs))


def compare_header(report, name, field, ours, msg):
    theirs = header_text(msg, field)
    if ours == theirs:
        return
    if collapse(ours) == collapse(theirs) and report.allow("whitespace"):
        return
    if "=?" in theirs and "=?" not in ours and report.allow("ew-inside-word"):
        return
    if collapse(ours) == collapse(theirs.translate(FOLD)) and report.allow("fold"):
        return
    if field in ("from", "to", "cc"):
        try:
            headers = msg.get_all(field) or []
            found = [a for h in headers for a in getattr(h, "addresses", ())]
        except Exception:
            found = None
        if found is not None and all(a.addr_spec in ours and collapse(a.display_name) in collapse(ours)
                                     for a in found) and report.allow("address"):
            return
    if (msg.defects or "\ufffd" in theirs or re.search("[\udc80-\udcff]", theirs)) \
            and report.allow("defect"):
        return
    report.fail(name, field, ours, theirs)


def compare_text(report, name, ours, view):
    theirs_parts = view["plain"]
    if view["digest"] and report.allow("digest"):
        return
    if not "".join(theirs_parts).strip():
        if view["html"] and report.allow("html-text"):
            return
        if ours.strip():
            report.fail(name, "text", ours, "")
        return
    theirs = "\n".join(theirs_parts)
    if ours == theirs:
        return
    normal = theirs.replace("\r\n", "\n").replace("\r", "\n")
    if ours == normal and report.allow("crlf"):
        return
    if ours == normal.translate(FOLD) and report.allow("fold"):
        return
    if (any(c is None for c in view["charsets"]) and "\ufffd" in normal) and report.allow("no-charset"):
        return
    if ("\ufffd" in normal or re.search("[\udc80-\udcff]", normal)) and report.allow("bad-charset"):
        return
    if (view["defects"] or any(view["leaf_defects"])) and report.allow("defect"):
        return
    report.fail(name, "text", ours, theirs)


def compare_attachments(report, name, ours, view):
    theirs = view["attachments"]
    digest = view["digest"]
    if len(ours) != len(theirs):
        if digest and report.allow("digest"):
            return
        if (view["defects"] or any(view["leaf_defects"])) and report.allow("defect"):
            return
        report.fail(name, "attachment count", ours, theirs)
        return
    for a, b in zip(ours, theirs):
        if a["mime"] != b["mime"]:
            if digest and report.allow("digest"):
                continue
            report.fail(name, "attachment mime", a, b)
        if a["name"] != b["name"]:
            if b["mime"].startswith("message/") and report.allow("message-leaf"):
                pass
            elif unicodedata.normalize("NFC", a["name"]) == unicodedata.normalize("NFC", b["name"]) \
                    and report.allow("name-trim"):
                pass
            elif ("=?" in b["name"] and "=?" not in a["name"]) and report.allow("ew-inside-word"):
                pass
            else:
                report.fail(name, "attachment name", a, b)
        if b["size"] is not None and a["size"] != b["size"]:
            if b["defect"] and report.allow("defect"):
                continue
            report.fail(name, "attachment size", a, b)


def run_tool(tool, paths):
    out = subprocess.run([tool, "parse", "--json"] + paths, capture_output=True).stdout
    return [json.loads(line) for line in out.decode("utf-8").splitlines()]


def check_python(report, name, data, ours):
    msg = email.message_from_bytes(data, policy=policy.default)
    for field in ("subject", "from", "to", "cc"):
        compare_header(report, name, field, ours[field], msg)
    view = py_view(msg)
    compare_text(report, name, ours["text"], view)
    compare_attachments(report, name, ours["attachments"], view)


def check_known(report, name, ours, expected):
    for field in ("subject", "from", "to", "cc", "text", "html", "attachments", "truncated"):
        if ours[field] != expected[field]:
            report.fail(name, field + " (known content)", ours[field], expected[field])


def main():
    tool = sys.argv[1]
    report = Report()
    if sys.argv[2] == "--corpus":
        seed, count = int(sys.argv[3]), int(sys.argv[4])
        with tempfile.TemporaryDirectory() as tmp:
            items = list(corpus.generate(seed, count))
            paths = []
            for file_name, data, _ in items:
                path = os.path.join(tmp, file_name)
                with open(path, "wb") as f:
                    f.write(data)
                paths.append(path)
            results = run_tool(tool, paths)
            for (file_name, data, expected), ours in zip(items, results):
                check_known(report, file_name, ours, expected)
                check_python(report, file_name, data, ours)
        checked = len(items)
    else:
        folder = sys.argv[3]
        names = sorted(n for n in os.listdir(folder) if n.startswith("msg_"))
        paths = [os.path.join(folder, n) for n in names]
        results = run_tool(tool, paths)
        for file_name, path, ours in zip(names, paths, results):
            with open(path, "rb") as f:
                first_line = f.readline()
            if ours is None:
                if not re.match(rb"^[!-9;-~]+:", first_line) and report.allow("no-header"):
                    continue
                report.fail(file_name, "message", None, "a message")
                continue
            with open(path, "rb") as f:
                check_python(report, file_name, f.read(), ours)
        checked = len(names)
    for failure in report.failures:
        print(failure)
    print("%d messages, %d unexpected differences; allowed: %s" % (
        checked, len(report.failures),
        ", ".join("%s %d" % (k, v) for k, v in sorted(report.allowed.items())) or "none"))
    return 1 if report.failures else 0


if __name__ == "__main__":
    sys.exit(main())
