// One frame as the frame driver asks the renderer for it, what the frame
// reads of the game object, what it reports back, and what draws it. Kept apart from
// Renderer.h so that the game's frame code needs no GL headers.
#pragma once

#include <cstdint>
#include <string>

struct SDL_Window;

namespace SLV {

class EditWindowMan;
class LoadingScreen;
class Mesh;
class Scene;

// What a frame reads of the game object: its edit windows, its main window,
// its closing text and the two scenes whose waiting textures are streamed.
struct FrameGame
{
    EditWindowMan* mEditWindows = nullptr;
    SDL_Window* mMainWindow = nullptr;
    std::string mClosingText;
    Scene* mGameScene = nullptr;
    Scene* mMenuScene = nullptr;
    // Drag and drop over the window: the border, highlight, mark and label meshes.
    bool mDragging = false;
    Mesh* mDragMeshes[4] = {nullptr, nullptr, nullptr, nullptr};
};

// What a frame changed that belongs to the game; the frame driver applies it.
struct FrameDrawReport
{
    Scene* mPreloaded = nullptr;   // its waiting textures were all uploaded
    Scene* mStreamed = nullptr;    // mStreamedCount textures uploaded from the end of its list
    int32_t mStreamedCount = 0;
    Scene* mBaked = nullptr;       // its scene map was baked
    bool mShortFrame = false;      // a long bake: the clock counts this frame as short
};

// Closing wins over loading; otherwise the world, or only the edit windows.
struct FrameRequest
{
    Scene* mScene = nullptr;
    FrameGame mGame;
    bool mClosing = false;
    bool mLoading = false;
    // What the loading path draws over the scene's HUD; null: the HUD only.
    LoadingScreen* mLoadingScreen = nullptr;
    bool mDrawSceneTexts = false;
    std::string mText;  // the status line, and the closing screen's text
    bool mEditWindowsOnly = false;
    bool mReloadShaders = false;
    bool mShowLogo = false;
    bool mCleanView = false;
    float mGamma = 1.0f;
    float mLightGamma = 1.0f;
    bool mToSceneTexture = false;
    bool mPresent = false;
    // Uploads a few waiting textures of the game or the menu scene.
    bool mStreamTextures = false;
    FrameDrawReport* mReport = nullptr;  // may be null
};

// What draws the frames: the world drawing fills it in from above the game;
// with none set (a renderer alone in a test) a frame draws nothing.
class FrameDrawer
{
public:
    virtual ~FrameDrawer() = default;
    virtual bool DrawFrame(const FrameRequest& /*request*/) { return false; }
    // A message over the faded scene, drawn and shown at once.
    virtual bool DrawMessageFrame(Scene* /*scene*/, const std::string& /*title*/, const std::string& /*subtitle*/,
                                  uint8_t /*alpha*/)
    {
        return false;
    }
    // The scene's discovery map file; false when there is no map to save or
    // load, or the file could not be written or was refused.
    virtual bool SaveDiscoveryMap(Scene* /*scene*/) { return false; }
    virtual bool LoadDiscoveryMap(Scene* /*scene*/) { return false; }
};

}  // namespace SLV
