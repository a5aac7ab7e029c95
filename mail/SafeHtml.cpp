#include "mail/Ascii.h"
#include "mail/Entities.h"
#include "mail/HeaderText.h"
#include "mail/MailParse.h"
#include "mail/RawText.h"
#include "mail/Utf8.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace MailParse {

namespace {

// svg and math would switch the browser to foreign content, where style and title text is
// markup again; older parsers build a form from isindex. Their tags go, their content stays.
constexpr std::array<std::string_view, 9> kTagRemoved{"embed", "form", "link", "base",   "frame",
                                                      "param", "svg",  "math", "isindex"};
constexpr std::array<std::string_view, 7> kAddressAttributes{
    "href", "src", "xlink:href", "action", "data", "poster", "background"};
constexpr std::array<std::string_view, 3> kActiveSchemes{"javascript:", "vbscript:", "livescript:"};

template <size_t N> bool contains(const std::array<std::string_view, N>& list, std::string_view s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

using Ascii::isDigit;
using Ascii::isLetter;
bool isTagNameChar(char c) {
    return isLetter(c) || isDigit(c) || c == ':' || c == '-';
}
bool isSpaceOrControl(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}
// HTML white space: the only characters a parser skips before the head.
bool isHtmlSpace(char c) {
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

// Control bytes a document may keep: the rest (ESC of an ISO-2022 switch among them) never
// reaches the output.
bool isDroppedControl(char c) {
    auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && !isHtmlSpace(c)) || b == 0x7F;
}

// The input without the dropped controls, so every rule below sees the bytes a browser will.
std::string_view withoutControls(std::string_view html, std::string& storage) {
    if (std::none_of(html.begin(), html.end(), isDroppedControl)) return html;
    storage.reserve(html.size());
    std::remove_copy_if(html.begin(), html.end(), std::back_inserter(storage), isDroppedControl);
    return storage;
}

std::string lower(std::string_view s) {
    return lowerAscii(s);
}

bool startsWithNoCase(std::string_view s, size_t at, std::string_view prefix) {
    if (s.size() - std::min(at, s.size()) < prefix.size()) return false;
    for (size_t k = 0; k < prefix.size(); ++k)
        if (Ascii::toLower(s[at + k]) != prefix[k]) return false;
    return true;
}

// Strips bytes up to 0x20 and 0x7F and lower-cases ASCII letters.
std::string squeezed(std::string_view decoded) {
    std::string out;
    out.reserve(decoded.size());
    for (char c : decoded) {
        auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7F) continue;
        out.push_back(Ascii::toLower(c));
    }
    return out;
}

// What a browser may also read as a character: numeric references without ";" and the HTML5
// names that spell the punctuation and blanks of a scheme.
std::string browserDecoded(std::string_view value) {
    static constexpr std::array<std::pair<std::string_view, char>, 10> kHtml5Names{{
        {"colon", ':'},
        {"tab", '\t'},
        {"newline", '\n'},
        {"sol", '/'},
        {"lpar", '('},
        {"rpar", ')'},
        {"period", '.'},
        {"excl", '!'},
        {"quest", '?'},
        {"num", '#'},
    }};
    std::string out;
    size_t i = 0;
    while (i < value.size()) {
        if (value[i] != '&') {
            out.push_back(value[i++]);
            continue;
        }
        size_t j = i + 1;
        if (j < value.size() && value[j] == '#') {
            bool hex = j + 1 < value.size() && (value[j + 1] == 'x' || value[j + 1] == 'X');
            size_t k = j + (hex ? 2 : 1);
            uint64_t v = 0;
            size_t digits = 0;
            while (k < value.size() && (hex ? Ascii::hexValue(value[k]) >= 0 : isDigit(value[k]))) {
                int d = Ascii::hexValue(value[k]);
                v = std::min<uint64_t>(v * (hex ? 16 : 10) + static_cast<uint64_t>(d), 0x110000);
                ++k;
                ++digits;
            }
            if (digits > 0) {
                Utf8::appendCodePoint(out, v > 0x10FFFF ? 0xFFFD : static_cast<char32_t>(v));
                i = k < value.size() && value[k] == ';' ? k + 1 : k;
                continue;
            }
        } else {
            size_t k = j;
            while (k < value.size() && isLetter(value[k]))
                ++k;
            std::string name = lower(value.substr(j, k - j));
            auto it = std::find_if(kHtml5Names.begin(), kHtml5Names.end(),
                                   [&](const auto& n) { return n.first == name; });
            if (it != kHtml5Names.end()) {
                out.push_back(it->second);
                i = k < value.size() && value[k] == ';' ? k + 1 : k;
                continue;
            }
        }
        out.push_back('&');
        ++i;
    }
    return decodeEntities(out);
}

bool hasActiveScheme(std::string_view normalised) {
    for (auto scheme : kActiveSchemes)
        if (normalised.starts_with(scheme)) return true;
    return false;
}

bool attributeAllowed(std::string_view name, const std::string_view* value) {
    if (name.empty() || !(isLetter(name[0]) || name[0] == '_' || name[0] == ':')) return false;
    for (char c : name)
        if (!(isLetter(c) || isDigit(c) || c == '-' || c == '.' || c == ':' || c == '_'))
            return false;
    std::string lname = lower(name);
    if (lname.starts_with("on") || lname == "srcdoc" || lname == "formaction" || lname == "ping")
        return false;
    if (!value) return true;
    std::string normal = squeezed(decodeEntities(*value));
    std::string browser = squeezed(browserDecoded(*value));
    if (hasActiveScheme(normal) || hasActiveScheme(browser)) return false;
    if (contains(kAddressAttributes, lname)) {
        // A reference left undecoded before the scheme's colon may still spell a scheme.
        if (normal.substr(0, normal.find(':')).find('&') != std::string::npos) return false;
        for (const auto& v : {normal, browser}) {
            if (v.starts_with("data:text/html") || v.starts_with("data:application/")) return false;
            if (v.starts_with("data:image/svg") && lname != "src") return false;
        }
    }
    if (lname == "style") {
        for (const auto& v : {normal, browser})
            if (v.find("expression(") != std::string::npos ||
                v.find("javascript:") != std::string::npos)
                return false;
    }
    return true;
}

void appendAttributeValue(std::string& out, std::string_view value) {
    for (char c : value) {
        if (c == '"')
            out += "&quot;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out.push_back(c);
    }
}

// Style text copied into the output holds no "<" at all, so it can never end its element or
// one around it, whatever removing the comment markers brought together. CSS ignores the
// markers, and reads the escape "\3c " as "<" inside its strings.
void appendStyleText(std::string& out, std::string_view css) {
    std::string text;
    text.reserve(css.size());
    size_t i = 0;
    while (i < css.size()) {
        if (css.compare(i, 4, "<!--") == 0)
            i += 4;
        else if (css.compare(i, 3, "-->") == 0)
            i += 3;
        else
            text.push_back(css[i++]);
    }
    for (char c : text) {
        if (c == '<')
            out += "\\3c ";
        else
            out.push_back(c);
    }
}

struct Pass {
    std::string_view in;
    std::string out;
    size_t insertAt = 0;
    bool start = true;
    bool inserted = false;
};

struct Attribute {
    std::string_view name;
    std::string_view value;
    bool hasValue = false;
};

// A browser looks for a charset declaration in the first 1024 bytes only: the policy and the
// UTF-8 declaration after it are placed before this many bytes of output.
constexpr size_t kHeadWindow = 512;

// A meta that sets a header or declares a character set. Only the output's own policy and UTF-8
// declaration may do either.
bool isRemovedMeta(const std::vector<Attribute>& attrs) {
    for (const auto& a : attrs) {
        const std::string name = lower(a.name);
        if (name == "http-equiv" || name == "charset") return true;
        if (name == "content" && a.hasValue &&
            (lower(a.value).find("charset") != std::string::npos ||
             squeezed(browserDecoded(a.value)).find("charset") != std::string::npos))
            return true;
    }
    return false;
}

// Reads the attributes of a tag from `i`; returns the position after its ">", or npos when the
// input ends first.
size_t readAttributes(std::string_view s, size_t i, std::vector<Attribute>& attrs) {
    const size_t n = s.size();
    for (;;) {
        while (i < n && (isSpaceOrControl(s[i]) || s[i] == '/'))
            ++i;
        if (i >= n) return std::string_view::npos;
        if (s[i] == '>') return i + 1;
        size_t nameStart = i;
        while (i < n && !isSpaceOrControl(s[i]) && s[i] != '/' && s[i] != '=' && s[i] != '>')
            ++i;
        Attribute attr{s.substr(nameStart, i - nameStart), {}, false};
        while (i < n && isSpaceOrControl(s[i]))
            ++i;
        if (i < n && s[i] == '=') {
            ++i;
            while (i < n && isSpaceOrControl(s[i]))
                ++i;
            if (i >= n) return std::string_view::npos;
            attr.hasValue = true;
            if (s[i] == '"' || s[i] == '\'') {
                size_t close = s.find(s[i], i + 1);
                if (close == std::string_view::npos) {
                    size_t gt = s.find('>', i + 1);
                    if (gt == std::string_view::npos) return std::string_view::npos;
                    attr.value = s.substr(i + 1, gt - i - 1);
                    if (!attr.name.empty()) attrs.push_back(attr);
                    return gt + 1;
                }
                attr.value = s.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                size_t start = i;
                while (i < n && !isSpaceOrControl(s[i]) && s[i] != '>')
                    ++i;
                attr.value = s.substr(start, i - start);
            }
        }
        if (!attr.name.empty()) attrs.push_back(attr);
    }
}

// A link into the message itself ("#section"), which never leaves the document.
bool isFragment(std::string_view value) {
    const size_t first = value.find_first_not_of("\t\n\f\r ");
    return first != std::string_view::npos && value[first] == '#';
}

void writeOpeningTag(Pass& p, std::string_view name, const std::vector<Attribute>& attrs) {
    p.out += '<';
    p.out += name;
    for (const auto& a : attrs) {
        if (!attributeAllowed(a.name, a.hasValue ? &a.value : nullptr)) continue;
        p.out += ' ';
        p.out += a.name;
        // Links open nothing here, and a browser engine connects to a link's host on a press or
        // a hover, before any navigation could be refused and whatever the policy says: every
        // link target but one inside the document becomes "#", which reaches no host.
        if (lower(a.name) == "href" && !(a.hasValue && isFragment(a.value))) {
            p.out += "=\"#\"";
            continue;
        }
        if (!a.hasValue) continue;
        p.out += "=\"";
        appendAttributeValue(p.out, a.value);
        p.out += '"';
    }
    p.out += '>';
}

// Handles "<" at i that does not start a tag; returns the next position, or npos to stop.
size_t nonTag(Pass& p, size_t i, bool closing) {
    std::string_view s = p.in;
    if (!closing && i + 1 < s.size() && s[i + 1] == '!') {
        size_t gt = s.find('>', i);
        size_t next = gt == std::string_view::npos ? s.size() : gt + 1;
        if (startsWithNoCase(s, i, "<!doctype") && p.start && p.out.empty()) {
            p.out += "<!DOCTYPE html>";
            p.insertAt = p.out.size();
        }
        return next;
    }
    if (closing || (i + 1 < s.size() && s[i + 1] == '?')) {
        size_t gt = s.find('>', i);
        return gt == std::string_view::npos ? s.size() : gt + 1;
    }
    p.out += "&lt;";
    p.start = false;
    return i + 1;
}

// Handles the tag whose "<" is at i; returns the next position, or npos to stop.
size_t tag(Pass& p, size_t i, bool closing) {
    std::string_view s = p.in;
    size_t nameStart = i + (closing ? 2 : 1);
    size_t nameEnd = nameStart;
    while (nameEnd < s.size() && isTagNameChar(s[nameEnd]))
        ++nameEnd;
    std::string_view name = s.substr(nameStart, nameEnd - nameStart);
    std::string lname = lower(name);
    std::vector<Attribute> attrs;
    size_t next = readAttributes(s, nameEnd, attrs);
    if (next == std::string_view::npos) return next;
    if (contains(removedWithContent, lname)) return closing ? next : skipRaw(s, next, lname);
    if (contains(kTagRemoved, lname)) return next;
    if (!closing && lname == "meta" && isRemovedMeta(attrs)) return next;
    if (closing) {
        p.out += "</";
        p.out += name;
        p.out += '>';
        // Any end tag, "</html>" and "</head>" included, takes a parser past the head.
        p.start = false;
        return next;
    }
    writeOpeningTag(p, name, attrs);
    if (lname == "style") {
        size_t close = rawTextEnd(s, next, "style");
        appendStyleText(p.out, s.substr(next, close - next));
        p.start = false;
        return close;
    }
    if (lname == "head") {
        // A head too far in goes on as content; the policy then goes to the insertion point.
        if (p.start && !p.inserted && p.out.size() > kHeadWindow) {
            p.start = false;
        } else if (p.start && !p.inserted) {
            p.out += cspMeta;
            p.out += charsetMeta;
            p.inserted = true;
        }
    } else if (lname == "html") {
        if (p.start && p.out.size() <= kHeadWindow)
            p.insertAt = p.out.size();
        else
            p.start = false;
    } else {
        p.start = false;
    }
    return next;
}

} // namespace

