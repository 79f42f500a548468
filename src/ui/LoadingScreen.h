// The engine and game loading screens, rebuilt each pass into the loading
// scene's HUD text mesh and this screen's logo mesh, with a small particle
// effect stepped in real time; the frame's loading path draws them. The game
// holds one, beside the scene it draws into.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Color.h"
#include "render/Mesh.h"

namespace SLV {

class Assembly;
class SceneCameras;
class SceneContent;
class SceneDrawing;
class Texture;
struct SceneCore;
struct SceneStep;

class LoadingScreen
{
public:
    // The scene lends its HUD mesh, its view size and step (core and cameras),
    // and keeps the effect's assembly (content).
    LoadingScreen(SceneCore& core, SceneCameras& cameras, SceneDrawing& drawing, SceneContent& content);
    LoadingScreen(const LoadingScreen&) = delete;
    LoadingScreen& operator=(const LoadingScreen&) = delete;

    void DrawEngineLoadingScreen(bool luaDebugging, const std::string& first, const std::string& second,
                                 const std::string& third);
    void DrawGameLoadingScreen(const std::string& title, const std::string& second);
    // The start-up loading screen and the one of a scene load during play; each
    // call keeps the texts and draws the screen.
    void UpdateLoadingScreen(bool luaDebugging, const std::string& mainText, const std::string& stageText,
                             const std::string& noticeText);
    void UpdateSceneLoadingScreen(const std::string& sceneName, const std::string& stageText);
    // The fade to the game laid over the screen; transparent while not fading.
    ColorRGBA GetLoadingFadeColor() const;

    // Its texts as last built, and the fade-out run by the main loop (started
    // at 1.0 when preloading ends, reset to -1.0 for a scene load).
    std::string mLoadingTitle;
    std::string mLoadingStage;
    std::string mLoadingNotice;
    bool mLoadingFontTried = false;
    int32_t mLoadingFadeCounter = 0;
    float mLoadingFade = -1.0f;
    bool mLoadingFading = false;
    // The logo and the effect; the effect's file is tried once.
    Mesh mLoadingLogoMesh;
    Texture* mLoadingLogoTexture = nullptr;
    Assembly* mLoadingEffect = nullptr;
    bool mLoadingEffectFailed = false;
    // Real time: the last tick seen, the clock the texts pulse by, the effect's time not yet stepped.
    double mLoadingLastTick = -1.0;
    float mLoadingClock = 0.0f;
    float mLoadingEffectTime = 0.0f;

private:
    void AdvanceClock();
    bool BeginTexts(const char* logo);
    void PlaceLogo(const VectorF& centre);
    void StepEffect();
    VectorF HalfViewport() const;

    SceneStep& mStep;
    SceneCameras& mCameras;
    SceneDrawing& mDrawing;
    SceneContent& mContent;
};

}  // namespace SLV
