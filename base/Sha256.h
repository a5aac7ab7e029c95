#pragma once
#include <cstddef>
#include <string>

// SHA-256 through OpenSSL's EVP interface, the one digest every part of the program uses.
namespace Sha256 {

// 64 lower-case hexadecimal digits; empty when the digest could not be computed.
std::string hex(const void* data, std::size_t size);

} // namespace Sha256
