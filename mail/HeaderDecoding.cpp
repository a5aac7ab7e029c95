/*
 * Decodes a header value that may contain encoded words (RFC 2047) into trimmed UTF-8. One pass
 * over the bytes tries to read a word at each "=?" and collects the rest as raw text. Neighbouring
 * words in the same character set have their bytes joined before conversion, because a character
 * may be split between them. A word therefore stays pending until visible text, a word in another
 * set or the end of the value shows that its run is over.
 */
#include "mail/Ascii.h"
#include "mail/HeaderText.h"
#include "mail/MailParse.h"
#include "mail/Utf8.h"

#include <optional>

namespace MailParse {

namespace {

// True for an empty string as well, so words that touch count as neighbours.
bool allBelow21(std::string_view bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x21) return false;
    return true;
}

std::string decodeQ(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '_') {
            out.push_back(' ');
        } else if (c == '=' && i + 2 < text.size() && Ascii::hexValue(text[i + 1]) >= 0 &&
                   Ascii::hexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(Ascii::hexValue(text[i + 1]) * 16 +
                                            Ascii::hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// The bytes have had their base64 or Q form removed but are still in `charset`; they become text
// only when the run is flushed.
struct EncodedWord {
    std::string charset;
    std::string bytes;
    size_t end = 0; // position after "?="
};

// Finds the next occurrence of something at or after a position that only grows, remembering
// it: a value with many "=?" and no "?=" would otherwise be searched to its end once per "=?".
template <typename Search> class ForwardFind {
public:
    explicit ForwardFind(Search search) : search_(search) {}
    size_t operator()(std::string_view s, size_t from) {
        // Between from_ and found_ there is no other hit, so the answer holds for positions in
        // that span. npos is the largest size_t, so "not found" also covers later positions. The
        // string is not compared: one finder must serve one string only.
        if (!known_ || from < from_ || from > found_) {
            found_ = search_(s, from);
            from_ = from;
            known_ = true;
        }
        return found_;
    }

private:
    Search search_;
    bool known_ = false;
    size_t from_ = 0;
    size_t found_ = 0;
};

auto findQuestion = [](std::string_view s, size_t from) { return s.find('?', from); };
auto findClose = [](std::string_view s, size_t from) { return s.find("?=", from); };
auto findControl = [](std::string_view s, size_t from) {
    for (size_t i = from; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) < 0x21) return i;
    return std::string_view::npos;
};

class WordReader {
public:
    explicit WordReader(std::string_view bytes) : bytes_(bytes) {}

    // The encoded word starting at the "=?" at bytes[at].
    std::optional<EncodedWord> read(size_t at) {
        size_t csStart = at + 2;
        size_t csEnd = question_(bytes_, csStart);
        if (csEnd == std::string_view::npos || csEnd == csStart) return std::nullopt;
        // A blank or control byte before the "?" means this is ordinary text. With none found the
        // result is npos, which is not below csEnd.
        if (charsetControl_(bytes_, csStart) < csEnd) return std::nullopt;
        if (csEnd + 2 >= bytes_.size()) return std::nullopt;
        char enc = bytes_[csEnd + 1];
        if ((enc != 'b' && enc != 'B' && enc != 'q' && enc != 'Q') || bytes_[csEnd + 2] != '?')
            return std::nullopt;
        size_t textStart = csEnd + 3;
        // The search starts after the third "?", so in "=?utf-8?Q?=41?=" that mark and the "="
        // behind it are not mistaken for the end.
        size_t textEnd = close_(bytes_, textStart);
        if (textEnd == std::string_view::npos) return std::nullopt;
        if (textControl_(bytes_, textStart) < textEnd) return std::nullopt;
        auto text = bytes_.substr(textStart, textEnd - textStart);
        EncodedWord word;
        word.charset = lowerAscii(Utf8::repair(bytes_.substr(csStart, csEnd - csStart)).text);
        // A language may follow the set's name, as in "utf-8*en"; only "utf-8" is kept.
        if (auto star = word.charset.find('*'); star != std::string::npos)
            word.charset.resize(star);
        word.bytes =
            (enc == 'b' || enc == 'B') ? base64Decode(text, 0, text.size()) : decodeQ(text);
        word.end = textEnd + 2;
        return word;
    }

private:
    // Only a view, so the header bytes must outlive the reader.
    std::string_view bytes_;
    ForwardFind<decltype(findQuestion)> question_{findQuestion};
    ForwardFind<decltype(findClose)> close_{findClose};
    // Separate finders, so the positions each one is asked about only grow.
    ForwardFind<decltype(findControl)> charsetControl_{findControl};
    ForwardFind<decltype(findControl)> textControl_{findControl};
};

} // namespace

std::string decodeHeader(std::string_view bytes) {
    if (bytes.size() < 2 || bytes.find("=?") == std::string_view::npos)
        return looseString(trimmed(bytes));
    std::string output;
    std::string raw;
    std::string pending;
    std::string pendingCharset;
    bool afterWord = false;
    // Does not empty `pending`: after a flush the callers either overwrite it or clear afterWord,
    // and without one of these the text would be written twice.
    auto flushPending = [&] { output += decodeText(pending, pendingCharset); };
    WordReader reader(bytes);
    size_t i = 0;
    while (i < bytes.size()) {
        if (bytes[i] == '=' && i + 1 < bytes.size() && bytes[i + 1] == '?') {
            if (auto word = reader.read(i)) {
                // Blanks between two encoded words are not part of the text and vanish when raw is
                // cleared. "=?utf-8?Q?=C3?= =?utf-8?Q?=A9?=" joins to C3 A9, one "é"; decoded
                // apart, both halves would be broken.
                if (afterWord && allBelow21(raw)) {
                    if (word->charset == pendingCharset) {
                        pending += word->bytes;
                    } else {
                        // Bytes of different sets cannot be converted together, so the earlier run
                        // is written out first.
                        flushPending();
                        pending = std::move(word->bytes);
                        pendingCharset = std::move(word->charset);
                    }
                } else {
                    if (afterWord) flushPending();
                    if (!raw.empty()) output += looseString(raw);
                    pending = std::move(word->bytes);
                    pendingCharset = std::move(word->charset);
                }
                raw.clear();
                afterWord = true;
                i = word->end;
                continue;
            }
        }
        auto c = static_cast<unsigned char>(bytes[i]);
        // The first visible byte ends the run. Blanks already in raw stay there, so the space
        // between a word and plain text survives. A "=?" that is no valid word also arrives here
        // and is taken as text, one byte at a time.
        if (c >= 0x21 && afterWord) {
            flushPending();
            afterWord = false;
        }
        raw.push_back(bytes[i]);
        ++i;
    }
    // The pending word precedes whatever raw holds by now, so it is written first.
    if (afterWord) flushPending();
    if (!raw.empty()) output += looseString(raw);
    return Utf8::trimWhitespace(output);
}

} // namespace MailParse
