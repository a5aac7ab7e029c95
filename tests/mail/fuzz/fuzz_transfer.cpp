// Base64 and quoted-printable: the counting forms must equal the decoded lengths.
#include "mail/MailParse.h"
#include "mail/TransferDecoding.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The first byte picks a start from 0 to size, both included: with 3 bytes and a first byte of
    // 10, 10 % 4 gives 2. Empty input has no first byte to read.
    size_t from = size > 0 ? data[0] % (size + 1) : 0;
    for (size_t start : {size_t{0}, from}) {
        std::string decoded = MailParse::base64Decode(bytes, start, size);
        if (MailParse::base64Size(bytes, start, size) != static_cast<int64_t>(decoded.size()))
            std::abort();
        std::string out, unused;
        int64_t emitted = MailParse::qpProcess(bytes, start, size, true, out);
        int64_t counted = MailParse::qpProcess(bytes, start, size, false, unused);
        // The counting call must also leave its output string untouched.
        if (emitted != counted || emitted != static_cast<int64_t>(out.size()) || !unused.empty())
            std::abort();
    }
    return 0;
}
