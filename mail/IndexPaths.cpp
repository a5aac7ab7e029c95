/*
 * Turns the path of a root folder into the path of its index file. A tilde is expanded, the path
 * is cleaned lexically without touching the disk, brought to Unicode NFC and hashed, and the hash
 * becomes the file name. Roots that differ only in such spelling therefore share one index.
 */
#include "mail/IndexPaths.h"

#include "base/BaseFolder.h"
#include "base/Sha256.h"
#include "mail/MailIndex.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <vector>

namespace MailIndex {
namespace {

// "~/Mail" becomes the home folder plus "/Mail"; "~name/Mail" is left as it is.
std::string expandTilde(const std::string& path) {
    if (path == "~" || path.starts_with("~/")) return BaseFolder::home() + path.substr(1);
    return path;
}

void dropTrailingSlashes(std::string& path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
}

std::string toNfc(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    // Whenever ICU fails, the text is returned with its bytes unchanged, so a key is still made.
    if (U_FAILURE(status)) return text;
    const icu::UnicodeString in = icu::UnicodeString::fromUTF8(text);
    if (nfc->isNormalized(in, status) && U_SUCCESS(status)) return text;
    status = U_ZERO_ERROR;
    const icu::UnicodeString out = nfc->normalize(in, status);
    if (U_FAILURE(status)) return text;
    std::string result;
    out.toUTF8String(result);
    return result;
}

} // namespace

std::string standardizedRoot(const std::string& root) {
    const std::string path = expandTilde(root);
    const bool absolute = path.starts_with('/');
    std::vector<std::string> parts;
    size_t start = 0;
    // Example: "/a//b/./../c/" yields the parts a and b, drops b at "..", adds c, and comes out as
    // "/a/c".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        // ".." is resolved lexically in absolute paths only; above "/" it stays at "/".
        if (part == ".." && absolute) {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(std::move(part));
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += '/';
        out += parts[i];
    }
    // "./" has no parts left and becomes "."; an empty root stays empty.
    if (out.empty() && !path.empty() && !absolute) out = ".";
    dropTrailingSlashes(out);
    return out;
}

std::string canonicalRoot(const std::string& root) {
    std::string key = toNfc(standardizedRoot(root));
    dropTrailingSlashes(key);
    return key;
}

std::string indexFolder() {
    return BaseFolder::path() + "/Library/Application Support/Dovane/index/";
}

std::string indexPath(const std::string& root) {
    const std::string canonical = canonicalRoot(root);
    return indexFolder() + Sha256::hex(canonical.data(), canonical.size()) + ".sqlite";
}

} // namespace MailIndex
