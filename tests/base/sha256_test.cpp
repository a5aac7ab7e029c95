/*
 * Checks the hexadecimal SHA-256 digest of short inputs against known values.
 */
#include "base/Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Sha256, KnownDigests) {
    // The last input is given with its length, so the zero byte and the "b" after it must be
    // hashed too.
    const struct {
        std::string input;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {std::string("a\0b", 3),
         "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sha256::hex(c.input.data(), c.input.size()), c.digest) << c.input;
}

} // namespace
