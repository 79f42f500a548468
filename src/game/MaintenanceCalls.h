// Small editor services scripts reach through slv: the file browser, the
// default z-order every scene copies, the closing text and the test number
// that test pages read bit by bit. The editor fills it in.
#pragma once

#include <cstdint>
#include <string>

namespace SLV {

class StringArray;

class MaintenanceCalls
{
public:
    virtual ~MaintenanceCalls() = default;

    // Opens the folder that holds a file of the data folder; false, logged,
    // when the text names nothing there.
    virtual bool ShowFileInExplorer(const std::u16string& path) = 0;

    virtual void DefaultZOrderClear() = 0;
    virtual void DefaultZOrderAdd(const std::string& name) = 0;
    virtual std::string DefaultZOrderGet(int32_t index) const = 0;
    virtual int32_t DefaultZOrderGetCount() const = 0;
    // The list every scene copies at its set-up.
    virtual const StringArray& GetDefaultZOrder() const = 0;

    virtual std::string GetClosingAppString() const = 0;
    virtual void SetClosingAppString(const std::string& text) = 0;

    virtual uint32_t GetTestNumberBits() const = 0;
    virtual void SetTestNumberBits(uint32_t bits) = 0;

    // Posts a sample statistics record; nothing without an endpoint.
    virtual bool TestFunc() = 0;
};

// The integer part of the float whose bits these are, worked out from the
// bits alone (with preShift, of the value times 2^preShift); shift counts
// wrap at 32 as the test pages expect.
inline int32_t TruncOfFloatBits(uint32_t bits, int32_t preShift)
{
    uint32_t mantissa = ((bits & 0x7FFFFFu) | 0x800000u) << preShift;
    const int32_t exponent = int32_t((bits >> 23) & 0xFFu);
    if (exponent <= 150)
        mantissa >>= uint32_t(150 - exponent) % 32u;
    else
        mantissa <<= uint32_t(exponent - 150) % 32u;
    return int32_t((bits & 0x80000000u) ? 0u - mantissa : mantissa);
}

}  // namespace SLV
