/*
 * Writes a small packed file into memory and returns its bytes as a string. The three public
 * functions pick the type text and hand their arguments to PackedBytes, which alone knows the
 * layout.
 */
#include "common/PackedFiles.h"

#include "foundation/File.h"
#include "foundation/PackedFile.h"
#include "foundation/StringArray.h"

namespace SLV::test {

namespace {

std::string PackedBytes(const char* typeText, const std::string& headerName,
                        const std::vector<std::string>& tags, const std::string& author = "author-pc",
                        const std::string& picture = "PNG")
{
    File file;
    file.SaveBytes(picture.data(), int(picture.size()));
    file.WritePackedFileHeader(typeText);
    file.SaveUChar(7);
    file.SaveString(headerName);
    file.SaveString(author);
    StringArray list;
    for (const std::string& tag : tags)
        list.Add(tag);
    list.Save(file);
    for (int i = 0; i < 4; ++i)
        file.SaveFloat(0.0f);
    file.SaveUChar(0);
    // Counts everything between the picture and the trailer, so it must be taken before the
    // trailer is written: a 3-byte picture in 100 bytes so far gives 97.
    const int32_t dataSize = file.GetSize() - int32_t(picture.size());
    file.SaveUInt(PackedFileMagic);
    file.SaveInt(int32_t(picture.size()));
    file.SaveInt(dataSize);
    // Built with an explicit length, as the bytes are binary and a zero among them must not end
    // the string.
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

std::string PackedFileBytes(bool scene, const std::string& headerName, const std::vector<std::string>& tags,
                            const std::string& author, const std::string& picture)
{
    return PackedBytes(scene ? PackedTextScene : PackedTextBlueprint, headerName, tags, author, picture);
}

}  // namespace SLV::test
