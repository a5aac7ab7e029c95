/*
 * Computes SHA-256 as hexadecimal text, in one call or piece by piece through Stream. In Stream,
 * failed_ covers both a failed step and a finished digest, so either one makes update return false
 * and finishHex return an empty string.
 */
#include "mail/Sha256.h"

#include <openssl/evp.h>

namespace Sha256 {
namespace {

std::string toHex(const unsigned char* digest, unsigned int length) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: 0xA7 gives "a7".
        out.push_back(digits[digest[i] >> 4]);
        out.push_back(digits[digest[i] & 0xf]);
    }
    return out;
}

} // namespace

std::string hex(const void* data, std::size_t size) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data, size, digest, &length, EVP_sha256(), nullptr) != 1) return {};
    return toHex(digest, length);
}

struct Stream::Context {
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(md); }
};

Stream::Stream() : context_(std::make_unique<Context>()) {
    // The null test comes first, so a failed allocation never reaches the init call.
    failed_ = !context_->md || EVP_DigestInit_ex(context_->md, EVP_sha256(), nullptr) != 1;
}

// Defined here because unique_ptr needs the complete Context to delete it.
Stream::~Stream() = default;

bool Stream::update(const void* data, std::size_t size) {
    if (!failed_ && EVP_DigestUpdate(context_->md, data, size) != 1) failed_ = true;
    return !failed_;
}

std::string Stream::finishHex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (failed_ || EVP_DigestFinal_ex(context_->md, digest, &length) != 1) {
        failed_ = true;
        return {};
    }
    failed_ = true; // a finished context takes no more data
    return toHex(digest, length);
}

} // namespace Sha256
