/*
 * Reads the text of a Date header by trying a fixed list of ICU patterns in order and taking the
 * first that consumes the whole text. The text is trimmed, cut at its first parenthesis and
 * trimmed again before any pattern sees it. Since 0 is the answer for unreadable text, a date that
 * falls exactly on the epoch looks the same.
 */
#include "mail/IndexDate.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>
#include <vector>

namespace MailIndex {
namespace {

const char* const patterns[] = {
    "EEE, d MMM yyyy HH:mm:ss Z", "d MMM yyyy HH:mm:ss Z",        "EEE, d MMM yyyy HH:mm Z",
    "d MMM yyyy HH:mm Z",         "EEE, d MMM yyyy HH:mm:ss zzz", "d MMM yyyy HH:mm:ss zzz",
    "EEE, d MMM yy HH:mm:ss Z",   "EEE d MMM yyyy HH:mm:ss Z",    "yyyy-MM-dd HH:mm:ss Z",
    "yyyy-MM-dd'T'HH:mm:ssZZZZZ",
};

using Formatters = std::vector<std::unique_ptr<icu::SimpleDateFormat>>;

// A formatter is not safe to share between threads, so each thread makes its own once.
const Formatters& formatters() {
    thread_local const Formatters made = [] {
        Formatters out;
        const icu::Locale posix("en_US_POSIX");
        for (const char* pattern : patterns) {
            UErrorCode status = U_ZERO_ERROR;
            auto f =
                std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(pattern), posix, status);
            // A pattern that ICU refuses is skipped, so the list may be shorter but never holds a
            // broken formatter.
            if (U_FAILURE(status)) continue;
            // Strict, as a date formatter is by default: no guessing at loose numbers.
            f->setLenient(false);
            out.push_back(std::move(f));
        }
        return out;
    }();
    return made;
}

bool isLineBreak(UChar32 c) {
    return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 ||
           c == 0x2029;
}

icu::UnicodeString trimmed(const icu::UnicodeString& text, bool lineBreaksToo) {
    const auto strip = [&](UChar32 c) {
        return u_isUWhiteSpace(c) && (lineBreaksToo || !isLineBreak(c));
    };
    // The offsets count UTF-16 units, but each move covers a whole code point, so a surrogate pair
    // is never split.
    int32_t begin = 0;
    int32_t end = text.length();
    while (begin < end && strip(text.char32At(begin)))
        begin = text.moveIndex32(begin, 1);
    while (end > begin) {
        const int32_t prev = text.moveIndex32(end, -1);
        if (!strip(text.char32At(prev))) break;
        end = prev;
    }
    return icu::UnicodeString(text, begin, end - begin);
}

} // namespace

double parseDate(std::string_view text) {
    icu::UnicodeString value =
        trimmed(icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size())), true);
    if (value.isEmpty()) return 0;
    // "1 Jan 2024 10:00:00 +0100 (CET)" is cut after "+0100 "; the blank left there must go too,
    // or the full-length test below would fail.
    if (const int32_t paren = value.indexOf(u'('); paren >= 0)
        value = trimmed(icu::UnicodeString(value, 0, paren), false);
    for (const auto& f : formatters()) {
        icu::ParsePosition pos(0);
        // ICU gives milliseconds, so 3600000 is returned as 3600 seconds.
        const UDate when = f->parse(value, pos);
        // The whole text must be read, as a formatter reading a date from a string demands.
        if (pos.getErrorIndex() < 0 && pos.getIndex() == value.length()) return when / 1000.0;
    }
    return 0;
}

} // namespace MailIndex
