#include "foundation/Sha1.h"

#include <gtest/gtest.h>

using namespace SLV;

TEST(Sha1, StandardVectors)
{
    struct Case
    {
        std::string text;
        const char* digest;
    };
    const Case cases[] = {
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        // Around the block size: padding in the same block, or spilling into a second.
        {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
        {std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
        {std::string(63, 'a'), "03f09f5b158a7a8cdad920bddc29b81c18a551f5"},
        {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
        {std::string(65, 'a'), "11655326c708d70319be2610e8a57d9a5b959d3b"},
        {std::string(119, 'a'), "ee971065aaa017e0632a8ca6c77bb3bf8b1dfc56"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeSHA1Hex(c.text.data(), int(c.text.size())), c.digest) << c.text.size() << " bytes";

    // No bytes: no digest (the empty string's would be da39a3ee...).
    EXPECT_EQ(ComputeSHA1Hex("", 0), "");
    EXPECT_EQ(ComputeSHA1Hex("abc", -3), "");
}
