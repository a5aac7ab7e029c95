"""A seeded corpus of MIME messages whose content is known exactly.

generate(seed, count) yields (file name, message bytes, expected fields), where the expected
fields are what the parser must report: subject, from, to, cc, text, html, attachments
(name, mime, size) and truncated.
"""
import base64
import random

WORDS = ["mail", "export", "arhivă", "știri", "țară", "încă", "mâine", "factura", "raport",
         "Ωmega", "привет", "😀", "naïve", "€uro", "“quoted”", "plain", "text", "x"]
LATIN2_WORDS = ["şi", "ţară", "încă", "mâine", "arhivă", "Şcoală", "Ţepeş", "plain"]
LATIN1_WORDS = ["café", "naïve", "über", "señor", "plain", "garçon"]
CP1252_WORDS = ["café", "“quoted”", "€uro", "plain", "dash–x"]
KOI8_WORDS = ["привет", "мир", "почта"]

# The parser folds S and T with cedilla to the comma-below letters after these two sets.
FOLD = str.maketrans("ŞşŢţ", "ȘșȚț")

TEXT_CHARSETS = [
    ("utf-8", WORDS, "utf-8"),
    ("iso-8859-2", LATIN2_WORDS, "iso-8859-2"),
    ("windows-1250", LATIN2_WORDS, "cp1250"),
    ("iso-8859-1", LATIN1_WORDS, "latin-1"),
    ("windows-1252", CP1252_WORDS, "cp1252"),
    ("koi8-r", KOI8_WORDS, "koi8-r"),
]


def folded(charset, text):
    return text.translate(FOLD) if charset in ("iso-8859-2", "windows-1250") else text


def qp_encode(data: bytes, binary: bool) -> bytes:
    """Quoted-printable with soft breaks; binary data also escapes CR and LF."""
    out_lines, line = [], b""
    for i, b in enumerate(data):
        if b == 0x0A and not binary:
            out_lines.append(line)
            line = b""
            continue
        if (33 <= b <= 126 and b != 0x3D) or (b == 0x20 and i + 1 < len(data) and data[i + 1] != 0x0A):
            piece = bytes([b])
        else:
            piece = b"=%02X" % b
        if len(line) + len(piece) > 75:
            out_lines.append(line + b"=")
            line = b""
        line += piece
    out_lines.append(line)
    return b"\n".join(out_lines)


def b64_encode(data: bytes) -> bytes:
    return base64.encodebytes(data).rstrip(b"\n")


