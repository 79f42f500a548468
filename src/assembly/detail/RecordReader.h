// Reads of one record that remember whether every value was there. After the
// first read that runs past the end nothing more is read, so a cut-short
// record never shifts later values into earlier fields. Floats that are not
// finite are replaced by 0 and counted, so the record reports them once.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Vector.h"

namespace SLV {

class File;

class RecordReader
{
public:
    explicit RecordReader(File& file) : mFile(file) {}

    // A version byte as the signed number the records compare.
    bool Version(int32_t& out);
    bool Byte(uint8_t& out);
    bool Int(int32_t& out);
    bool Float(float& out);
    bool Bool(bool& out);
    bool String(std::string& out);
    bool Name(std::string& out);
    bool Vector(VectorF& out);
    // A list count in binary form: refused when the bytes left cannot hold
    // count records of at least minBytes each. XML counts are bounded by the
    // reads of the items themselves.
    bool Count(int32_t& out, int32_t minBytes);
    // Marks the record failed without a read (an unknown version, a refused count).
    void Fail() { mOk = false; }

    File& mFile;
    bool mOk = true;
    int32_t mNonFinite = 0;
};

}  // namespace SLV
