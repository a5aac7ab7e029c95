/*
 * Walks the MIME tree of a message depth first and sorts its leaves into plain texts, HTML texts
 * and attachments in one shared Collector. walk reads the type, encoding and disposition of a
 * part; for a multipart it cuts the range with splitMultipart, parses the headers of each piece
 * and calls itself on them. Parts are offsets into the one buffer, not copies, and bodies are
 * decoded only for texts. Attachments leave their range and encoding behind, and the part, depth,
 * header field and parameter limits run across the whole tree.
 */
#include "mail/MimeWalk.h"

#include "mail/HeaderText.h"
#include "mail/Params.h"
#include "mail/TransferDecoding.h"
#include "mail/Utf8.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <map>
#include <memory>
#include <optional>

namespace MailParse {

namespace {

// The defaults stand for a part whose Content-Type is missing or malformed: it is read as plain
// text.
struct ContentType {
    std::string type = "text";
    std::string subtype = "plain";
    std::map<std::string, std::string> params;
};

const Header* firstHeader(const std::vector<Header>& headers, std::string_view name) {
    for (const auto& h : headers)
        if (h.name == name) return &h;
    return nullptr;
}

// Without a semicolon the whole value comes before the parameters, and parsing them starts at its
// end.
size_t paramsStart(std::string_view value) {
    size_t semicolon = value.find(';');
    return semicolon == std::string_view::npos ? value.size() : semicolon;
}

// Takes the type only when both halves are there: "Text/HTML; charset=x" gives text and html,
// while "text" or "/html" leaves text/plain.
ContentType parseContentType(const Header* header, MessageLimits& limits) {
    ContentType ct;
    if (!header) return ct;
    std::string_view value = header->value;
    size_t from = paramsStart(value);
    std::string full = lowerAscii(looseString(trimmed(value.substr(0, from))));
    std::vector<std::string> pieces;
    size_t slash = full.find('/');
    if (slash == std::string::npos) {
        pieces.push_back(full);
    } else {
        pieces.push_back(full.substr(0, slash));
        pieces.push_back(full.substr(slash + 1));
    }
    std::erase_if(pieces, [](const std::string& p) { return p.empty(); });
    for (auto& p : pieces)
        p = Utf8::trimWhitespace(p);
    if (pieces.size() == 2 && !pieces[0].empty() && !pieces[1].empty()) {
        ct.type = pieces[0];
        ct.subtype = pieces[1];
    }
    // Read even when the type was unusable, so a charset or name beside it still counts.
    ct.params = parseParams(value, from, limits);
    return ct;
}

// Takes the first word and ignores what surrounds it: "Base64; x" and " (base64" both give
// "base64". An absent or blank value counts as "7bit".
std::string transferEncoding(const Header* header) {
    if (!header) return "7bit";
    std::string value = lowerAscii(looseString(trimmed(header->value)));
    size_t begin = value.find_first_not_of("; (\t");
    if (begin == std::string::npos) return "7bit";
    size_t end = value.find_first_of("; (\t", begin);
    return value.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Half-open ranges into the buffer, each from the line after its delimiter; `closed` tells whether
// the closing delimiter was found.
struct Multipart {
    std::vector<std::pair<size_t, size_t>> parts;
    bool closed = false;
};

bool onlyBlanks(std::string_view s) {
    return s.find_first_not_of(" \t") == std::string_view::npos;
}

// Cuts the range at lines made of the delimiter. Text before the first delimiter and after the
// closing one belongs to no part. With delimiter "--b", the bytes "--b", CRLF, "hi", CRLF, "--b--"
// give the one range [5, 7), which is "hi".
Multipart splitMultipart(std::string_view buffer, size_t start, size_t end,
                         std::string_view delimiter) {
    Multipart result;
    std::optional<size_t> open;
    size_t lineStart = start;
    while (lineStart < end) {
        size_t lf = buffer.find('\n', lineStart);
        size_t lineEnd = (lf == std::string_view::npos || lf >= end) ? end : lf;
        size_t next = lineEnd < end ? lineEnd + 1 : end;
        std::string_view line = buffer.substr(lineStart, lineEnd - lineStart);
        if (!line.empty() && line.front() == '-' && line.starts_with(delimiter)) {
            std::string_view rest = line.substr(delimiter.size());
            if (rest.ends_with('\r')) rest.remove_suffix(1);
            bool closing = rest.starts_with("--") && onlyBlanks(rest.substr(2));
            // Only blanks may follow, so with delimiter "--a" a line "--ab" stays content. This
            // keeps an inner boundary that starts like the outer one from splitting the outer
            // part.
            if (closing || onlyBlanks(rest)) {
                if (open) {
                    size_t partEnd = lineStart;
                    // The line break before a delimiter belongs to the delimiter, so exactly one
                    // is taken off; further blank lines remain in the part.
                    if (partEnd > *open && buffer[partEnd - 1] == '\n') {
                        --partEnd;
                        if (partEnd > *open && buffer[partEnd - 1] == '\r') --partEnd;
                    }
                    result.parts.emplace_back(*open, partEnd);
                }
                if (closing) {
                    result.closed = true;
                    return result;
                }
                open = next;
            }
        }
        lineStart = next;
    }
    // Without a closing delimiter the last part runs to the end of the range, so a cut message
    // still yields what arrived.
    if (open && *open < end) result.parts.emplace_back(*open, end);
    return result;
}

// The first `limit` user-perceived characters of valid UTF-8 text.
std::string firstGraphemes(const std::string& text, int limit) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, decltype(&utext_close)> ut(
        utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status),
        &utext_close);
    // On an ICU failure the name is better long than lost, so the text comes back uncut.
    if (U_FAILURE(status)) return text;
    std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> it(
        ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status), &ubrk_close);
    if (U_FAILURE(status)) return text;
    ubrk_setUText(it.get(), ut.get(), &status);
    if (U_FAILURE(status)) return text;
    int32_t pos = ubrk_first(it.get());
    for (int n = 0; n < limit && pos != UBRK_DONE; ++n)
        pos = ubrk_next(it.get());
    if (pos == UBRK_DONE) return text;
    // ICU reports positions in UTF-8 text as byte offsets, so the position can cut the string
    // directly.
    return text.substr(0, static_cast<size_t>(pos));
}

