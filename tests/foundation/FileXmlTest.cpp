/*
 * Exercises the XML mode of the File archive next to its binary mode. Values are written with the
 * Save calls and stored in a scratch folder, then read back by a second File or compared as raw
 * text. Hand-written documents go in through LoadText instead, to pin down how odd or broken input
 * is read. An archive is put into XML mode by ClearXml before its first write or load. Reading
 * moves forward one element per value, and a list has to be entered, walked and left in that
 * order.
 */
#include "foundation/File.h"

#include "foundation/Drives.h"
#include "foundation/SLVLogger.h"
#include "platform/win/WinApi.h"

#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace SLV;

namespace {

class FileXmlTest : public testing::Test
{
protected:
    // Standard streams need a host path, so the drive path is resolved first and then converted.
    static std::string Native(const std::u16string& drivePath) { return win::NativePath(ResolvePath(drivePath)); }
    std::u16string Path(const char16_t* name) const { return folder + u"\\" + name; }

    std::string ReadBack(const std::u16string& drivePath)
    {
        // Binary mode keeps line ends untouched, so the comparisons with expected text are exact
        // to the byte.
        std::ifstream in(Native(drivePath), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Loads this document text into an XML archive.
    bool LoadText(File& file, const std::string& text)
    {
        // The stream is a temporary: it is destroyed at the end of this statement, which flushes
        // and closes the file before Load opens it.
        std::ofstream(Native(Path(u"in.xml")), std::ios::binary) << text;
        file.ClearXml();
        return file.Load(Path(u"in.xml"));
    }

    // Wrats the body in the same declaration, doctype and root element that Save prints, without
    // the line breaks and indentation.
    static std::string Doc(const std::string& body)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE root SYSTEM><root>" + body + "</root>";
    }

    SLVLogger logger;
    SLV::test::TempDataFolder scratch;
    // Initialised from scratch, so it must stay declared after it; members are constructed in
    // declaration order.
    std::u16string folder = scratch.DrivePath();
};

// One record holding every kind of value both forms share, lists included.
void WriteRecord(File& file, bool xml)
{
    // The binary form stores a list as a plain int count followed by its items, with no end mark.
    // That is why EndXmlList is called only in XML mode.
    auto beginList = [&](int count) {
        if (xml)
            file.BeginXmlList(count);
        else
            file.SaveInt(count);
    };
    file.SaveChar(-5);
    file.SaveUChar(250);
    file.SaveBool(true);
    file.SaveBool(false);
    // The extremes of both integer types show that neither the sign nor the top bit is lost in
    // text.
    file.SaveInt(INT_MIN);
    file.SaveUInt(UINT_MAX);
    file.SaveFloat(-0.15625f);
    file.SaveFloat(0.1f);
    file.SaveFloat(123456.789f);
    file.SaveString("text with <markup> & \"quotes\" ");
    file.SaveString(" ");
    file.SaveString("");
    // CheckRecord expects "Name" here: the outer spaces do not survive the round trip, unlike
    // those of the SaveString values above.
    file.SaveName(std::string("  Name  "));
    beginList(2);
    // Item i carries an inner list of i floats, so "first" has an empty one and "second" holds a
    // single 2.5. This covers both an empty and a filled nested list.
    for (int i = 0; i < 2; ++i)
    {
        file.SaveString(i ? "second" : "first");
        beginList(i);
        for (int k = 0; k < i; ++k)
            file.SaveFloat(2.5f);
        if (xml)
            file.EndXmlList();
    }
    if (xml)
        file.EndXmlList();
    beginList(0);
    if (xml)
        file.EndXmlList();
    // A marker after the lists: it reads back as 77 only if every list was left at the right
    // place.
    file.SaveInt(77);
}

// Reads the record back the way a loader does: in XML mode the list
// elements decide how many items there are.
void CheckRecord(File& file, bool xml)
{
    // In binary mode the counter decides: with a count of 2, read passes as 0 and 1 and stops at
    // 2. XML mode ignores both arguments.
    auto items = [&](int count, int& read) {
        return xml ? file.XmlListHasItem() : read++ < count;
    };
    // ReadByte yields an unsigned value, 251 for a stored -5, so the cast is needed to get the
    // sign back.
    EXPECT_EQ(int8_t(file.ReadByte()), -5);
    EXPECT_EQ(file.ReadByte(), 250);
    bool b = false;
    EXPECT_TRUE(file.LoadBool(b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(file.LoadBool(b));
    EXPECT_FALSE(b);
    EXPECT_EQ(file.ReadInt(), INT_MIN);
    uint32_t u = 0;
    EXPECT_TRUE(file.LoadUInt(u));
    EXPECT_EQ(u, UINT_MAX);
    EXPECT_EQ(file.ReadFloat(), -0.15625f);
    EXPECT_EQ(file.ReadFloat(), 0.1f);
    EXPECT_EQ(file.ReadFloat(), 123456.789f);
    EXPECT_EQ(file.ReadString(), "text with <markup> & \"quotes\" ");
    EXPECT_EQ(file.ReadString(), " ");
    EXPECT_EQ(file.ReadString(), "");
    EXPECT_EQ(file.ReadName(), "Name");

    int count = -1;
    EXPECT_TRUE(file.LoadListCount(count));
    EXPECT_EQ(count, 2);
    std::vector<std::string> names;
    std::vector<int> inner;
    for (int read = 0; items(count, read);)
    {
        names.push_back(file.ReadString());
        int innerCount = -1;
        // Must run in both modes: it reads the stored count in binary form and enters the inner
        // list in XML form.
        file.LoadListCount(innerCount);
        int found = 0;
        for (int k = 0; items(innerCount, k);)
        {
            EXPECT_EQ(file.ReadFloat(), 2.5f);
            ++found;
        }
        // Without this the next outer check would still look inside the inner list. It is needed
        // even when that list had no items.
        if (xml)
            file.LeaveXmlList();
        inner.push_back(found);
    }
    if (xml)
        file.LeaveXmlList();
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(inner, (std::vector<int>{0, 1}));

    EXPECT_TRUE(file.LoadListCount(count));
    EXPECT_EQ(count, 0);
    int read = 0;
    EXPECT_FALSE(items(count, read));
    if (xml)
        file.LeaveXmlList();
    EXPECT_EQ(file.ReadInt(), 77);
}

}  // namespace

TEST_F(FileXmlTest, BothFormsRoundTripThroughFiles)
{
    // The same record and the same checks serve both modes, so the two forms cannot drift apart
    // unnoticed.
    for (bool xml : {false, true})
    {
        File out;
        if (xml)
            out.ClearXml();
        WriteRecord(out, xml);
        ASSERT_TRUE(out.Save(Path(u"record"))) << xml;

        File in;
        if (xml)
            in.ClearXml();
        ASSERT_TRUE(in.Load(Path(u"record"))) << xml;
        EXPECT_EQ(in.IsXmlMode(), xml);
        CheckRecord(in, xml);
        EXPECT_EQ(logger.errors.count, 0) << xml << ": " << SLVLogger::GetLastError();
    }
}

TEST_F(FileXmlTest, PrintsTheDocumentOfAStringList)
{
    // The stored form of a string list holding "a" and "b".
    File file;
    file.ClearXml();
    file.SaveChar(2);
    file.BeginXmlList(file.GetXmlListName(), 2);
    file.SaveString("a");
    file.SaveString("b");
    file.EndXmlList();
    file.SaveInt(0);
    ASSERT_TRUE(file.Save(Path(u"list.xml")));
    EXPECT_EQ(ReadBack(Path(u"list.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE root SYSTEM>\n"
              "<root>\n"
              "    <i>2</i>\n"
              "    <list acnt=\"2\">\n"
              "        <i>a</i>\n"
              "        <i>b</i>\n"
              "    </list>\n"
              "    <i>0</i>\n"
              "</root>\n");

    File empty;
    empty.ClearXml();
    ASSERT_TRUE(empty.Save(Path(u"empty.xml")));
    EXPECT_EQ(ReadBack(Path(u"empty.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE root SYSTEM>\n<root/>\n");
}

TEST_F(FileXmlTest, ParsesValueTexts)
{
    File file;
    ASSERT_TRUE(LoadText(file, Doc("<i>Yes</i><i>No</i><i>yes</i><i>Yes </i><i/>"
                                   "<i> 42abc</i><i>abc</i><i>-7</i><i>300</i><i>4294967295</i>"
                                   "<i>2.5e1x</i><i>  Spaced Name  </i>")));
    bool b = false;
    const bool bools[] = {true, false, false, false, false};
    // Only the exact text "Yes" gives true; other case, a trailing space or an empty element gives
    // false. The value is checked rather than the result of LoadBool.
    for (bool expected : bools)
    {
        file.LoadBool(b);
        EXPECT_EQ(b, expected);
    }
    // Leading space is skipped and parsing stops at the first character that does not fit, so "
    // 42abc" gives 42 and "abc" gives 0. Neither logs an error.
    EXPECT_EQ(file.ReadInt(), 42);
    EXPECT_EQ(file.ReadInt(), 0);
    EXPECT_EQ(file.ReadInt(), -7);
    // Only the low byte is kept: 300 becomes 44.
    EXPECT_EQ(file.ReadByte(), 300 & 0xFF);
    uint32_t u = 0;
    file.LoadUInt(u);
    EXPECT_EQ(u, 4294967295u);
    EXPECT_EQ(file.ReadFloat(), 25.0f);
    EXPECT_EQ(file.ReadName(), "Spaced Name");
    EXPECT_EQ(logger.errors.count, 0);
}

TEST_F(FileXmlTest, ListCountIsOnlyAHint)
{
    struct Case
    {
        const char* name;
        std::string body;
        int count;
        std::vector<std::string> items;
    };
    // The reported count is acnt limited to the children present and never below zero: 3 with two
    // children gives 2, 2000000000 with one gives 1, -4 gives 0. The items read do not depend on
    // it, as the list without acnt still yields "a".
    const Case cases[] = {
        {"fewer children than acnt", "<list acnt=\"3\"><i>a</i><i>b</i></list><i>after</i>", 2, {"a", "b"}},
        {"no acnt", "<list><i>a</i></list><i>after</i>", 0, {"a"}},
        {"huge acnt", "<list acnt=\"2000000000\"><i>a</i></list><i>after</i>", 1, {"a"}},
        {"negative acnt", "<list acnt=\"-4\"><i>a</i></list><i>after</i>", 0, {"a"}},
        {"empty list", "<list acnt=\"0\"/><i>after</i>", 0, {}},
    };
    for (const Case& c : cases)
    {
        File file;
        ASSERT_TRUE(LoadText(file, Doc(c.body))) << c.name;
        int count = -1;
        EXPECT_TRUE(file.LoadListCount(count)) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
        std::vector<std::string> items;
        while (file.XmlListHasItem())
            items.push_back(file.ReadString());
        file.LeaveXmlList();
        EXPECT_EQ(items, c.items) << c.name;
        // Proves that leaving the list lands on the element behind it, whatever acnt claimed.
        EXPECT_EQ(file.ReadString(), "after") << c.name;
    }
}

TEST_F(FileXmlTest, ReadingPastTheEndRepeatsTheLastElement)
{
    File file;
    ASSERT_TRUE(LoadText(file, Doc("<i>5</i><i>last</i>")));
    EXPECT_EQ(file.ReadInt(), 5);
    EXPECT_EQ(file.ReadString(), "last");
    EXPECT_EQ(logger.errors.count, 0);
    // There is no further element, so the position stays on the last one and its text is returned
    // again, this time with an error logged.
    EXPECT_EQ(file.ReadString(), "last");
    EXPECT_EQ(SLVLogger::GetLastError(), "xml node");
    int value = 9;
    // Fails for the same reason, bringing the error count to two.
    EXPECT_FALSE(file.LoadIntXml(value));
    EXPECT_EQ(logger.errors.count, 2);
    EXPECT_FALSE(file.NextXmlElement());
}

TEST_F(FileXmlTest, BinaryOnlyOperationsDoNothing)
{
    File file;
    file.ClearXml();
    // Nine equal bytes and a different one, so the run-length call gets both a run and a single
    // value.
    const uint8_t bytes[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 2};
    file.SaveInt(1);
    file.SaveBytes(bytes, 10);
    file.SaveBytesRLE(bytes, 10);
    ASSERT_TRUE(file.Save(Path(u"x.xml")));
    // Only the int reaches the document; the two byte writes leave no element behind.
    EXPECT_EQ(ReadBack(Path(u"x.xml")), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE root SYSTEM>\n"
                                        "<root>\n    <i>1</i>\n</root>\n");

    uint8_t out[10] = {};
    EXPECT_FALSE(file.LoadBytesRLE(out, 10));
    EXPECT_FALSE(file.SkipBytesRLE(10));
    EXPECT_FALSE(file.LoadBytes(out, 1));
    EXPECT_FALSE(file.Seek(0));
    EXPECT_EQ(file.GetPosition(), 0);
    EXPECT_EQ(file.GetData(), nullptr);
    EXPECT_EQ(file.GetBufferAsString(), "");
}

TEST_F(FileXmlTest, TextThatDoesNotParseIsRefused)
{
    // Empty text, plain text, an unclosed root, a declaration without a root, and mismatched tags.
    const char* texts[] = {"", "not xml at all", "<root><i>1</i>", "<?xml version=\"1.0\"?>", "<a></b>"};
    for (const char* text : texts)
    {
        File file;
        EXPECT_FALSE(LoadText(file, text)) << text;
        // A failed load does not drop the archive back to binary mode.
        EXPECT_TRUE(file.IsXmlMode());
        // Every move then fails as at the end of a document.
        int count = 3;
        EXPECT_FALSE(file.LoadListCount(count));
        EXPECT_FALSE(file.XmlListHasItem());
        file.LeaveXmlList();
        EXPECT_EQ(file.ReadString(), "");
        EXPECT_EQ(file.ReadInt(), 0);
        EXPECT_EQ(SLVLogger::GetLastError(), "xml node");
        // Writing into it does nothing rather than touch a missing element.
        file.SaveInt(1);
        file.BeginXmlList(1);
        file.EndXmlList();
    }
}

TEST_F(FileXmlTest, AnyRootElementIsRead)
{
    File file;
    // Neither the leading comment nor the missing declaration and doctype matter, and the root's
    // name is not checked.
    ASSERT_TRUE(LoadText(file, "<!-- settings --><settings><i>3</i><i>4</i></settings>"));
    EXPECT_EQ(file.ReadInt(), 3);
    EXPECT_EQ(file.ReadInt(), 4);
    EXPECT_EQ(logger.errors.count, 0);
}
