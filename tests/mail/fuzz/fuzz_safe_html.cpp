// Safe HTML and HTML to text: valid UTF-8 out, the policy always present with the UTF-8
// declaration after it, no control byte a browser could take for an encoding switch, no tag of
// the output that opens an active element, carries an event handler, declares a charset or links
// outside the document, and no "<" inside a style element.
#include "mail/MailParse.h"
#include "mail/Utf8.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z');
}

struct Attr {
    std::string_view name;
    std::string_view value;
};

// The attributes of a rebuilt tag: each name follows a blank outside the quoted values.
std::vector<Attr> attributes(std::string_view tag) {
    std::vector<Attr> out;
    bool quoted = false;
    for (size_t k = 0; k < tag.size(); ++k) {
        if (tag[k] == '"') {
            quoted = !quoted;
            if (quoted && !out.empty()) {
                size_t close = tag.find('"', k + 1);
                if (close == std::string_view::npos) std::abort();
                out.back().value = tag.substr(k + 1, close - k - 1);
            }
        } else if (!quoted && tag[k] == ' ') {
            size_t end = tag.find_first_of("= ", k + 1);
            if (end == std::string_view::npos) end = tag.size();
            out.push_back({tag.substr(k + 1, end - k - 1), {}});
        }
    }
    return out;
}

void checkMeta(std::string_view tag) {
    static const std::string policy = lowered(MailParse::cspMeta);
    static const std::string declaration = lowered(MailParse::charsetMeta);
    const std::string whole = "<" + std::string(tag) + ">";
    if (whole == policy || whole == declaration) return;
    for (const Attr& a : attributes(tag))
        if (a.name == "charset" || a.name == "http-equiv" ||
            (a.name == "content" && a.value.find("charset") != std::string_view::npos))
            std::abort();
}

// Walks the output's tags; values are quoted and hold no "<" or ">", so a tag ends at ">".
void checkTags(const std::string& low) {
    static constexpr std::array<std::string_view, 12> banned{
        "script", "iframe", "object", "applet",   "embed", "form",
        "base",   "link",   "frame",  "frameset", "svg",   "math"};
    size_t i = 0;
    while ((i = low.find('<', i)) != std::string::npos) {
        if (i + 1 >= low.size() || !isLetter(low[i + 1])) {
            ++i;
            continue;
        }
        size_t end = low.find('>', i);
        if (end == std::string::npos) std::abort();
        std::string_view tag(low.data() + i + 1, end - i - 1);
        std::string_view name = tag.substr(0, tag.find_first_of(" >"));
        for (auto b : banned)
            if (name == b) std::abort();
        for (const Attr& a : attributes(tag)) {
            if (a.name.starts_with("on")) std::abort();
            // Only a link into the document keeps its target.
            if (a.name == "href") {
                const size_t first = a.value.find_first_not_of("\t\n\f\r ");
                if (first == std::string_view::npos || a.value[first] != '#') std::abort();
            }
        }
        if (name == "meta") checkMeta(tag);
        i = end + 1;
        if (name == "style") {
            // The first "<" of style text ends it, as its end tag, or the text runs to the end.
            size_t next = low.find('<', i);
            if (next != std::string::npos && low.compare(next, 8, "</style>") != 0) std::abort();
        }
    }
}

void checkBytes(const std::string& safe) {
    for (unsigned char c : safe)
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\f' && c != '\r') || c == 0x7F)
            std::abort();
    size_t policy = safe.find(MailParse::cspMeta);
    if (policy == std::string::npos) std::abort();
    size_t declaration = policy + MailParse::cspMeta.size();
    if (safe.compare(declaration, MailParse::charsetMeta.size(), MailParse::charsetMeta) != 0 ||
        declaration + MailParse::charsetMeta.size() > 1024)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view html(reinterpret_cast<const char*>(data), size);
    std::string safe = MailParse::safeHTML(html);
    if (!MailParse::Utf8::isValid(safe)) std::abort();
    checkBytes(safe);
    checkTags(lowered(safe));
    if (!MailParse::Utf8::isValid(MailParse::htmlToText(html))) std::abort();
    return 0;
}
