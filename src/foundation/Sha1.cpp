/*
 * Hashes a byte buffer in one call and returns the digest as hexadecimal text. Whole 64-byte
 * blocks are read straight from the caller's memory, then the remainder is padded in a local
 * buffer and goes through the same block step. The five state words carry the result from block to
 * block, so the blocks must be processed in order.
 */
#include "foundation/Sha1.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace SLV {

namespace {

// bits must stay within 1 to 31, since a shift by 32 is undefined; the calls here use 1, 5 and 30.
uint32_t Rotate(uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }

void ProcessBlock(uint32_t state[5], const uint8_t block[64])
{
    uint32_t w[80];
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 | uint32_t(block[4 * i + 2]) << 8 |
               uint32_t(block[4 * i + 3]);
    for (int i = 16; i < 80; ++i)
        w[i] = Rotate(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int i = 0; i < 80; ++i)
    {
        uint32_t f, k;
        if (i < 20)
        {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        }
        else if (i < 40)
        {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        }
        else if (i < 60)
        {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        }
        else
        {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        const uint32_t t = Rotate(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = Rotate(b, 30);
        b = a;
        a = t;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

}  // namespace

std::string ComputeSHA1Hex(const void* bytes, int length)
{
    if (length <= 0 || !bytes)
        return {};
    uint32_t state[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    const auto* data = static_cast<const uint8_t*>(bytes);
    const uint64_t total = uint64_t(length);
    uint64_t done = 0;
    for (; total - done >= 64; done += 64)
        ProcessBlock(state, data + done);

    // The tail, the 0x80 marker and the big-endian bit length, in one or two blocks.
    uint8_t tail[128] = {};
    const size_t rest = size_t(total - done);
    std::memcpy(tail, data + done, rest);
    tail[rest] = 0x80;
    // The marker and length need 9 bytes after the rest: 55 left over bytes fill one block
    // exactly, while 56 need a second.
    const size_t tailSize = rest + 9 <= 64 ? 64 : 128;
    const uint64_t bits = total * 8;
    for (int i = 0; i < 8; ++i)
        tail[tailSize - 1 - i] = uint8_t(bits >> (8 * i));
    for (size_t at = 0; at < tailSize; at += 64)
        ProcessBlock(state, tail + at);

    char text[41];
    // Each write puts its terminator where the next begins; the last lands at text[40].
    for (int i = 0; i < 5; ++i)
        std::snprintf(text + 8 * i, 9, "%08x", state[i]);
    return std::string(text, 40);
}

}  // namespace SLV
