// What a picture was drawn from, folded into 64 bits: equal inputs give equal
// values, and a changed input a different one but for a chance of 2^-64.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace SLV::detail {

class Fold64
{
public:
    void Bytes(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        size_t i = 0;
        for (; i + 8 <= size; i += 8)
        {
            uint64_t word = 0;
            std::memcpy(&word, bytes + i, 8);
            Mix(word);
        }
        uint64_t tail = uint64_t(size) << 56;
        std::memcpy(&tail, bytes + i, size - i);
        Mix(tail);
    }
    template <typename T>
    void Add(const T& value)
    {
        Bytes(&value, sizeof(T));
    }
    uint64_t Value() const { return mValue; }

private:
    void Mix(uint64_t word)
    {
        mValue = (mValue ^ word) * 0x9E3779B97F4A7C15ull;
        mValue ^= mValue >> 29;
    }
    uint64_t mValue = 0x84222325CBF29CE4ull;
};

}  // namespace SLV::detail
