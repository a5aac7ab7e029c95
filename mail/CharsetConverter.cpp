/*
 * Converts bytes to UTF-8 in two steps, through ICU's UTF-16. The name is checked first, then the
 * calling thread's cached converter is reset and run over the whole input, and the resulting units
 * are encoded. Bad input makes the conversion fail rather than yield substitutes, which lets a
 * caller try another character set. The test for registered names only consults ICU's name tables
 * and opens no converter.
 */
#include "mail/CharsetConverter.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>

#include <climits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace MailParse::CharsetConverter {

namespace {

struct ConverterClose {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterClose>;

// Converters keep state, so each thread has its own; a failed open is cached as null.
UConverter* converterFor(const std::string& name) {
    // The cache owns the converters and drops none while the thread runs, so the raw pointers
    // handed out stay valid until it ends. They must not be passed to another thread.
    thread_local std::unordered_map<std::string, ConverterPtr> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second.get();
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr conv(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status)) conv.reset();
    if (conv) {
        status = U_ZERO_ERROR;
        // By default ICU replaces bad sequences and reports success; the stop callback turns them
        // into an error.
        ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                            &status);
        if (U_FAILURE(status)) conv.reset();
    }
    UConverter* raw = conv.get();
    cache.emplace(name, std::move(conv));
    return raw;
}

bool isNameByte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == ':' || c == '+' || c == '-';
}

} // namespace

bool isSafeName(std::string_view name) {
    if (name.empty() || name.size() > 40) return false;
    for (char c : name)
        if (!isNameByte(c)) return false;
    return true;
}

bool isKnownIanaName(std::string_view name) {
    if (!isSafeName(name)) return false;
    std::string n(name);
    // ICU tags some registered names (windows-874) only under its WINDOWS standard.
    for (const char* standard : {"IANA", "MIME", "WINDOWS"}) {
        UErrorCode status = U_ZERO_ERROR;
        if (ucnv_getStandardName(n.c_str(), standard, &status) && U_SUCCESS(status)) return true;
    }
    return false;
}

std::optional<std::string> toUtf8(std::string_view name, std::string_view bytes) {
    // Lengths are handed to ICU as int32_t further down, so very large inputs are refused here.
    if (!isSafeName(name) || bytes.size() > INT_MAX / 2) return std::nullopt;
    UConverter* conv = converterFor(std::string(name));
    if (!conv) return std::nullopt;
    // The cached converter may still hold shift state or a partial character from an earlier call.
    ucnv_reset(conv);
    std::vector<UChar> units(bytes.size() + 16);
    UErrorCode status = U_ZERO_ERROR;
    UChar* target = units.data();
    const char* source = bytes.data();
    const char* sourceEnd = bytes.data() + bytes.size();
    for (;;) {
        status = U_ZERO_ERROR;
        // The flush argument is true because the input is complete, so a sequence cut off at the
        // end is an error. ICU advances source and target, which lets the loop resume after a full
        // buffer.
        ucnv_toUnicode(conv, &target, units.data() + units.size(), &source, sourceEnd, nullptr,
                       true, &status);
        if (status != U_BUFFER_OVERFLOW_ERROR) break;
        size_t used = static_cast<size_t>(target - units.data());
        units.resize(units.size() * 2);
        // Resizing may move the buffer, so the target is rebuilt from the count of units already
        // written.
        target = units.data() + used;
    }
    if (U_FAILURE(status)) {
        ucnv_reset(conv);
        return std::nullopt;
    }
    auto length = static_cast<int32_t>(target - units.data());
    std::string out;
    int32_t needed = 0;
    status = U_ZERO_ERROR;
    // The first pass only measures. It reports an overflow by design, so the status is cleared
    // before the second pass writes. Unpaired surrogates become U+FFFD.
    u_strToUTF8WithSub(nullptr, 0, &needed, units.data(), length, 0xFFFD, nullptr, &status);
    out.resize(static_cast<size_t>(needed));
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), needed, &needed, units.data(), length, 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return std::nullopt;
    return out;
}

} // namespace MailParse::CharsetConverter
