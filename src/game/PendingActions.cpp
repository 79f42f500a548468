#include "game/PendingActions.h"

#include <SDL2/SDL_keycode.h>

#include "assembly/Assembly.h"
#include "foundation/File.h"
#include "foundation/PackedFile.h"
#include "foundation/Rect.h"
#include "game/GameInput.h"
#include "game/SLVGame.h"
#include "gameplay/SceneCopies.h"
#include "physics/materials/MaterialMan.h"
#include "world/SceneDayLight.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

// Reads a request and clears it in one step.
bool Take(bool& request)
{
    const bool taken = request;
    request = false;
    return taken;
}

std::string Take(std::string& request)
{
    std::string taken;
    taken.swap(request);
    return taken;
}

}  // namespace

int PendingActions::RunGroupA()
{
    SLVGame& game = mGame;
    if (Take(game.mCurrentScene->mBlueprintPhotoRequest))
    {
        SaveEditedBlueprint(*game.mCurrentScene);
        return 1;
    }
    if (Take(game.mGameScene.Copies().mSaveBPRequested))
    {
        SaveEditedPS(&game.mGameScene);
        return 2;
    }
    if (Take(game.mMenuScene.Copies().mSaveBPRequested))
    {
        SaveEditedPS(&game.mMenuScene);
        return 3;
    }
    if (gMaterialMan && Take(gMaterialMan->mPSResavePending))
    {
        SaveMaterialPSs();
        return 4;
    }
    return 0;
}

int PendingActions::RunGroupB()
{
    SLVGame& game = mGame;
    if (Take(game.mCurrentScene->mSaveRequested))
    {
        SaveSceneToMainLibrary(*game.mCurrentScene);
        return 1;
    }
    if (!game.mSaveLibrarySceneAsRequest.empty())
    {
        SaveLibrarySceneAs(Take(game.mSaveLibrarySceneAsRequest));
        return 2;
    }
    if (!game.mSaveLibraryBlueprintAsRequest.empty())
    {
        SaveLibraryBlueprintAs(Take(game.mSaveLibraryBlueprintAsRequest));
        return 3;
    }
    if (game.mBlueprintsToResave.count > 0)
    {
        ResaveQueuedBlueprints();
        return 4;
    }
    return 0;
}

int PendingActions::RunGroupC()
{
    SLVGame& game = mGame;
    if (!game.mSaveSceneFragmentRequest.empty())
    {
        SaveSceneFragment(Take(game.mSaveSceneFragmentRequest));
        return 1;
    }
    if (!game.mCreateTextureRequest.empty())
    {
        CreateTextureFromLayer(Take(game.mCreateTextureRequest));
        game.mCreateTextureLayer = 0;
        return 2;
    }
    if (Take(game.mExportAllBlueprintsRequested))
    {
        ExportAllBlueprints();
        return 3;
    }
    if (Take(game.mResaveAllBlueprintsRequested))
    {
        ResaveAllBlueprints();
        return 4;
    }
    if (game.mCurrentScene->mDayLightBaking)
    {
        BakeDayLightStep(*game.mCurrentScene);
        return 5;
    }
    if (!game.mSceneToLoad.empty())
    {
        ShowSceneLoadMessage();
        return 6;
    }
    return 0;
}

namespace {

bool IsListed(const AssemblyList& list, const Assembly* assembly)
{
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i] == assembly)
            return true;
    return false;
}

}  // namespace

void PendingActions::SaveEditedBlueprint(Scene& scene)
{
    Assembly* assembly = scene.mBlueprintPhotoAssembly;
    scene.mBlueprintPhotoAssembly = nullptr;
    // The assembly may have been deleted since the request was made.
    if (!assembly || (assembly != scene.mEditAssembly && !IsListed(scene.mAssemblies, assembly) &&
                      !IsListed(scene.mBlueprintEditAssemblies, assembly)))
        return;
    // Until the renderer draws a fresh preview off-screen, the stored picture is kept.
    File picture;
    scene.SaveBlueprintFile(assembly->GetFileDirW(), assembly, picture, true, PackedTextBlueprint, true, false,
                            RectF());
    // A load that waited for this save goes ahead now (the pending mark lets it past the unsaved check).
    if (scene.mPendingBlueprintLoad && !scene.mPendingBlueprintName.empty())
    {
        const std::string name = scene.mPendingBlueprintName;
        scene.LoadBlueprintForEditing(name);
    }
}

// The actions render and save with the renderer's off-screen pictures and the
// scene files; each has taken its request and does nothing more yet.
void PendingActions::SaveEditedPS(Scene*) {}
void PendingActions::SaveMaterialPS(PS*) {}
void PendingActions::SaveMaterialPSs() {}
void PendingActions::SaveSceneToMainLibrary(Scene&) {}
void PendingActions::SaveLibrarySceneAs(const std::string&) {}
void PendingActions::SaveLibraryBlueprintAs(const std::string&) {}

void PendingActions::ResaveQueuedBlueprints()
{
    mGame.mBlueprintsToResave.Clear();
}

void PendingActions::SaveSceneFragment(const std::string&) {}
void PendingActions::CreateTextureFromLayer(const std::string&) {}
void PendingActions::ExportAllBlueprints() {}
void PendingActions::ResaveAllBlueprints() {}
void PendingActions::BakeDayLightStep(Scene& scene)
{
    // Esc pressed or held cancels; the first frame of a bake resets the scene.
    GameInput* input = gGameInput;
    if (input && (input->IsKeyPressed(0, SDLK_ESCAPE) || input->IsKeyDown(0, SDLK_ESCAPE)))
    {
        scene.DayLight().CancelDayLightBake();
        return;
    }
    if (scene.DayLight().mDayLightBakeFlag)
    {
        scene.DayLight().mDayLightBakeFlag = false;
        mGame.DoSceneReset(false);
    }
    scene.DayLight().BakeDayLightStep();
    if (!scene.mDayLightBaking)
        scene.mDiscoveryMapReset = true;
}
void PendingActions::ShowSceneLoadMessage() {}

}  // namespace SLV