// Names an attached message after its own subject: "Re: a/b" becomes "Re- a-b.eml", and no subject
// gives "message.eml". Its header fields count against the limits of the outer message.
std::string attachedMessageName(std::string_view buffer, size_t start, size_t end,
                                MessageLimits& limits) {
    HeaderBlock inner = parseHeaders(buffer, start, end, limits);
    const Header* subject = firstHeader(inner.list, "subject");
    std::string name = subject ? decodeHeader(subject->value) : std::string();
    for (char& c : name)
        if (c == '/' || c == ':') c = '-';
    return (name.empty() ? std::string("message") : firstGraphemes(name, 100)) + ".eml";
}

// The filename of the disposition wins over the name of the content type. If filename is present
// but blank there is no name at all; the other is not tried. No result lets walk treat a text part
// as body.
std::optional<std::string> nameCandidate(const std::map<std::string, std::string>& disposition,
                                         const ContentType& ct) {
    auto it = disposition.find("filename");
    const std::string* raw = nullptr;
    if (it != disposition.end()) {
        raw = &it->second;
    } else if (auto n = ct.params.find("name"); n != ct.params.end()) {
        raw = &n->second;
    }
    if (!raw) return std::nullopt;
    // Encoded words are decoded only where their "=?" mark occurs; other names are taken as they
    // are.
    std::string name = raw->find("=?") != std::string::npos ? decodeHeader(*raw) : *raw;
    name = Utf8::trimWhitespace(name);
    std::erase(name, '\0');
    if (name.empty()) return std::nullopt;
    return name;
}

// Picks its case by the same encoding names as decodeBody. Under another encoding the bytes count
// as they stand, since decodeBody copies them unchanged.
int64_t encodedSize(std::string_view buffer, size_t start, size_t end, std::string_view cte) {
    if (start >= end) return 0;
    if (cte == "base64") return base64Size(buffer, start, end);
    std::string unused;
    if (cte == "quoted-printable") return qpProcess(buffer, start, end, false, unused);
    return static_cast<int64_t>(end - start);
}

