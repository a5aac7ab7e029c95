/*
 * Decodes base64 and quoted-printable over the half-open range [from, to) of a buffer, or computes
 * the decoded size alone. Both decoders are lenient: base64 skips bytes outside its alphabet, and
 * quoted-printable keeps a malformed escape as text. base64Size repeats the rules of base64Decode
 * without building the output, so a change to one needs the same change in the other.
 */
#include "mail/TransferDecoding.h"
#include "mail/Ascii.h"

#include <array>

namespace MailParse {

namespace {

constexpr unsigned char kNotBase64 = 255;

const std::array<unsigned char, 256>& b64Table() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t;
        t.fill(kNotBase64);
        constexpr std::string_view alphabet =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (size_t i = 0; i < alphabet.size(); ++i)
            t[static_cast<unsigned char>(alphabet[i])] = static_cast<unsigned char>(i);
        return t;
    }();
    return table;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::string base64Decode(std::string_view buffer, size_t from, size_t to) {
    std::string out;
    if (from >= to) return out;
    out.reserve((to - from) / 4 * 3 + 3);
    const auto& table = b64Table();
    uint32_t acc = 0;
    int bits = 0;
    for (size_t i = from; i < to; ++i) {
        auto c = static_cast<unsigned char>(buffer[i]);
        unsigned char v = table[c];
        if (v != kNotBase64) {
            // At most 6 bits wait here and 6 more arrive, so 16 bits hold them all. "TWFu" reaches
            // 12, 10 and 8 bits at its second, third and fourth characters and gives one byte at
            // each.
            acc = ((acc << 6) | v) & 0xFFFF;
            bits += 6;
            if (bits >= 8) {
                out.push_back(static_cast<char>((acc >> (bits - 8)) & 0xFF));
                bits -= 8;
            }
        } else if (c == '=') {
            // Padding discards the leftover bits, so data after it starts on a fresh byte.
            bits = 0;
        }
    }
    return out;
}

int64_t base64Size(std::string_view buffer, size_t from, size_t to) {
    if (from >= to) return 0;
    const auto& table = b64Table();
    int64_t total = 0;
    int64_t run = 0;
    for (size_t i = from; i < to; ++i) {
        auto c = static_cast<unsigned char>(buffer[i]);
        if (table[c] != kNotBase64) {
            ++run;
        } else if (c == '=') {
            // Rounded down for each run, as the decoder drops leftovers at each "=": "TQ==TQ==" is
            // 1 + 1 = 2 bytes, while four characters taken together would give 3.
            total += 6 * run / 8;
            run = 0;
        }
    }
    return total + 6 * run / 8;
}

int64_t qpProcess(std::string_view buffer, size_t from, size_t to, bool emit, std::string& into) {
    if (emit && from < to && into.capacity() < to - from) into.reserve(to - from);
    int64_t count = 0;
    auto put = [&](std::string_view bytes) {
        count += static_cast<int64_t>(bytes.size());
        if (emit) into.append(bytes);
    };
    size_t i = from;
    while (i < to) {
        char c = buffer[i];
        if (isBlank(c)) {
            size_t j = i;
            while (j < to && isBlank(buffer[j]))
                ++j;
            if (j == to) break;
            // Blanks before a line break or at the end of the range are dropped; those inside a
            // line are kept.
            if (buffer[j] != '\r' && buffer[j] != '\n') put(buffer.substr(i, j - i));
            i = j;
        } else if (c == '=') {
            size_t j = i + 1;
            while (j < to && isBlank(buffer[j]))
                ++j;
            if (j == to) break;
            if (buffer[j] == '\n') {
                i = j + 1;
            } else if (buffer[j] == '\r') {
                // A soft line break, with blanks allowed after the "=", yields no output; CRLF, a
                // lone LF and a lone CR all count.
                i = (j + 1 < to && buffer[j + 1] == '\n') ? j + 2 : j + 1;
            } else if (i + 2 < to && Ascii::hexValue(buffer[i + 1]) >= 0 &&
                       Ascii::hexValue(buffer[i + 2]) >= 0) {
                // "=C3" gives 12 * 16 + 3 = 195.
                char byte = static_cast<char>(Ascii::hexValue(buffer[i + 1]) * 16 +
                                              Ascii::hexValue(buffer[i + 2]));
                put(std::string_view(&byte, 1));
                i += 3;
            } else {
                // Only the "=" is consumed, so "=ZZ" comes out unchanged.
                put("=");
                ++i;
            }
        } else {
            size_t j = i + 1;
            while (j < to && buffer[j] != '=' && !isBlank(buffer[j]))
                ++j;
            put(buffer.substr(i, j - i));
            i = j;
        }
    }
    return count;
}

} // namespace MailParse
