#include "game/LibraryReloadScheduler.h"

#include <algorithm>
#include <vector>

#include "audio/SoundLib.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "persistence/FileLibrary.h"
#include "render/Picture.h"
#include "render/PictureMan.h"
#include "render/TextureMan.h"

namespace SLV {

namespace {

FileLibrary* LibraryOf(ReloadTimerId id)
{
    switch (id)
    {
    case ReloadChangedBlueprints:
    case RescanBlueprints:
        return gBlueprintLib;
    case ReloadChangedWorkshopBPs:
        return gWorkshopBPLib;
    case ReloadChangedDownloadedBPs:
        return gDownloadedBPLib;
    case ReloadChangedSceneBPs:
        return gSceneBPLib;
    case ReloadChangedScenes:
    case RescanScenes:
        return gSceneLib;
    case ReloadChangedWorkshopScenes:
        return gWorkshopSceneLib;
    case ReloadChangedDownloadedScenes:
        return gDownloadedSceneLib;
    case ReloadChangedFragments:
        return gSceneFragmentLib;
    case ReloadChangedPSs:
    case RescanPSs:
        return gPSLib;
    case ReloadChangedMaterialPSs:
    case RescanMaterialPSs:
        return gMaterialPSLib;
    default:
        return nullptr;
    }
}

// Reloads the changed texture files and logs what the program now holds of
// each: a picture in use shows its new size.
void ReloadChangedTextureFiles()
{
    if (!gTextureMan || gTextureMan->mFileChanges.count == 0)
        return;
    std::vector<std::u16string> names;
    for (int i = 0; i < gTextureMan->mFileChanges.count; ++i)
    {
        const FileChange& change = *gTextureMan->mFileChanges.data[i];
        if (change.action != FileRemoved && std::find(names.begin(), names.end(), change.path) == names.end())
            names.push_back(change.path);
        LogLine(std::string(change.action == FileRemoved ? "Texture file removed: " : "Reloading texture ") +
                WStringToString(change.path));
    }
    gTextureMan->ProcessFileChanges();
    if (!gPictureMan)
        return;
    for (const std::u16string& name : names)
    {
        const Picture* picture = gPictureMan->FindPicture(u"Textures\\" + name);
        if (picture && picture->mLoaded)
            LogLine("Texture reloaded: " + WStringToString(name) + " (" + IntToString(picture->mFullSize.mX) +
                    " x " + IntToString(picture->mFullSize.mY) + ")");
    }
}

void RunReload(ReloadTimerId id)
{
    switch (id)
    {
    case ReloadChangedTextures:
        ReloadChangedTextureFiles();
        return;
    case RescanTextures:
        if (gTextureMan)
        {
            LogLine("Rescanning textures");
            gTextureMan->RescanTextures();
        }
        return;
    case ReloadChangedSounds:
        if (gSoundLib)
            gSoundLib->ApplyChanges();
        return;
    case RescanBlueprints:
    case RescanPSs:
    case RescanMaterialPSs:
    case RescanScenes:
        if (FileLibrary* library = LibraryOf(id))
            library->Reload();
        return;
    default:
        if (FileLibrary* library = LibraryOf(id))
            library->ApplyFileChanges();
        return;
    }
}

}  // namespace

void LibraryReloadScheduler::ScheduleRescans()
{
    Restart(RescanBlueprints);
    Restart(RescanPSs);
    Restart(RescanMaterialPSs);
    Restart(RescanScenes);
}

void LibraryReloadScheduler::Process(float frameSeconds, bool force)
{
    for (int i = 0; i < ReloadTimerCount; ++i)
    {
        ReloadTimer& timer = mTimers[i];
        if (timer.mDone)
            continue;
        timer.mTime += frameSeconds;
        if (!force && timer.mTime < DelaySeconds)
            continue;
        timer.mDone = true;
        RunReload(ReloadTimerId(i));
    }
}

}  // namespace SLV