// CRLF and a lone CR each become one LF: "a", CRLF, "b", CR, "c" ends up as three lines, not four.
std::string normaliseLineBreaks(std::string text) {
    if (text.find('\r') == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

} // namespace

// An encoding other than the two handled here, "7bit" or an unknown one, gives the raw bytes, so
// such a part is still readable.
std::string decodeBody(std::string_view buffer, size_t lo, size_t hi, std::string_view cte) {
    if (lo >= hi) return {};
    if (cte == "base64") return base64Decode(buffer, lo, hi);
    if (cte == "quoted-printable") {
        std::string out;
        qpProcess(buffer, lo, hi, true, out);
        return out;
    }
    return std::string(buffer.substr(lo, hi - lo));
}

// Each call handles one part, whose headers are already parsed and whose body is [start, end). It
// ends in one of four ways: left out by a limit, split into children, added to the texts, or
// recorded as an attachment.
void walk(std::string_view buffer, const std::vector<Header>& headers, size_t start, size_t end,
          int depth, Collector& collector) {
    // Counts calls, refused ones too, so once the part limit is passed every later call is refused
    // as well.
    collector.parts += 1;
    if (collector.parts > kMaxWalkCalls || depth > kMaxDepth) {
        // Never silently: what is left out may hold attachments.
        collector.skipped += 1;
        collector.truncated = true;
        return;
    }
    ContentType ct = parseContentType(firstHeader(headers, "content-type"), collector.limits);
    std::string cte = transferEncoding(firstHeader(headers, "content-transfer-encoding"));
    std::string disposition;
    std::map<std::string, std::string> dispositionParams;
    if (const Header* h = firstHeader(headers, "content-disposition")) {
        std::string_view value = h->value;
        size_t from = paramsStart(value);
        disposition = lowerAscii(looseString(trimmed(value.substr(0, from))));
        dispositionParams = parseParams(value, from, collector.limits);
    }

    if (ct.type == "multipart") {
        auto boundary = ct.params.find("boundary");
        if (boundary != ct.params.end() && !boundary->second.empty()) {
            std::string delimiter = "--" + boundary->second;
            Multipart split;
            // An empty multipart keeps `closed` false, so it marks the message truncated just as a
            // missing closing delimiter does.
            if (start < end) split = splitMultipart(buffer, start, end, delimiter);
            for (auto [lo, hi] : split.parts) {
                // Empty pieces are passed over before the call, so they use up none of the part
                // limit.
                if (lo >= hi) continue;
                HeaderBlock part = parseHeaders(buffer, lo, hi, collector.limits);
                walk(buffer, part.list, part.bodyStart, hi, depth + 1, collector);
            }
            if (!split.closed) collector.truncated = true;
            return;
        }
    }

    // Reached by leaf parts and by a multipart without a usable boundary, which cannot be split
    // and is shown as text if nothing marks it as an attachment.
    std::optional<std::string> name = nameCandidate(dispositionParams, ct);
    bool bodyCandidate = ct.type == "multipart" ||
                         (ct.type == "text" && (ct.subtype == "plain" || ct.subtype == "html"));
    // A name is enough to make a text part an attachment: text/plain with name "notes.txt" is
    // listed, not shown, even if its disposition is "inline".
    if (bodyCandidate && disposition != "attachment" && !name) {
        std::string bytes = decodeBody(buffer, start, end, cte);
        auto charset = ct.params.find("charset");
        std::string text = decodeText(
            bytes, charset == ct.params.end() ? std::nullopt
                                              : std::optional<std::string_view>(charset->second));
        // Only plain text gets uniform line breaks; HTML is stored as decoded.
        if (ct.subtype == "html")
            collector.html.push_back(std::move(text));
        else
            collector.plain.push_back(normaliseLineBreaks(std::move(text)));
        return;
    }

    Attachment att;
    if (name)
        att.name = std::move(*name);
    else if (ct.type == "message")
        att.name = attachedMessageName(buffer, start, end, collector.limits);
    else
        att.name = "(fără nume)";
    att.mime = ct.type + "/" + ct.subtype;
    // Must come before the encoding is moved into the range below, since the size depends on it.
    att.size = encodedSize(buffer, start, end, cte);
    collector.atts.push_back(std::move(att));
    // Added together with the attachment, so the same index in `atts` and `ranges` means the same
    // part.
    collector.ranges.push_back(
        {static_cast<int64_t>(start), static_cast<int64_t>(end), std::move(cte)});
}

} // namespace MailParse
