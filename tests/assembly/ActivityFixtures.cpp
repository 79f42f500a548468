/*
 * Builds blueprint files in memory and lends tests four temporary libraries to keep them in. SetUp
 * points the global library pointers at the fixture's own libraries and remembers the old values,
 * which TearDown puts back. AddBlueprint writes a packed file into a library's folder and reloads
 * that library so that it sees the file.
 */
#include "assembly/ActivityFixtures.h"

#include "foundation/File.h"
#include "foundation/PackedFile.h"
#include "render/PictureFixtures.h"
#include "world/SceneNames.h"

namespace SLV::test {

namespace {

// The trailing integer depends on the list: 0 when it has strings, -1 when it is empty. A list of
// just "author" is written as 2, 1, "author", 0.
void SaveStrings(File& file, const std::vector<std::string>& strings)
{
    file.SaveChar(2);
    file.SaveInt(int(strings.size()));
    for (const std::string& s : strings)
        file.SaveString(s);
    file.SaveInt(strings.empty() ? -1 : 0);
}

FileLibrary** Global(int library)
{
    // Same order as kFolders, so one index from 0 to 3 picks matching entries. Returning the
    // pointer's address lets callers both save and replace it.
    FileLibrary** globals[] = {&gBlueprintLib, &gWorkshopBPLib, &gDownloadedBPLib, &gSceneBPLib};
    return globals[library];
}

const char* const kFolders[] = {"main", "workshop", "downloaded", "scene"};

}  // namespace

std::string PackedBlueprint(const std::string& name, const std::vector<std::string>& art,
                            const BlueprintHeader& header)
{
    const std::string png = ArtPng(art);
    File file;
    file.SaveBytes(png.data(), int(png.size()));
    // The packed block begins right behind the picture. PNG readers stop at the picture's end
    // chunk, so the file still opens as an image.
    const int start = file.GetPosition();
    file.WritePackedFileHeader(PackedTextBlueprint);
    file.SaveChar(16);
    file.SaveString(name);
    file.SaveString("");
    file.SaveString("");
    file.SaveString("author");
    SaveStrings(file, {"author"});
    file.SaveInt(0);
    file.SaveInt(0);
    SaveStrings(file, {});
    SaveStrings(file, header.targets);
    for (float f : {header.bounds.mP1.mX, header.bounds.mP1.mY, header.bounds.mP2.mX, header.bounds.mP2.mY})
        file.SaveFloat(f);
    file.SaveFloat(1.0f);
    file.SaveFloat(1.0f);
    for (int i = 0; i < 4; ++i)
        file.SaveFloat(0.0f);
    file.SaveInt(0);
    file.SaveInt(int(header.records.size()));
    for (const LibraryItemRecord& r : header.records)
    {
        file.SaveInt(r.kind);
        file.SaveInt(r.value);
        file.SaveFloat(r.x);
        file.SaveFloat(r.y);
    }
    // Measured before the trailer is written, so the trailer is not counted. A 100-byte picture
    // with a 300-byte block ends in the magic, 100 and 300.
    const int size = file.GetPosition() - start;
    file.SaveUInt(PackedFileMagic);
    file.SaveInt(start);
    file.SaveInt(size);
    return file.GetBufferAsString();
}

void ActivityTest::SetUp()
{
    mLogger = std::make_unique<SLVLogger>();
    mClasses = std::make_unique<LuaClassMan>();
    mPresets = std::make_unique<LuaPresetMan>();
    mData = std::make_unique<TempDataFolder>();
    const std::u16string base = mData->DrivePath().substr(std::u16string(u"DATA:").size());
    for (int i = 0; i < 4; ++i)
    {
        mData->MakeFolder(kFolders[i]);
        mLibraries[i].Load(base + u"\\" + std::u16string(kFolders[i], kFolders[i] + std::char_traits<char>::length(kFolders[i])),
                           u"*.png");
        // The old pointer must be saved before the next statement overwrites it.
        mSaved[i] = *Global(i);
        *Global(i) = &mLibraries[i];
    }
    mScene = MakeScene();
    NamesOf(Core()).mName = "Testscene";
}

void ActivityTest::TearDown()
{
    // The scene goes while the globals still point at the fixture's libraries.
    mScene.reset();
    for (int i = 0; i < 4; ++i)
        *Global(i) = mSaved[i];
    mData.reset();
    mPresets.reset();
    mClasses.reset();
    mLogger.reset();
}

void ActivityTest::AddBlueprint(Library library, const std::string& name, const BlueprintHeader& header,
                                const std::vector<std::string>& art)
{
    mData->WriteFile(std::string(kFolders[library]) + "/" + name + ".png", PackedBlueprint(name, art, header));
    mLibraries[library].Reload();
}

void ActivityTest::AddEntries(int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        ActivityBlueprint* entry = A().AddNewBlueprint();
        // The count already includes the new entry, hence the -1: numbering starts at e0.png and
        // continues over repeated calls.
        entry->mName = "e" + std::to_string(A().GetCount() - 1) + ".png";
    }
}

}  // namespace SLV::test
