// The value types' archive forms, binary and XML.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "foundation/Color.h"
#include "foundation/File.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"
#include "Fixtures.h"

using namespace SLV;

namespace {

// Values that the XML form's 9 decimals carry exactly.
struct Record
{
    // 1.5 and -2.25 are sums of powers of two, so the exact comparisons on the binary bytes and on
    // the XML text can both hold.
    VectorF mVector{1.5f, -2.25f};
    // 0.001953125 is 2 to the power -9 and needs exactly nine decimals, so it sits right at that
    // limit.
    RectF mRect{-1024, 0.001953125f, 3e6f, -0.5f};
    ColorRGBA mColor{0x11, 0x22, 0x33, 0xFE};

    // Save and Load must visit the members in the same order, since the values are stored one
    // after another without names.
    void Save(File& file) const
    {
        mVector.Save(file);
        mRect.Save(file);
        mColor.Save(file);
    }
    // Stops at the first value that fails, so the members before it are already replaced. A single
    // value is kept whole on failure, the record is not.
    bool Load(File& file) { return mVector.Load(file) && mRect.Load(file) && mColor.Load(file); }
};

// A default Record already holds the saved values, so loading into one would pass even if Load did
// nothing.
Record Blank()
{
    Record r;
    r.mVector = {};
    r.mRect = {};
    r.mColor = {};
    return r;
}

void ExpectSame(const Record& a, const Record& b)
{
    EXPECT_EQ(a.mVector, b.mVector);
    EXPECT_EQ(a.mRect, b.mRect);
    EXPECT_EQ(a.mColor, b.mColor);
}

}  // namespace

TEST(ValueArchive, BinaryRoundTripAndLayout)
{
    const Record saved;
    File file;
    saved.Save(file);
    // Two floats, four floats and one packed colour make 28 bytes with no header or padding, which
    // is why the colour starts at byte 24.
    ASSERT_EQ(file.GetSize(), 8 + 16 + 4);
    float first[2];
    std::memcpy(first, file.GetData(), 8);
    EXPECT_EQ(first[0], 1.5f);
    EXPECT_EQ(first[1], -2.25f);
    // The colour is one little-endian 32-bit value with red in the lowest byte.
    const uint8_t* colour = file.GetData() + 24;
    EXPECT_EQ(colour[0], 0x11);
    EXPECT_EQ(colour[3], 0xFE);

    ASSERT_TRUE(file.Seek(0));
    Record loaded = Blank();
    ASSERT_TRUE(loaded.Load(file));
    ExpectSame(loaded, saved);
}

TEST(ValueArchive, XmlRoundTripAndLayout)
{
    test::TempDataFolder folder;
    const std::u16string path = folder.DrivePath() + u"\\values.xml";
    const Record saved;
    File out;
    // ClearXml puts the File into its XML form before anything is saved. Without it, as in the
    // test above, the same Save calls write binary.
    out.ClearXml();
    saved.Save(out);
    ASSERT_TRUE(out.Save(path));

    // The text is read with the standard library, so the check does not depend on File's own
    // reading.
    std::ifstream in(folder.NativePath() + "/values.xml", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Floats as text, the colour as four byte values in channel order.
    EXPECT_NE(text.str().find("<i>1.5</i>"), std::string::npos) << text.str();
    // 17, 34 and 254 are 0x11, 0x22 and 0xFE in decimal.
    EXPECT_NE(text.str().find("<i>17</i>"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("<i>34</i>"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("<i>254</i>"), std::string::npos) << text.str();

    File back;
    back.ClearXml();
    ASSERT_TRUE(back.Load(path));
    Record loaded = Blank();
    ASSERT_TRUE(loaded.Load(back));
    ExpectSame(loaded, saved);
}

TEST(ValueArchive, ShortInputKeepsTheValue)
{
    // Each value cut one byte short of its binary form.
    struct Case
    {
        const char* name;
        int size;
        // Returns true when Load fails and the value is still the one it was built with.
        bool (*load)(File&);
    };
    const Case cases[] = {
        {"VectorF", 7, [](File& f) { VectorF v(7, 8); return !v.Load(f) && v == VectorF(7, 8); }},
        {"RectF", 15, [](File& f) { RectF r(1, 2, 3, 4); return !r.Load(f) && r == RectF(1, 2, 3, 4); }},
        {"ColorRGBA", 3, [](File& f) { ColorRGBA c(1, 2, 3, 4); return !c.Load(f) && c == ColorRGBA(1, 2, 3, 4); }},
    };
    // Zeros differ from all the starting values above, so a partly stored result would show.
    const uint8_t bytes[15] = {};
    for (const Case& c : cases)
    {
        File file;
        file.SaveBytes(bytes, c.size);
        ASSERT_TRUE(file.Seek(0));
        EXPECT_TRUE(c.load(file)) << c.name << " must fail and keep its value";
    }

    // An XML colour with three of its four values.
    test::TempDataFolder folder;
    // Nines differ from 1, 2, 3, 4, so a Load that stored channels as it read them would be
    // caught.
    folder.WriteFile("short.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE root SYSTEM>"
                                  "<root><i>9</i><i>9</i><i>9</i></root>");
    File xml;
    xml.ClearXml();
    ASSERT_TRUE(xml.Load(folder.DrivePath() + u"\\short.xml"));
    ColorRGBA c(1, 2, 3, 4);
    EXPECT_FALSE(c.Load(xml));
    EXPECT_EQ(c, ColorRGBA(1, 2, 3, 4));
}