class Gen:
    def __init__(self, rng):
        self.r = rng
        self.boundary_no = 0

    def words(self, pool, n):
        return " ".join(self.r.choice(pool) for _ in range(n))

    def boundary(self):
        self.boundary_no += 1
        return "=_b%d_%d" % (self.boundary_no, self.r.randrange(10**6))

    # Headers -------------------------------------------------------------------------------
    def encoded_words(self, text):
        """Text as one or more encoded words; UTF-8 words may split a character."""
        charset = self.r.choice(["utf-8", "utf-8", "iso-8859-2"])
        try:
            raw = text.encode(charset)
        except UnicodeEncodeError:
            charset, raw = "utf-8", text.encode("utf-8")
        expected = folded(charset, raw.decode(charset))
        pieces, pos = [], 0
        while pos < len(raw):
            step = self.r.randint(1, 12)
            pieces.append(raw[pos:pos + step])
            pos += step
        words = []
        for piece in pieces:
            if self.r.random() < 0.5:
                enc = base64.b64encode(piece).decode()
                words.append("=?%s?%s?%s?=" % (charset, self.r.choice("Bb"), enc))
            else:
                enc = "".join(chr(b) if (chr(b).isalnum() and b < 128) else ("_" if b == 32 else "=%02X" % b) for b in piece)
                words.append("=?%s?%s?%s?=" % (charset.upper() if self.r.random() < 0.3 else charset, self.r.choice("Qq"), enc))
        seps = [self.r.choice([" ", "\n ", "\n\t", "  "]) for _ in words[1:]]
        value = words[0] + "".join(s + w for s, w in zip(seps, words[1:]))
        return value, expected

    def subject(self):
        text = self.words(WORDS, self.r.randint(1, 6))
        if self.r.random() < 0.3 and all(ord(c) < 128 for c in text):
            return text, text
        if self.r.random() < 0.2:
            ascii_text = self.words(["plain", "words", "here"], 3)
            return ascii_text, ascii_text
        return self.encoded_words(text)

    def address(self):
        name = self.r.choice(["Ana Pop", "Ștefan Ionescu", "Maria", "Ion Țurcanu", ""])
        addr = "%s%d@example.ro" % (self.r.choice(["ana", "ion", "x"]), self.r.randrange(100))
        if not name:
            return addr, addr
        if all(ord(c) < 128 for c in name):
            return "%s <%s>" % (name, addr), "%s <%s>" % (name, addr)
        raw = name.encode("utf-8")
        value = "=?utf-8?B?%s?=" % base64.b64encode(raw).decode()
        return "%s <%s>" % (value, addr), "%s <%s>" % (name, addr)

    def address_list(self, n):
        pairs = [self.address() for _ in range(n)]
        return ", ".join(p[0] for p in pairs), ", ".join(p[1] for p in pairs)

    # Leaves ----------------------------------------------------------------------------------
    def text_leaf(self, multipart_child):
        charset, pool, codec = self.r.choice(TEXT_CHARSETS)
        lines = [self.words(pool, self.r.randint(1, 8)) for _ in range(self.r.randint(1, 4))]
        text = "\n".join(lines)
        raw = text.encode(codec)
        cte = self.r.choice(["8bit", "quoted-printable", "base64"])
        if all(b < 128 for b in raw) and self.r.random() < 0.5:
            cte = "7bit"
        body = {"8bit": raw, "7bit": raw, "quoted-printable": qp_encode(raw, False),
                "base64": b64_encode(raw)}[cte]
        headers = ["Content-Type: text/plain; charset=%s" % (charset if self.r.random() < 0.7 else '"%s"' % charset.upper()),
                   "Content-Transfer-Encoding: %s" % cte]
        if not multipart_child:
            # A single-part body runs to the end of the file.
            body += b"\n"
            text += "\n" if cte in ("8bit", "7bit", "quoted-printable") else ""
        return headers, body, ("plain", folded(charset, text))

    def html_leaf(self, multipart_child):
        paras = [self.words(WORDS, self.r.randint(1, 5)) for _ in range(self.r.randint(1, 3))]
        html = "<html><body>" + "".join("<p>%s</p>" % p for p in paras) + "</body></html>"
        raw = html.encode("utf-8")
        cte = self.r.choice(["8bit", "quoted-printable", "base64"])
        body = {"8bit": raw, "quoted-printable": qp_encode(raw, False), "base64": b64_encode(raw)}[cte]
        headers = ["Content-Type: text/html; charset=utf-8", "Content-Transfer-Encoding: %s" % cte]
        if not multipart_child and cte != "base64":
            body += b"\n"
            html += "\n"
        elif not multipart_child:
            body += b"\n"
        return headers, body, ("html", html, "\n\n".join(paras))

    def attachment_name(self):
        stem = self.r.choice(["raport", "factura 2024", "Școală", "été", "poza"]) + str(self.r.randrange(100))
        ext = self.r.choice([".pdf", ".png", ".bin", ".csv"])
        name = stem + ext
        kind = self.r.choice(["plain", "quoted", "2231", "2231cont", "2047", "none"])
        if kind in ("plain", "quoted") and not all(ord(c) < 128 and c != " " for c in name):
            kind = "2231"
        if kind == "none":
            return [], [], None
        if kind == "plain":
            return ["name=%s" % name], ["filename=%s" % name], name
        if kind == "quoted":
            return ['name="%s"' % name], ['filename="%s"' % name], name
        if kind == "2047":
            enc = "=?utf-8?B?%s?=" % base64.b64encode(name.encode()).decode()
            return ['name="%s"' % enc], [], name
        quoted = "".join(c if c.isalnum() and ord(c) < 128 else "".join("%%%02X" % b for b in c.encode()) for c in name)
        if kind == "2231":
            return [], ["filename*=utf-8''%s" % quoted], name
        cut = len(quoted) // 2
        if cut < 3:
            return [], ["filename*=utf-8''%s" % quoted], name
        while "%" in quoted[max(0, cut - 2):cut]:
            cut += 1
        first, second = quoted[:cut], quoted[cut:]
        return [], ["filename*1*=%s" % second, "filename*0*=utf-8''%s" % first], name

    def attachment_leaf(self):
        mime = self.r.choice(["application/pdf", "image/png", "application/octet-stream", "text/csv"])
        ct_params, cd_params, name = self.attachment_name()
        if mime == "text/csv":
            data = ("\n".join("%d,%d" % (i, self.r.randrange(999)) for i in range(self.r.randint(0, 30)))).encode()
            cte = self.r.choice(["7bit", "base64", "quoted-printable"])
        else:
            data = bytes(self.r.randrange(256) for _ in range(self.r.randint(0, 2000)))
            cte = self.r.choice(["base64", "base64", "quoted-printable"])
        body = {"7bit": data, "base64": b64_encode(data), "quoted-printable": qp_encode(data, True)}[cte]
        headers = ["Content-Type: %s%s" % (mime, "".join("; " + p for p in ct_params)),
                   "Content-Transfer-Encoding: %s" % cte]
        disposition = "attachment" if (cd_params or self.r.random() < 0.5) else ""
        if disposition:
            headers.append("Content-Disposition: attachment%s" % "".join("; " + p for p in cd_params))
        # 7bit content is counted as written, so CRLF files count their CRs.
        return headers, body, ("att", name or "(fără nume)", mime, data if cte == "7bit" else len(data))

    def message_leaf(self):
        subject = self.r.choice(["Re: raport/2024", "Fwd: a:b", "", "Știri"])
        inner = ("From: x@y\nSubject: %s\nContent-Type: text/plain; charset=utf-8\n\ninner body" % subject) if subject else "From: x@y\n\ninner body"
        raw = inner.encode("utf-8")
        name = subject.replace("/", "-").replace(":", "-") or "message"
        return ["Content-Type: message/rfc822"], raw, ("att", name + ".eml", "message/rfc822", raw)

    # Structure -------------------------------------------------------------------------------
    def entity(self, depth, max_depth, multipart_child):
        """(header lines, body bytes, list of expected leaves in walk order, truncated)."""
        choices = ["text", "text", "html", "att"]
        if depth < max_depth:
            choices += ["mixed", "alternative", "mixed"]
        if multipart_child:
            choices += ["message"]
        kind = self.r.choice(choices)
        if kind == "text":
            h, b, leaf = self.text_leaf(multipart_child)
            return h, b, [leaf], False
        if kind == "html":
            h, b, leaf = self.html_leaf(multipart_child)
            return h, b, [leaf], False
        if kind == "att":
            h, b, leaf = self.attachment_leaf()
            return h, b, [leaf], False
        if kind == "message":
            h, b, leaf = self.message_leaf()
            return h, b, [leaf], False
        boundary = self.boundary()
        if kind == "alternative":
            kids = [(h, b, [leaf], False) for h, b, leaf in (self.text_leaf(True), self.html_leaf(True))]
        else:
            kids = [self.entity(depth + 1, max_depth, True) for _ in range(self.r.randint(1, 4))]
        closed = depth > 0 or self.r.random() < 0.9
        if not closed:
            # The last part of an unclosed body runs to the end of the file; keep it base64 so
            # the trailing line break does not change its size.
            kids.append(self.base64_tail())
        body = b"This is a multi-part message.\n" if self.r.random() < 0.5 else b""
        leaves, truncated = [], not closed
        for h, b, kl, t in kids:
            body += b"--" + boundary.encode() + b"\n" + "\n".join(h).encode() + b"\n\n" + b + b"\n"
            leaves += kl
            truncated = truncated or t
        if closed:
            body += b"--" + boundary.encode() + b"--\n"
            if self.r.random() < 0.3:
                body += b"epilogue\n"
        headers = ['Content-Type: multipart/%s; boundary="%s"' % (kind, boundary)]
        return headers, body, leaves, truncated

    def base64_tail(self):
        data = bytes(self.r.randrange(256) for _ in range(self.r.randint(1, 300)))
        headers = ["Content-Type: application/octet-stream; name=tail.bin",
                   "Content-Transfer-Encoding: base64"]
        return headers, b64_encode(data), [("att", "tail.bin", "application/octet-stream", len(data))], False

    def message(self, index):
        subject_value, subject = self.subject()
        from_value, from_text = self.address()
        to_value, to_text = self.address_list(self.r.randint(1, 3))
        cc_value, cc_text = self.address_list(self.r.randint(0, 2)) if self.r.random() < 0.4 else ("", "")
        max_depth = self.r.choice([0, 1, 2, 3, 5])
        headers, body, leaves, truncated = self.entity(0, max_depth, False)
        head = ["From: " + from_value, "To: " + to_value]
        if cc_value:
            head.append("Cc: " + cc_value)
        head += ["Subject: " + subject_value, "Date: Mon, 1 Jan 2024 10:00:%02d +0200" % (index % 60),
                 "Message-ID: <m%d@example.ro>" % index, "MIME-Version: 1.0"]
        data = ("\n".join(head + headers) + "\n\n").encode() + body
        crlf = self.r.random() < 0.4
        if crlf:
            data = data.replace(b"\n", b"\r\n")
        plain = [l[1] for l in leaves if l[0] == "plain"]
        html = [l[1].replace("\n", "\r\n") if crlf else l[1] for l in leaves if l[0] == "html"]
        text = "\n".join(plain)
        if html and not text.strip():
            text = "\n\n".join(l[2] for l in leaves if l[0] == "html")
        expected = {
            "subject": subject, "from": from_text, "to": to_text, "cc": cc_text,
            "text": text, "html": "\n".join(html) if html else None,
            "attachments": [{"name": l[1], "mime": l[2], "size": size_of(l[3], crlf)}
                            for l in leaves if l[0] == "att"],
            "truncated": truncated, "crlf": crlf,
        }
        return "gen-%04d.eml" % index, data, expected


def size_of(content, crlf):
    """A decoded size, or raw bytes written into the file as they are."""
    if isinstance(content, int):
        return content
    return len(content.replace(b"\n", b"\r\n")) if crlf else len(content)


def generate(seed, count):
    gen = Gen(random.Random(seed))
    for i in range(count):
        yield gen.message(i)


def write(folder, seed, count):
    """Writes the messages and expected.json (file name -> expected fields) into folder."""
    import json
    import os
    os.makedirs(folder, exist_ok=True)
    expected = {}
    for file_name, data, fields in generate(seed, count):
        with open(os.path.join(folder, file_name), "wb") as f:
            f.write(data)
        expected[file_name] = fields
    with open(os.path.join(folder, "expected.json"), "w", encoding="utf-8") as f:
        json.dump(expected, f, ensure_ascii=False)


if __name__ == "__main__":
    import sys
    write(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]))
