// One frame as the frame driver asks the renderer for it, what the frame
// reads of the game object, what it reports back, and what draws it. Kept apart from
// Renderer.h so that the game's frame code needs no GL headers.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Rect.h"
#include "foundation/Vector.h"

struct SDL_Window;

namespace SLV {

class Assembly;
class BlueprintEditLoads;
class BlueprintUndo;
class EditWindowMan;
class File;
class LoadingScreen;
class Mesh;
class SceneCameras;
class SceneConstructs;
class SceneCopies;
class SceneDayLight;
class SceneDrawing;
class SceneDrawLists;
class SceneFields;
class SceneHTMLElements;
class SceneMeasureLines;
class SceneServices;
class SceneSetUp;
class SceneStatusLine;
class SceneTerrain;
class SceneUpdate;
struct BlueprintEditLists;
struct SceneEditMode;
struct SceneEditorState;
struct SceneLists;
struct SceneNames;
struct SceneRequests;
struct SceneRuntime;
struct SceneStep;

// A scene as the drawing reads it: the parts of its core and the owners the
// passes draw from, filled by whoever holds the scene (MakeFrameScene in the game).
struct FrameScene
{
    SceneNames& mNames;
    SceneStep& mStep;
    SceneEditMode& mMode;
    SceneRuntime& mRuntime;
    SceneLists& mLists;
    BlueprintEditLists& mEditLists;
    SceneCameras& mCameras;
    SceneDrawing& mDrawing;
    SceneDayLight& mDayLight;
    SceneTerrain& mTerrain;
    SceneDrawLists& mDrawLists;
    SceneRequests& mRequests;
    SceneUpdate& mUpdate;
    SceneServices& mServices;
    SceneFields& mFields;
    SceneEditorState& mEditorState;
    SceneCopies& mCopies;
    SceneStatusLine& mStatusLine;
    SceneMeasureLines& mMeasureLines;
    SceneSetUp& mSetUp;
    SceneHTMLElements& mHTMLElements;
    SceneConstructs& mConstructs;
    BlueprintUndo& mBlueprintUndo;
    BlueprintEditLoads& mBlueprintEditLoads;
};

// The drag-and-drop overlay as world drawing sees it: while a drag is over
// the window it asks for the four meshes in this order, each drawn at once.
class DragOverlayDraw
{
public:
    virtual ~DragOverlayDraw() = default;
    virtual bool IsDragOver() const = 0;
    virtual Mesh& DrawDropTargetBorders() = 0;
    virtual Mesh& DrawDropTargetHighlight() = 0;
    virtual Mesh& DrawDropTargetIcon() = 0;
    virtual Mesh& DrawDragInfo() = 0;
};

// What a frame reads of the game object: its edit windows, its main window,
// its closing text and the waiting textures of its two scenes, streamed.
struct FrameGame
{
    EditWindowMan* mEditWindows = nullptr;
    SDL_Window* mMainWindow = nullptr;
    std::string mClosingText;
    SceneRequests* mGameSceneRequests = nullptr;
    SceneRequests* mMenuSceneRequests = nullptr;
    // Null without an editor.
    DragOverlayDraw* mDragOverlay = nullptr;
};

// What a frame changed that belongs to the game; the frame driver applies it.
struct FrameDrawReport
{
    SceneRequests* mPreloaded = nullptr;  // its waiting textures were all uploaded
    SceneRequests* mStreamed = nullptr;   // mStreamedCount textures uploaded from the end of its list
    int32_t mStreamedCount = 0;
    SceneDrawing* mBaked = nullptr;  // its scene map was baked
    bool mShortFrame = false;        // a long bake: the clock counts this frame as short
};

// Closing wins over loading; otherwise the world, or only the edit windows.
struct FrameRequest
{
    const FrameScene* mScene = nullptr;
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
    virtual bool DrawMessageFrame(const FrameScene* /*scene*/, const std::string& /*title*/,
                                  const std::string& /*subtitle*/, uint8_t /*alpha*/)
    {
        return false;
    }
    // The scene's discovery map file; false when there is no map to save or
    // load, or the file could not be written or was refused.
    virtual bool SaveDiscoveryMap(const FrameScene* /*scene*/) { return false; }
    virtual bool LoadDiscoveryMap(const FrameScene* /*scene*/) { return false; }

    // Off-screen pictures for the game's saves; each answers false when it
    // rendered or wrote nothing (always, without a drawer).
    virtual bool RenderSceneThumbnail(const FrameScene* /*scene*/, const VectorI& /*size*/, File* /*file*/,
                                      bool /*discoveryOverlay*/, bool* /*hasTransparency*/, bool /*wholeScene*/)
    {
        return false;
    }
    virtual bool RenderBlueprintThumbnail(Assembly* /*assembly*/, File& /*file*/, bool* /*hasTransparency*/)
    {
        return false;
    }
    virtual bool RenderBlueprintPreview(Assembly* /*assembly*/, File* /*file*/, bool* /*hasTransparency*/,
                                        RectF* /*framed*/)
    {
        return false;
    }
    virtual bool RenderLayerTexture(const FrameScene* /*scene*/, File& /*file*/, int32_t /*layer*/, float /*scale*/)
    {
        return false;
    }
    virtual bool RenderPSThumbnail(const FrameScene* /*scene*/, File& /*file*/, bool* /*uniform*/) { return false; }
    // Uploads the scene's waiting textures at once and empties its list.
    virtual void PreloadSceneTextures(const FrameScene* /*scene*/) {}
};

}  // namespace SLV
