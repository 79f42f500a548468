// Writes the seed inputs of the archive fuzz target (fuzz/fuzz_archive.cpp)
// into build/fuzz-corpus/fuzz_archive: valid records in both forms, so that
// fuzzing starts from inputs that reach deep into the readers.
// Input layout: byte 0 picks the form (0 binary, 1 XML), the rest is the file;
// a binary file is a sequence of one-byte read codes, each followed by its value.
#include "common/Paths.h"
#include "foundation/File.h"

#include "foundation/SLVLogger.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace SLV;

namespace {

// Read codes of the fuzz target.
enum Code : uint8_t
{
    CodeBool = 0,
    CodeByte = 1,
    CodeInt = 2,
    CodeUInt = 3,
    CodeFloat = 4,
    CodeString = 5,
    CodeName = 6,
    CodeRle = 7,
    CodeSkipRle = 8,
    CodeList = 9,
    CodeSeek = 10,
};

const std::filesystem::path CorpusFolder = std::filesystem::path(SLV::test::BinaryDir()) / "fuzz-corpus" / "fuzz_archive";

std::string Contents(File& file)
{
    return std::string(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetSize()));
}

void WriteSeed(const char* name, char form, const std::string& body)
{
    std::ofstream out(CorpusFolder / name, std::ios::binary);
    out << form << body;
    ASSERT_TRUE(out.good()) << name;
}

}  // namespace

TEST(FileCorpus, WritesSeedInputs)
{
    SLVLogger logger;
    std::filesystem::create_directories(CorpusFolder);

    File values;
    values.SaveUChar(CodeBool);
    values.SaveBool(true);
    values.SaveUChar(CodeByte);
    values.SaveChar(7);
    values.SaveUChar(CodeInt);
    values.SaveInt(-42);
    values.SaveUChar(CodeUInt);
    values.SaveUInt(0x1F7E3B90);
    values.SaveUChar(CodeFloat);
    values.SaveFloat(1.5f);
    values.SaveUChar(CodeString);
    values.SaveString("Solvane");
    values.SaveUChar(CodeName);
    values.SaveName(std::string("Kelvan"));
    values.SaveUChar(CodeList);
    values.SaveInt(2);
    values.SaveString("a");
    values.SaveString("b");
    WriteSeed("binary-values", 0, Contents(values));

    File pixels;
    uint8_t bytes[300];
    for (int i = 0; i < 300; ++i)
        bytes[i] = uint8_t(i < 100 ? 0 : i < 150 ? i : 255);
    for (uint8_t code : {CodeRle, CodeSkipRle})
    {
        pixels.SaveUChar(code);
        pixels.SaveBytesRLE(bytes, 300);
    }
    pixels.SaveUChar(CodeSeek);
    pixels.SaveInt(0);
    WriteSeed("binary-rle", 0, Contents(pixels));

    File oldName;
    oldName.SaveUChar(CodeName);
    const char field[32] = "Old Name";
    oldName.SaveBytes(field, 32);
    WriteSeed("binary-old-name", 0, Contents(oldName));

    // The XML reader of the fuzz target reads this shape in rounds.
    File xml;
    xml.ClearXml();
    xml.SaveChar(3);
    xml.SaveInt(12);
    xml.SaveFloat(0.25f);
    xml.SaveBool(true);
    xml.SaveUInt(4000000000u);
    xml.SaveName(std::string("Material"));
    xml.BeginXmlList(2);
    xml.SaveString("first");
    xml.BeginXmlList(1);
    xml.SaveFloat(2.0f);
    xml.EndXmlList();
    xml.SaveString("second");
    xml.BeginXmlList(0);
    xml.EndXmlList();
    xml.EndXmlList();
    std::filesystem::path xmlPath = CorpusFolder / "xml.tmp";
    ASSERT_TRUE(xml.SaveFullPath(win::EnginePath(xmlPath.string())));
    File check;
    check.ClearXml();
    EXPECT_TRUE(check.LoadFullPath(win::EnginePath(xmlPath.string())));
    EXPECT_EQ(check.ReadByte(), 3);
    std::stringstream text;
    text << std::ifstream(xmlPath, std::ios::binary).rdbuf();
    std::filesystem::remove(xmlPath);
    WriteSeed("xml-record", 1, text.str());

    check.Clear();
    ASSERT_TRUE(check.LoadFullPath(win::EnginePath((CorpusFolder / "binary-values").string())));
    EXPECT_EQ(check.GetSize(), values.GetSize() + 1);
    EXPECT_EQ(logger.errors.count, 0);
}
