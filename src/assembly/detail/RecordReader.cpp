/*
 * Reads a record's values through one shared success flag: each read tests it before touching the
 * file and stores its own result in it, so after the first failure every later read returns false.
 */
#include "assembly/detail/RecordReader.h"

#include <cmath>

#include "foundation/File.h"

namespace SLV {

bool RecordReader::Version(int32_t& out)
{
    uint8_t byte = 0;
    if (!Byte(byte))
        return false;
    // The byte is taken as signed, so 255 becomes -1.
    out = int8_t(byte);
    return true;
}

bool RecordReader::Byte(uint8_t& out)
{
    return mOk && (mOk = mFile.LoadByte(out));
}

bool RecordReader::Int(int32_t& out)
{
    return mOk && (mOk = mFile.LoadInt(out));
}

bool RecordReader::Float(float& out)
{
    float value = 0.0f;
    if (!mOk || !(mOk = mFile.LoadFloat(value)))
        return false;
    if (!std::isfinite(value))
    {
        ++mNonFinite;
        value = 0.0f;
    }
    out = value;
    return true;
}

bool RecordReader::Bool(bool& out)
{
    return mOk && (mOk = mFile.LoadBool(out));
}

bool RecordReader::String(std::string& out)
{
    return mOk && (mOk = mFile.LoadString(out));
}

bool RecordReader::Name(std::string& out)
{
    return mOk && (mOk = mFile.LoadName(out));
}

bool RecordReader::Vector(VectorF& out)
{
    // Both coordinates go into a copy, so out stays whole when the second read fails.
    VectorF v = out;
    if (!Float(v.mX) || !Float(v.mY))
        return false;
    out = v;
    return true;
}

bool RecordReader::Count(int32_t& out, int32_t minBytes)
{
    int32_t count = 0;
    if (!Int(count))
        return false;
    // The product is formed in 64 bits so a huge count cannot wrap: 100 items of 12 bytes need
    // 1200 bytes left. A count of 0 passes.
    if (count < 0 || (!mFile.IsXmlMode() && int64_t(count) * minBytes > int64_t(mFile.GetSize() - mFile.GetPosition())))
    {
        mOk = false;
        return false;
    }
    out = count;
    return true;
}

}  // namespace SLV
