#pragma once
#include <cstddef>
#include <memory>
#include <string>

// SHA-256 through OpenSSL's EVP interface, the one digest every part of the program uses.
namespace Sha256 {

// 64 lower-case hexadecimal digits; empty when the digest could not be computed.
std::string hex(const void* data, std::size_t size);

// A digest fed piece by piece, for files streamed through a fixed buffer.
class Stream {
public:
    Stream();
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // False once the digest has failed; later calls then do nothing.
    bool update(const void* data, std::size_t size);
    // 64 lower-case hexadecimal digits; empty when any step failed. Ends the stream.
    std::string finishHex();

private:
    struct Context;
    std::unique_ptr<Context> context_;
    bool failed_ = false;
};

} // namespace Sha256
