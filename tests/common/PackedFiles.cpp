#include "common/PackedFiles.h"

#include "foundation/File.h"
#include "foundation/PackedFile.h"
#include "foundation/StringArray.h"

namespace SLV::test {

namespace {

std::string PackedBytes(const char* typeText, const std::string& headerName,
                        const std::vector<std::string>& tags)
{
    File file;
    file.SaveBytes("PNG", 3);
    file.WritePackedFileHeader(typeText);
    file.SaveUChar(7);
    file.SaveString(headerName);
    file.SaveString("author-pc");
    StringArray list;
    for (const std::string& tag : tags)
        list.Add(tag);
    list.Save(file);
    for (int i = 0; i < 4; ++i)
        file.SaveFloat(0.0f);
    file.SaveUChar(0);
    const int32_t dataSize = file.GetSize() - 3;
    file.SaveUInt(PackedFileMagic);
    file.SaveInt(3);
    file.SaveInt(dataSize);
    return std::string(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetSize()));
}

}  // namespace

std::string PackedBlueprintBytes(const std::string& headerName, const std::vector<std::string>& tags)
{
    return PackedBytes(PackedTextBlueprint, headerName, tags);
}

std::string PackedSceneBytes(const std::string& headerName, const std::vector<std::string>& tags)
{
    return PackedBytes(PackedTextScene, headerName, tags);
}

}  // namespace SLV::test
