#include "editor/LibraryReloads.h"

#include "assembly/Assembly.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "game/EditedScene.h"
#include "game/LibraryReloadScheduler.h"
#include "gameplay/SceneContent.h"
#include "persistence/BlueprintFileIO.h"
#include "persistence/FileLibrary.h"
#include "ui/EditModePages.h"

namespace SLV {

namespace {

// Loading a library file writes out the textures, sounds and script it
// carries; each file is loaded once into an assembly that goes again.
void ExtractLibrary(Scene* scene, FileLibrary* library, const std::u16string& folder)
{
    if (!scene || !library)
        return;
    const EditedScene s = EditedSceneOf(*scene);
    // A copy: loading may bring the library's own listing up to date.
    const WStringArray files = library->mFiles.files;
    for (int32_t i = 0; i < files.count; ++i)
    {
        const std::u16string& file = files.strings[size_t(i)];
        Assembly* assembly = s.content.LoadAssemblyFromLibrary({.mOffWorld = true});
        if (!assembly)
            return;
        if (!s.blueprintFileIO.LoadBlueprintFile(
                {.mFolder = folder, .mFileName = file, .mRead = {.mPlacement = {.mDarkening = 0.0f}}}, assembly))
            SLVLogger::Error("Extracting " + WStringToString(folder) + "\\" + WStringToString(file) +
                             ": the file does not load, skipped");
        s.content.DeleteAssembly(assembly);
    }
}

}  // namespace

void LibraryReloads::ExtractAllBlueprints()
{
    ExtractLibrary(mCurrentScene, gBlueprintLib, u"Blueprints");
    ExtractLibrary(mCurrentScene, gWorkshopBPLib, u"Blueprints\\Workshop");
    ExtractLibrary(mCurrentScene, gDownloadedBPLib, u"Blueprints\\Downloaded");
}

void LibraryReloads::ExtractAllPSs()
{
    ExtractLibrary(mCurrentScene, gPSLib, u"Particle Systems");
}

void LibraryReloads::ExtractAllMaterialPSs()
{
    ExtractLibrary(mCurrentScene, gMaterialPSLib, u"Material PSs");
}

void LibraryReloads::LoadZurOzududa()
{
    mPages.Load(EditorPagesFolder);
}

void LibraryReloads::EdyReloadSceneBPLib()
{
    mReloads.RestartReloadTimer(LibSceneBPs);
}

}  // namespace SLV
