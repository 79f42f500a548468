// Feeds arbitrary bytes to the scene file reader: the container, the scene
// header of any version, the embedded files, the carried blueprints, the body
// and the day-light block. One scene without a world grid serves the whole
// run, so a load costs what the reader does and not a grid rebuild. Input:
// byte 0 picks the stage: even values load the rest as the packed scene file
// (odd as a fragment), values from 4 to 239 read only the body from the
// rest, and 240 and more build an embedded-files section of many entries
// (bytes 1-2 their count, the rest their names, split at 0 bytes, and
// sizes) and read it as a scene would. What an input added to the scene and extracted to disk is removed
// before the next one; the scene itself is never cleared by the target, since
// a clear opens a new Lua state (the loader still clears when a header reads).
#include "assembly/Activity.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/StringArray.h"
#include "gameplay/SceneContent.h"
#include "persistence/SceneFileIO.h"
#include "persistence/SceneRecords.h"
#include "platform/win/WinApi.h"
#include "world/SceneDayLight.h"
#include "world/SceneEditMode.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneSounds.h"
#include "world/SceneTerrain.h"
#include "world/Water.h"
#include "world/scene/Scene.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace SLV;

namespace {

Scene* gScene = nullptr;
std::string gData;

void RemoveExtracted()
{
    std::error_code ec;
    for (const char* folder : {"Textures/Scenes", "Audio/Scenes", "Blueprints/Scenes", "Scenes"})
        std::filesystem::remove_all(gData + "/" + folder, ec);
}

// Deletes what a read can add, and lets the lists hand out ids from 0 again.
void UndoInput(Scene& s)
{
    s.Sounds().StopAllSounds();
    s.mRuntime->mActivity->DeleteAllBlueprints();
    for (int32_t i = s.mLists->mAssemblies.count - 1; i >= 0; --i)
        s.Content().DeleteAssembly(s.mLists->mAssemblies.data[i]);
    s.Content().DeleteAllMOs(false);
    for (int32_t i = s.mLists->mJoints.count - 1; i >= 0; --i)
        s.Content().DeleteJointAt(i, false);
    for (int32_t i = s.mLists->mPSs.mPSs.count - 1; i >= 0; --i)
        s.Content().DeletePSAt(i, false);
    for (int32_t i = s.mLists->mLights.GetCount() - 1; i >= 0; --i)
        s.Content().DeleteLightAt(i, false);
    while (s.Terrain().mTOs.count > 0)
        s.Terrain().DeleteTO(s.Terrain().mTOs.count - 1);
    s.Terrain().mWaters.DeleteAll();
    s.mLists->mAssemblies.Init(s.mLists->mMaxAssemblies);
    s.mLists->mMOs.Init(s.mLists->mMaxMOs);
    s.mLists->mPSs.RebuildIndex();
    s.mLists->mLights.RebuildIndex();
    for (int32_t i = 0; i < s.mLists->mLayers.mLayers.count; ++i)
        s.mLists->mLayers.mLayers.data[i]->Clear();
    s.Terrain().mGroups.DeleteAll();
    while (s.Sounds().mSoundSets.count > 0)
        s.Sounds().mSoundSets.DeleteAt(s.Sounds().mSoundSets.count - 1);
    s.FileIO().mEmbeddedBlueprints.Clear();
    s.DayLight().mDayLight.CompleteFrameLoads();
    s.DayLight().mDayLight.DropBakedData();
    s.mMode->mNextEditId = 0;
}

// A section of count entries whose names cycle through the parts of the
// input, each with a few bytes of its own; names repeat or differ as the
// input says, which is what the caps and the renaming budget are for.
void ReadManyEntries(const uint8_t* data, size_t size, uint32_t count)
{
    std::vector<std::string> names;
    std::string part;
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0)
        {
            names.push_back(part);
            part.clear();
        }
        else
            part += char(data[i]);
    }
    names.push_back(part);
    File section;
    section.SaveInt(int32_t(count));
    for (uint32_t i = 0; i < count; ++i)
    {
        section.SaveString(names[i % names.size()]);
        section.SaveInt(int32_t(i % 7));
    }
    for (uint32_t i = 0; i < count; ++i)
        section.SaveBytes("ENTRIES", int(i % 7));
    section.SaveInt(0);
    section.Seek(0);
    WStringArray stored, renamed, storedSounds, renamedSounds;
    ReadEmbeddedFiles(section, stored, renamed, u"Scenes\\Fuzz", storedSounds, renamedSounds, u"Scenes\\Fuzz");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Refused reads are reported on stderr; only the engine's messages are
    // silenced, the sanitizers write to descriptor 2.
    if (FILE* quiet = std::fopen("/dev/null", "w"))
        stderr = quiet;
    static SLVLogger logger;
    // The data drive is the fuzzer's own build folder: nothing else lives there.
    gData = win::NativePath(ResolvePath(u"DATA:"));
    gScene = new Scene();
    gScene->mNames->mName = "Fuzz";
    std::atexit(RemoveExtracted);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1 << 22))
        return 0;
    const uint8_t stage = data[0];
    if (stage >= 240 && size >= 3)
    {
        ReadManyEntries(data + 3, size - 3, uint32_t(data[1]) | uint32_t(data[2]) << 8);
        RemoveExtracted();
        return 0;
    }
    if (stage >= 4)
    {
        File body;
        body.SaveBytes(data + 1, int(size - 1));
        body.Seek(0);
        gScene->FileIO().ReadScene(body, nullptr, nullptr, nullptr, nullptr, u"", u"");
        UndoInput(*gScene);
        return 0;
    }
    const bool fragment = (stage & 1) != 0;
    const std::u16string folder = fragment ? u"Scenes\\Fragments" : u"Scenes";
    CreateFolders(u"DATA:", folder);
    File file;
    file.SaveBytes(data + 1, int(size - 1));
    file.Save(u"DATA:" + folder + u"\\Fuzz.png");
    gScene->FileIO().LoadScene(u"Fuzz", {.mFragment = fragment});
    UndoInput(*gScene);
    RemoveExtracted();
    return 0;
}
