// Safe HTML and HTML to text: valid UTF-8 out, the policy always present, and no tag of the
// output opens an active element or carries an event handler.
#include "mail/MailParse.h"
#include "mail/Utf8.h"

#include <array>
#include <cstdint>
#include <cstdlib>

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
        for (size_t at = tag.find(" on"); at != std::string_view::npos;
             at = tag.find(" on", at + 1)) {
            // Outside a quoted value, " on" starts an attribute name.
            size_t quotes = 0;
            for (size_t k = 0; k < at; ++k)
                quotes += tag[k] == '"';
            if (quotes % 2 == 0) std::abort();
        }
        i = end + 1;
        if (name == "style") {
            size_t close = low.find("</style", i);
            i = close == std::string::npos ? low.size() : close;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view html(reinterpret_cast<const char*>(data), size);
    std::string safe = MailParse::safeHTML(html);
    if (!MailParse::Utf8::isValid(safe) || safe.find(MailParse::cspMeta) == std::string::npos)
        std::abort();
    checkTags(lowered(safe));
    if (!MailParse::Utf8::isValid(MailParse::htmlToText(html))) std::abort();
    return 0;
}