std::string safeHTML(std::string_view input) {
    std::string kept;
    std::string_view html = withoutControls(input, kept);
    // Repaired first, so the head window counts the bytes that are written: each invalid byte
    // grows into a three-byte replacement character.
    std::string repaired;
    if (!Utf8::isValid(html)) {
        repaired = Utf8::repair(html).text;
        html = repaired;
    }
    Pass p;
    p.in = html;
    p.out.reserve(html.size() + 256);
    const size_t n = html.size();
    size_t i = 0;
    while (i < n) {
        if (html[i] != '<') {
            size_t end = html.find('<', i);
            if (end == std::string_view::npos) end = n;
            std::string_view run = html.substr(i, end - i);
            p.out += run;
            if (std::any_of(run.begin(), run.end(), [](char c) { return !isHtmlSpace(c); }))
                p.start = false;
            i = end;
            continue;
        }
        if (html.compare(i, 4, "<!--") == 0) {
            size_t close = html.find("-->", i + 4);
            if (close == std::string_view::npos) break;
            i = close + 3;
            continue;
        }
        if (i + 1 == n) {
            p.out += "&lt;";
            break;
        }
        bool closing = html[i + 1] == '/';
        if (closing && i + 2 == n) {
            p.out += "&lt;";
            i += 1;
            continue;
        }
        size_t nameAt = i + (closing ? 2 : 1);
        i = isLetter(html[nameAt]) ? tag(p, i, closing) : nonTag(p, i, closing);
        if (i == std::string_view::npos) break;
    }
    if (!p.inserted) {
        const std::string head =
            "<head>" + std::string(cspMeta) + std::string(charsetMeta) + "</head>";
        p.out.insert(std::min(p.insertAt, p.out.size()), head);
    }
    if (Utf8::isValid(p.out)) return std::move(p.out);
    return Utf8::repair(p.out).text;
}

} // namespace MailParse
