#!/usr/bin/env python3
"""Writes the demo mailbox of the stand-in engine: Maildir++ accounts with a few thousand
messages from 2012 to 2026 in many MIME shapes. The same seed always gives the same messages."""

import argparse
import base64
import quopri
import shutil
import os
import random
import sys
import time
from datetime import datetime, timedelta, timezone
from email.header import Header
from email.message import EmailMessage
from email.policy import SMTP
from email.utils import format_datetime, formataddr

ACCOUNTS = [
    # directory, name shown by the mail client, type, server, folders besides the Inbox
    ("local", "Pe acest Mac", "local", "",
     ["Archive", "Archive.2013", "Archive.2016", "Family", "Receipts"]),
    ("imap", "ana.ionescu@example.net", "imap", "imap.example.net",
     ["Clients", "Clients.Acme", "Clients.Borealis", "Newsletters", "Projects",
      "Projects.Renovation", "Projects.Renovation.Quotes", "Travel", "Drafts", "Junk Email"]),
    ("exchange", "Lucru", "exchange", "mail.corp.example.com",
     ["Inbox.Reports", "Inbox.Reports.Monthly", "Team", "Team.Hiring", "Suppliers", "Drafts"]),
]
SPECIAL = ["Sent Items", "Deleted Items"]

FIRST = ["Ana", "Mihai", "Ioana", "Radu", "Elena", "Dan", "Maria", "Andrei", "Sofia", "Vlad",
         "Zoë", "Jürgen", "Łukasz", "Søren", "Chloé", "Ștefan", "Țara"]
LAST = ["Popescu", "Ionescu", "Dumitrescu", "Stan", "Marin", "Müller", "Nowak", "Dubois",
        "Petrov", "Tanaka", "Ó Briain"]
DOMAINS = ["example.org", "example.com", "example.net", "mail.example.ro", "corp.example.com"]
TOPICS = ["Ofertă", "Invoice", "Meeting notes", "Întâlnire", "Report", "Quote", "Travel plan",
          "Budget", "Hiring", "Newsletter", "Receipt", "Schedule", "Re: question", "Fwd: photos",
          "Contract", "Renovation", "Zamówienie", "Rechnung", "Счёт", "会議"]
WORDS = ("lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor "
         "incididunt ut labore et dolore magna aliqua mulțumesc pentru răspuns știu că "
         "întâlnirea este mâine grüße straße éclair façade").split()
CHARSETS = [("iso-8859-2", "Mulţumesc, ne vedem mâine la şedinţă. Ştii adresa?"),
            ("windows-1252", "Café, crème brûlée and the façade — naïve résumé."),
            ("koi8-r", "Привет! Счёт во вложении, спасибо."),
            ("iso-8859-1", "Grüße aus München, bis bald.")]


def person(rng):
    first, last = rng.choice(FIRST), rng.choice(LAST)
    local = (first + "." + last).lower().encode("ascii", "ignore").decode() or "someone"
    return f"{first} {last}", f"{local.replace(' ', '')}@{rng.choice(DOMAINS)}"


def text(rng, lines):
    return "\n".join(" ".join(rng.choice(WORDS) for _ in range(rng.randint(6, 14)))
                     for _ in range(lines)) + "\n"


def attachment(rng):
    kind = rng.choice(["pdf", "png", "csv", "docx"])
    size = rng.randint(800, 24000)
    if kind == "csv":
        rows = ["date,amount,note"] + [f"2020-01-{d:02d},{rng.randint(1, 999)}.00,row {d}"
                                        for d in range(1, 29)]
        return "text", "csv", ("\n".join(rows) + "\n").encode(), f"extras-{rng.randint(1, 99)}.csv"
    head = {"pdf": b"%PDF-1.4\n", "png": b"\x89PNG\r\n\x1a\n", "docx": b"PK\x03\x04"}[kind]
    data = head + rng.randbytes(size)
    sub = {"pdf": ("application", "pdf"), "png": ("image", "png"),
           "docx": ("application",
                    "vnd.openxmlformats-officedocument.wordprocessingml.document")}[kind]
    names = {"pdf": "Factură martie.pdf", "png": "poză.png", "docx": "Ofertă finală.docx"}
    return sub[0], sub[1], data, names[kind]


def well_formed(rng, n, sender, to, date):
    msg = EmailMessage(policy=SMTP)
    msg["From"] = f"{sender[0]} <{sender[1]}>"
    msg["To"] = f"{to[0]} <{to[1]}>"
    msg["Subject"] = f"{rng.choice(TOPICS)} #{n}"
    msg["Date"] = format_datetime(date)
    msg["Message-ID"] = f"<demo.{n}.{rng.getrandbits(32):08x}@mail.example.org>"
    shape = rng.random()
    if shape < 0.35:
        msg.set_content(text(rng, rng.randint(2, 12)))
    elif shape < 0.65:
        body = text(rng, rng.randint(2, 8))
        msg.set_content(body)
        html = "".join(f"<p>{line}</p>" for line in body.splitlines())
        msg.add_alternative(f"<html><body>{html}<p><b>{sender[0]}</b></p></body></html>",
                            subtype="html")
    elif shape < 0.85:
        msg.set_content(text(rng, rng.randint(2, 6)))
        for _ in range(rng.randint(1, 3)):
            main, sub, data, name = attachment(rng)
            if main == "text":
                msg.add_attachment(data.decode(), subtype=sub, filename=name)
            else:
                msg.add_attachment(data, maintype=main, subtype=sub, filename=name)
    else:
        return legacy_charset(rng, n, sender, to, date)
    return msg.as_bytes(policy=SMTP)


