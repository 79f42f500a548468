/*
 * Gathers a scene's parts and the game's state into the structs the renderer draws from, and
 * carries what the renderer reports back into the game. A draw goes one way: build the scene and
 * game views, put them in a request, draw, then apply the report that the draw filled in. The
 * views refer to live objects, so the scene has to outlive the draw.
 */
#include "game/FrameDrawing.h"

#include <optional>

#include "foundation/settings/UserConfig.h"
#include "game/FrameClock.h"
#include "game/GameHooks.h"
#include "game/MaintenanceCalls.h"
#include "game/SLVGame.h"
#include "game/WindowState.h"
#include "render/Renderer.h"
#include "world/SceneDrawing.h"
#include "world/SceneRequests.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

// Only the count shrinks; the textures themselves are not touched here. From 5 entries a count of
// 2 leaves the first 3, and a count of 7 empties the list instead of going below zero.
void DropLastTextures(BasicArray<Texture*>& list, int32_t count)
{
    list.count = count >= list.count ? 0 : list.count - count;
}

}  // namespace

FrameScene MakeFrameScene(Scene& scene)
{
    // The values are matched to the members by position, so a change of member order in FrameScene
    // has to be repeated here. The starred pointers must already be set.
    return FrameScene{*scene.mNames,        *scene.mStep,       *scene.mMode,          *scene.mRuntime,
                      *scene.mLists,        *scene.mEditLists,  scene.Cameras(),       scene.Drawing(),
                      scene.DayLight(),     scene.Terrain(),    scene.DrawLists(),     scene.Requests(),
                      scene.Update(),       scene.Services(),   scene.Fields(),        scene.EditorState(),
                      scene.Copies(),       scene.StatusLine(), scene.MeasureLines(),  scene.SetUp(),
                      scene.HTMLElements(), scene.Constructs(), scene.BlueprintUndo(), scene.BlueprintEditLoads()};
}

FrameGame MakeFrameGame(SLVGame& game)
{
    FrameGame frame;
    frame.mEditWindows = &game.mEditWindows;
    frame.mMainWindow = game.mWindow.mWindow;
    frame.mGameSceneRequests = &game.mGameScene.Requests();
    frame.mMenuSceneRequests = &game.mMenuScene.Requests();
    frame.mDragOverlay = game.EditorFrame().DragOverlay();
    if (MaintenanceCalls* services = game.EditorFrame().Maintenance())
        frame.mClosingText = services->GetClosingAppString();
    return frame;
}

void ApplyFrameDrawReport(SLVGame& game, const FrameDrawReport& report)
{
    if (report.mPreloaded)
        report.mPreloaded->mPreloadList.count = 0;
    // Unlike the preloaded list above, this one loses only the reported number of entries from its
    // end; the others wait for later frames.
    if (report.mStreamed)
        DropLastTextures(report.mStreamed->mPreloadList, report.mStreamedCount);
    if (report.mBaked)
        report.mBaked->mHasPreview = false;
    // The long bake is not counted as game time.
    if (report.mShortFrame && game.mClock.mShortFrames == 0)
        game.mClock.mShortFrames = 1;
}

bool DrawGameFrame(SLVGame& game, Scene* scene, bool closing, bool loading, const std::string& text)
{
    if (!gRenderer)
        return false;
    const float gamma = gUserConfig ? gUserConfig->mGammaCorrection : 1.0f;
    const float lightGamma = gUserConfig ? gUserConfig->mGammaCorrectionLights : 1.0f;
    FrameDrawReport report;
    FrameRequest request;
    // Declared outside the branch because the request points at it until DrawFrame returns.
    std::optional<FrameScene> frame;
    if (scene)
        frame.emplace(MakeFrameScene(*scene));
    request.mScene = frame ? &*frame : nullptr;
    request.mGame = MakeFrameGame(game);
    request.mClosing = closing;
    request.mLoading = loading;
    if (loading)
        request.mLoadingScreen = &game.mLoadingScreen;
    request.mDrawSceneTexts = true;
    request.mText = text;
    request.mGamma = gamma;
    request.mLightGamma = lightGamma;
    request.mPresent = true;
    request.mStreamTextures = true;
    request.mReport = &report;
    gRenderer->Draw().DrawFrame(request);
    ApplyFrameDrawReport(game, report);
    return true;
}

}  // namespace SLV
