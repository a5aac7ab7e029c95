/*
 * Hashes one memory block in a single OpenSSL call and spells the digest out as hexadecimal text.
 */
#include "base/Sha256.h"

#include <openssl/evp.h>

namespace Sha256 {

std::string hex(const void* data, std::size_t size) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data, size, digest, &length, EVP_sha256(), nullptr) != 1) return {};
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0x3a gives "3", then "a".
        out.push_back(digits[digest[i] >> 4]);
        out.push_back(digits[digest[i] & 0xf]);
    }
    return out;
}

} // namespace Sha256