def legacy_charset(rng, n, sender, to, date):
    """A message whose body and encoded-word subject use an older 8-bit charset."""
    charset, line = rng.choice(CHARSETS)
    body = (line + "\n" + text(rng, 2)).replace("\n", "\r\n").encode(charset, "replace")
    encoding = rng.choice(["8bit", "quoted-printable", "base64"])
    if encoding == "quoted-printable":
        body = quopri.encodestring(body)
    elif encoding == "base64":
        body = base64.encodebytes(body).replace(b"\n", b"\r\n")
    subject = Header(f"{line.split(',')[0][:30]} #{n}", charset).encode()
    head = (f"From: {formataddr(sender)}\r\nTo: {to[1]}\r\nSubject: {subject}\r\n"
            f"Date: {format_datetime(date)}\r\n"
            f"Message-ID: <legacy.{n}.{rng.getrandbits(32):08x}@mail.example.org>\r\n"
            f"MIME-Version: 1.0\r\nContent-Type: text/plain; charset={charset}\r\n"
            f"Content-Transfer-Encoding: {encoding}\r\n\r\n")
    return head.encode("ascii") + body


def malformed(rng, n, sender, date):
    """Damaged mail a real mailbox holds: each kind once in a while."""
    kinds = [
        # no closing boundary
        b"Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n--b1\r\n"
        b"Content-Type: text/plain\r\n\r\ncut short\r\n",
        # broken base64 and an unknown charset
        b"Content-Type: text/plain; charset=x-unknown-8\r\nContent-Transfer-Encoding: base64\r\n"
        b"\r\n!!!not*base64***\r\n",
        # a header line without a colon, then a raw 8-bit subject
        b"This line is not a header\r\nX-Note: \xe9t\xe9 \xff\r\n\r\nbody after a bad header\r\n",
        # an encoded word with a bad encoding letter
        b"Content-Type: text/html\r\n\r\n<p>unclosed <b>tags<p>\r\n",
    ]
    head = (f"From: {sender[1]}\r\nSubject: =?utf-8?X?broken?= #{n}\r\n"
            f"Date: {format_datetime(date)}\r\nMessage-ID: <bad.{n}@mail.example.org>\r\n")
    return head.encode() + kinds[n % len(kinds)]


def folder_dir(root, account, folder):
    return os.path.join(root, account, "" if folder == "Inbox" else "." + folder)


def make_maildir(path):
    for sub in ("cur", "new", "tmp"):
        os.makedirs(os.path.join(path, sub), exist_ok=True)


def generate(root, seed, count, final_root):
    """Writes the mailbox into root; final_root is where it will live once complete."""
    rng = random.Random(seed)
    random.seed(seed)  # the MIME boundaries come from the module's own generator
    start = datetime(2012, 1, 1, tzinfo=timezone.utc)
    span = (datetime(2026, 11, 30, tzinfo=timezone.utc) - start).total_seconds()
    folders = []
    for directory, name, kind, server, extra in ACCOUNTS:
        make_maildir(os.path.join(root, directory))
        with open(os.path.join(root, directory, "dovane-account.tsv"), "w", encoding="utf-8") as f:
            f.write("\t".join([name, kind, server]) + "\n")
        for folder in ["Inbox"] + SPECIAL + extra:
            make_maildir(folder_dir(root, directory, folder))
            weight = 6 if folder == "Inbox" else 3 if folder == "Sent Items" else 1
            folders.append((directory, name, folder, weight))
    weights = [f[3] for f in folders]
    for n in range(1, count + 1):
        directory, name, folder, _ = rng.choices(folders, weights)[0]
        date = start + timedelta(seconds=rng.random() * span)
        date = date.astimezone(timezone(timedelta(hours=rng.choice([0, 2, 3, -5]))))
        sender, to = person(rng), person(rng)
        data = malformed(rng, n, sender, date) if rng.random() < 0.004 else \
            well_formed(rng, n, sender, to, date)
        stamp = int(date.timestamp())
        base = f"{stamp}.M{n:06d}P4242.demo"
        recent = date.year == 2026 and date.month >= 11
        flags = ("S" if rng.random() < 0.75 else "") + ("F" if rng.random() < 0.05 else "")
        sub, fname = ("new", base) if recent and not flags else ("cur", f"{base}:2,{flags}")
        path = os.path.join(folder_dir(root, directory, folder), sub, fname)
        with open(path, "wb") as f:
            f.write(data)
        os.utime(path, (stamp, stamp))
        if n % 500 == 0 or n == count:
            print(f"  {n}/{count} messages", flush=True)
    with open(os.path.join(root, "mail-client.tsv"), "w", encoding="utf-8") as f:
        f.write(f"running\t1\nlaunched\t{int(time.time())}\nnew-client\t0\n"
                f"automation\tallowed\nlocation\t{final_root}\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("root", help="the mailbox folder to create (must not exist yet)")
    parser.add_argument("--seed", type=int, default=20260314)
    parser.add_argument("--messages", type=int, default=4000)
    args = parser.parse_args()
    if os.path.exists(args.root):
        sys.exit(f"{args.root} exists already")
    partial = args.root + ".partial"
    if os.path.exists(partial):
        shutil.rmtree(partial)
    generate(partial, args.seed, args.messages, os.path.abspath(args.root))
    # The mailbox appears whole or not at all, so an interrupted first run starts over.
    os.rename(partial, args.root)


if __name__ == "__main__":
    main()
