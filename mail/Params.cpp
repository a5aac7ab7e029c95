/*
 * Turns the parameter list of a header value into a map from lower-case name to decoded text.
 * parseParams has tokenise split the bytes into raw name and value pairs, then sorts them by name:
 * one without "*" is stored at once, the others are collected as segments under their base name.
 * Joining waits until the whole list is read, because segments may arrive in any order. The
 * caller's limits are counted down along the way, so several calls can share one allowance.
 */
#include "mail/Params.h"
#include "mail/Ascii.h"

#include "mail/HeaderText.h"
#include "mail/MailParse.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace MailParse {

namespace {

struct Pair {
    std::string name;
    std::string value;
};

struct Segment {
    int64_t idx = 0;
    bool enc = false;
    std::string val;
};

// The cast matters where char is signed: without it bytes from 0x80 up would be negative and count
// as blanks.
bool isBelow21(char c) {
    return static_cast<unsigned char>(c) < 0x21;
}

std::vector<Pair> tokenise(std::string_view bytes, size_t from, MessageLimits& limits) {
    std::vector<Pair> pairs;
    size_t i = from;
    const size_t n = bytes.size();
    while (i < n) {
        // Checked before each parameter, so a list that ends exactly at the limit, or has only
        // separators left, does not set `reached`.
        if (limits.params <= 0) {
            // Only bytes that may still name a parameter make the list longer than it may be.
            if (bytes.find_first_not_of("; \t\r\n", i) != std::string_view::npos)
                limits.reached = true;
            break;
        }
        while (i < n && (bytes[i] == ';' || isBelow21(bytes[i])))
            ++i;
        if (i >= n) break;
        size_t nameStart = i;
        while (i < n && bytes[i] != ';' && bytes[i] != '=')
            ++i;
        std::string name = lowerAscii(looseString(trimmed(bytes.substr(nameStart, i - nameStart))));
        if (i >= n) break;
        // A piece without "=" is no parameter: it is dropped and costs nothing from the limit.
        if (bytes[i] == ';') continue;
        ++i; // "="
        while (i < n && isBelow21(bytes[i]))
            ++i;
        std::string value;
        if (i < n && bytes[i] == '"') {
            ++i;
            while (i < n && bytes[i] != '"') {
                // A backslash escapes only another backslash or a quote; before any other byte it
                // is kept, so "C:\dir" stays whole.
                if (bytes[i] == '\\' && i + 1 < n &&
                    (bytes[i + 1] == '\\' || bytes[i + 1] == '"')) {
                    value.push_back(bytes[i + 1]);
                    i += 2;
                } else {
                    value.push_back(bytes[i++]);
                }
            }
            if (i < n) ++i; // closing quote
        } else {
            size_t start = i;
            while (i < n && bytes[i] != ';')
                ++i;
            value = std::string(trimmed(bytes.substr(start, i - start)));
        }
        if (!name.empty()) {
            --limits.params;
            pairs.push_back({std::move(name), std::move(value)});
        }
    }
    return pairs;
}

// A section number of 0 to 999, or -1.
int64_t sectionNumber(std::string_view digits) {
    if (digits.empty()) return -1;
    int64_t v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
        // Tested after each digit, so a long run of digits cannot overflow v.
        if (v > 999) return -1;
    }
    return v;
}

std::string percentDecode(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Both hex digits must be present; otherwise the "%" is copied as text, so "%4" and "%zz"
        // stay unchanged.
        if (bytes[i] == '%' && i + 2 < bytes.size() && Ascii::hexValue(bytes[i + 1]) >= 0 &&
            Ascii::hexValue(bytes[i + 2]) >= 0) {
            out.push_back(static_cast<char>(Ascii::hexValue(bytes[i + 1]) * 16 +
                                            Ascii::hexValue(bytes[i + 2])));
            i += 2;
        } else {
            out.push_back(bytes[i]);
        }
    }
    return out;
}

std::string joinSegments(std::vector<Segment>& segments) {
    // Stable, so segments with the same number keep their order of arrival.
    std::stable_sort(segments.begin(), segments.end(),
                     [](const Segment& a, const Segment& b) { return a.idx < b.idx; });
    std::string charset = "utf-8";
    std::string bytes;
    for (size_t k = 0; k < segments.size(); ++k) {
        const Segment& s = segments[k];
        if (!s.enc) {
            bytes += s.val;
            continue;
        }
        std::string_view value = s.val;
        // Only the first segment in order may carry the charset and language prefix:
        // "utf-8''a%20b" gives charset utf-8 and the value "a%20b". With fewer than two
        // apostrophes the value is kept whole and utf-8 stands.
        if (k == 0) {
            size_t q1 = value.find('\'');
            size_t q2 = q1 == std::string_view::npos ? q1 : value.find('\'', q1 + 1);
            if (q2 != std::string_view::npos) {
                std::string name = lowerAscii(looseString(value.substr(0, q1)));
                if (!name.empty()) charset = std::move(name);
                value = value.substr(q2 + 1);
            }
        }
        bytes += percentDecode(value);
    }
    // Decoded once after joining, since a character may be split between segments, as in "%C3"
    // followed by "%A9".
    return decodeText(bytes, charset);
}

} // namespace

std::map<std::string, std::string> parseParams(std::string_view bytes, size_t from) {
    MessageLimits limits;
    return parseParams(bytes, from, limits);
}

std::map<std::string, std::string> parseParams(std::string_view bytes, size_t from,
                                               MessageLimits& limits) {
    std::map<std::string, std::string> result;
    std::map<std::string, std::vector<Segment>> segments;
    for (auto& pair : tokenise(bytes, from, limits)) {
        size_t star = pair.name.find('*');
        if (star == std::string::npos) {
            // emplace keeps the first of several plain parameters with one name.
            result.emplace(pair.name, looseString(pair.value));
            continue;
        }
        std::string base = pair.name.substr(0, star);
        std::string_view rest = std::string_view(pair.name).substr(star + 1);
        // "name*" alone is a single encoded segment 0. "name*1*" is encoded segment 1, "name*1" is
        // plain segment 1, and a bad number drops the segment.
        Segment segment{0, true, std::move(pair.value)};
        if (!rest.empty()) {
            segment.enc = rest.ends_with('*');
            if (segment.enc) rest.remove_suffix(1);
            segment.idx = sectionNumber(rest);
            if (segment.idx < 0) continue;
        }
        segments[base].push_back(std::move(segment));
    }
    // Runs last and assigns, so the segmented form replaces a plain parameter of the same name.
    for (auto& [base, list] : segments)
        result[base] = joinSegments(list);
    return result;
}

} // namespace MailParse
