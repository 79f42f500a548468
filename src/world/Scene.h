// The simulated world, as far as the application shell uses it so far: its
// name and window, the textures waiting to be preloaded, the flags the shell
// reads, its players, and the loading screen's fade.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/Color.h"
#include "foundation/DefaultMan.h"
#include "foundation/StringArray.h"
#include "foundation/Vector.h"
#include "particles/PSList.h"
#include "physics/MOList.h"
#include "render/Mesh.h"
#include "world/DayLightAnim.h"
#include "world/LayerList.h"

namespace SLV {

class Assembly;
class Controller;
class LuaMan;
class PS;
class SceneTerrain;
class Texture;

class Scene
{
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Sets the scene up for the window and the physics step of 1 / frequency.
    void Init(const VectorI& windowSize, int32_t updateFrequency, const std::string& userName,
              const std::string& computerName);
    void SetName(const std::string& name) { mName = name; }
    // Switches the edit mode, 0 (scene) to 10 (tests); other values are ignored.
    void SetEditWhat(int32_t mode);
    // One-time set-up: opens the scene's Lua state; default layers and the
    // world grid come with the scene core.
    void SetUp();
    // Loads a scene file (with fragment set, one of "Scenes\Fragments") into
    // the scene; with extractOnly set, only extracts the data it carries.
    // False when the file cannot be read.
    bool LoadScene(const std::u16string& name, bool asPath, bool createActivityAssemblies, bool fragment,
                   bool extractOnly);
    // Loads a library blueprint into the blueprint editor; false when it fails.
    bool LoadBlueprintForEditing(const std::string& name);
    // Frames the game camera on the human players' assemblies; brings every
    // layer's view up to date for the camera in use.
    void UpdateCameraFromControllers();
    void UpdateLayersForCamera();
    // Bake-run steps: terrain objects overlapping later ones are selected and
    // deleted, terrain lines re-entered into the world grid, day light baked.
    void SelectOverlappingTOs();
    void DeleteSelectedTOs();
    void RebuildWorldGridTerrain();
    void ComputeDayLightAnim();
    // The statistics text headed "SCENE:"; returns text.
    std::string& GetStatsText(std::string& text) const;
    bool HasTag(const std::string& tag) const { return mTags.Contains(tag); }
    // Appends every texture the scene uses to the list.
    void CollectUsedTextures(BasicArray<Texture*>& list);
    // Returns and clears the one-shot request to save the discovery map.
    bool TakeSaveDiscoveryMapRequest();
    // A Lua text the scene runs in its state at its next update.
    void SetPendingScript(const std::string& text) { mPendingScript = text; }
    // Saves the blueprint being edited and remembers it as the user's last
    // edited blueprint; false when none is edited or the save failed.
    bool SaveEditedBlueprint();
    // The particle system being edited; null when none.
    PS* GetSelectedPS() { return mEditedPS; }
    // Moves the particle-system selection one level up its tree.
    void SelectParentPS();

    // The start-up loading screen and the one of a scene load during play; each
    // call also runs the loading screen's fade-out (ui/LoadingScreen.cpp).
    void UpdateLoadingScreen(bool luaDebugging, const std::string& mainText, const std::string& stageText,
                             const std::string& noticeText);
    void UpdateSceneLoadingScreen(const std::string& sceneName, const std::string& stageText);

    // Gravity at a world point: the scene's constant gravity until the world
    // grid's gravity field exists.
    VectorF GetGravityAtPoint(const VectorF&) const { return mGravity; }

    // Terrain objects and water (world/SceneTerrain.h): changed terrain lines
    // go back into the world grid once per update; in edit mode the editor's
    // frame counters of every terrain object advance after the particle steps.
    void UpdateChangedTOLines();
    void AdvanceTOFrameCounters();

    // The player bound to an input device (0 = keyboard and mouse, else a game controller id).
    Controller* GetControllerWithGameControllerAttached(int32_t deviceId);

    std::string mName;
    VectorI mWindowSize;
    int32_t mUpdateFrequency = 120;
    BasicArray<Texture*> mPreloadList;  // emptied by the main loop once drawn with preloading
    bool mPaused = false;
    bool mIsMenuScene = false;  // pausing is refused in the menu scene
    int32_t mUpdateCount = 0;   // updates since the last reset
    bool mEditMode = false;
    int32_t mEditWhat = 1;  // edit mode: 0 scene, 1 blueprint ... 10 tests
    int32_t mEditCursorType = 0;  // 0..15
    bool mSaveDiscoveryMapRequest = false;
    // The players; gameplay/Controller.h defines them.
    DefaultMan<Controller> mControllers;
    // The movable objects and the particle systems of the world.
    MOList mMOList;
    VectorF mGravity{0.0f, -9.81f};
    PSList mPSList;
    StringArray mTags;
    // The scene's own Lua state; owned, never null.
    LuaMan* mLuaMan = nullptr;
    DayLightAnim mDayLightAnim;
    // Reported by the scene's Lua method WasLoadedFromMetaGame.
    bool mLoadedFromMetaGame = true;
    // The blueprint in the blueprint editor; null when none is edited.
    Assembly* mBlueprintEditAssembly = nullptr;
    bool mResetRequested = false;
    std::string mPendingScript;
    // Particle-system editing: the system being edited, the child system of
    // its tree that is selected, and the edit view's refresh request.
    PS* mEditedPS = nullptr;
    PS* mSelectedChildPS = nullptr;
    bool mPSEditViewRefresh = false;

    // Full-screen fade: its colour, and the elapsed and total time (s).
    ColorRGBA mFadeColor;
    float mFadeElapsed = 0.0f;
    float mFadeDuration = 0.0f;

    LayerList mLayers;
    // Owner of the terrain objects (mTOs) and water bodies (mWaters); never null.
    SceneTerrain* mTerrain = nullptr;

    // Loading screen: its texts as last built, and the fade-out run by the main
    // loop (started at 1.0 when preloading ends, reset to -1.0 for a scene load).
    std::string mLoadingTitle;
    std::string mLoadingStage;
    std::string mLoadingNotice;
    Mesh mLoadingScreenMesh;  // the texts in window pixels
    bool mLoadingFontTried = false;
    int32_t mLoadingFadeCounter = 0;
    float mLoadingFade = -1.0f;
    bool mLoadingFading = false;
    double mLoadingFadeLastMs = -1.0;
};

// The folder of a scene's own blueprints: "Blueprints\Scenes\" + its name.
std::u16string GetSceneBlueprintsFolder(const Scene& scene);

}  // namespace SLV
