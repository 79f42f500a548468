// Blueprints a scene carries in its file: gathered from the activity when
// the scene is saved, read with the scene, and written out to the scene's own
// blueprint folder so that its activity builds from them.
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/StringArray.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "persistence/FileLibrary.h"
#include "persistence/SceneFileIO.h"
#include "persistence/SceneRecords.h"
#include "platform/win/WinFile.h"
#include "world/SceneIdentity.h"

namespace SLV {

void SceneFileIO::GatherActivityBlueprintFiles()
{
    mEmbeddedBlueprints.Clear();
    StringArray names;
    GetSceneActivityBlueprintNames(mRuntime, names);
    StringArray handled;
    const std::u16string folders[] = {u"DATA:" + mPeers.identity.GetSceneBlueprintsFolder(), u"DATA:Blueprints\\Workshop",
                                      u"DATA:Blueprints", u"DATA:Blueprints\\Downloaded"};
    for (int32_t i = 0; i < names.count; ++i)
    {
        const std::string& name = names.strings[size_t(i)];
        if (name == "Standard Kelvan" || handled.Find(name, handled.count) >= 0)
            continue;
        // Only a plain name may pick a file of the library folders.
        if (PlainFileName(name) == name)
            for (const std::u16string& folder : folders)
                if (mEmbeddedBlueprints.AddFile(name, folder))
                    break;
        handled.Add(name);
    }
}

bool SceneFileIO::ReadEmbeddedBlueprints(File& file)
{
    file.ReadByte();
    int32_t count = 0;
    // A record takes at least its byte, name length and size.
    if (!file.LoadInt(count) || !CountFits(file, count, 9))
        return false;
    const int32_t maxFiles = gSLVOptions ? gSLVOptions->mSceneEmbeddedFilesMax : 4096;
    if (count > maxFiles)
    {
        SLVLogger::Error("Scene file refused: it carries " + std::to_string(count) +
                         " blueprints, more than the limit of " + std::to_string(maxFiles));
        return false;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        file.ReadByte();
        std::string name;
        int32_t size = 0;
        if (!file.LoadString(name) || !file.LoadInt(size) || !CountFits(file, size, 1))
            return false;
        EmbeddedBlueprint* record = mEmbeddedBlueprints.mItems.AddNew();
        if (!record)
            return false;
        record->mName = name;
        if (!record->mFile.LoadFromFile(file, size))
            return false;
    }
    return true;
}

void SceneFileIO::ExtractSceneBlueprints()
{
    if (mEmbeddedBlueprints.mItems.count == 0)
        return;
    const std::string own = mPeers.identity.GetSceneFileName();
    if (PlainFileName(own) != own || own.empty())
    {
        SLVLogger::Error("Carried blueprints not written: the scene name is no file name: " + own);
        return;
    }
    const std::u16string folder = AddTrailingBackslash(mPeers.identity.GetSceneBlueprintsFolder());
    CreateFolders(u"DATA:", folder);
    bool written = false;
    for (int32_t i = 0; i < mEmbeddedBlueprints.mItems.count; ++i)
    {
        EmbeddedBlueprint& record = *mEmbeddedBlueprints.mItems.data[i];
        // A name that already ends in ".png" is not given a second one.
        std::u16string name = StringToWString(PlainFileName(record.mName));
        if (ToLowerW(GetExtensionW(name)) == u"png")
            name = RemoveExtensionW(name);
        if (name.empty())
            continue;
        // A different file of that name is never replaced: the blueprint
        // takes the next free name, as embedded textures do.
        std::u16string path = u"DATA:" + folder + name + u".png";
        const std::u16string wanted = name;
        for (int32_t attempt = 0; attempt < 1000 && FileExists(path) && !FileEqualsArchive(path, &record.mFile);
             ++attempt)
        {
            name = IncrementNameNumberW(name);
            path = u"DATA:" + folder + name + u".png";
        }
        if (FileExists(path))
        {
            if (!FileEqualsArchive(path, &record.mFile))
                SLVLogger::Error("Carried blueprint not written, no free name: " + record.mName);
            continue;
        }
        if (name != wanted)
            LogLine("Carried blueprint " + record.mName + " written as " + WStringToString(name) + ".png");
        written = SaveUnsynced(record.mFile, path) || written;
    }
    if (written)
        win::SyncFolderFiles(ResolvePath(u"DATA:" + folder));
    if (gSceneBPLib)
        gSceneBPLib->Load(RemoveTrailingBackslash(folder), u"*.png", mGameLinks);
}

bool SceneFileIO::HaveEmbeddedBlueprintsChanged() const
{
    if (!mIncludeBlueprints)
        return false;
    const std::u16string folder = u"DATA:" + mPeers.identity.GetSceneBlueprintsFolder() + u"\\";
    const DefaultMan<EmbeddedBlueprint>& items = mEmbeddedBlueprints.mItems;
    for (int32_t i = 0; i < items.count; ++i)
    {
        EmbeddedBlueprint* item = items.data[i];
        // A name read from a scene file names a file of that folder or none.
        if (!IsInsideRelativeName(item->mName) || item->mName.find_first_of("\\/") != std::string::npos)
            return true;
        if (!FileEqualsArchive(folder + StringToWString(item->mName) + u".png", &item->mFile))
            return true;
    }
    return false;
}

}  // namespace SLV
