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
#include "world/RayGridTable.h"
#include "world/TimerList.h"

namespace SLV {

class Assembly;
class Controller;
class LuaMan;
class PS;
class SceneTimers;
class Texture;
struct Timer;

class Scene
{
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Sets the scene up for the window and the physics step of 1 / frequency.
    void Init(const VectorI& viewport, int32_t physicsFrequency, const std::string& userName,
              const std::string& computerName);
    // Physics step 1 / f for the scene and its objects; f of 0 or less is refused.
    void SetPhysicsFrequency(int32_t f);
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

    // Ray-to-grid-cell tables of the ray lights (world/RayGridTable.cpp).
    void BuildRayGridTable(RayGridTable& table, int32_t directionCount) { table.Build(directionCount, mRayCellSize); }
    void TraceGridRay(const VectorF& end, BasicArray<RayGridCell>& cells) const
    {
        SLV::TraceGridRay(end, mRayCellSize, cells);
    }
    void FreeRayGridTables();

    // Script timers (world/SceneTimers.cpp).
    Timer* CreateTimer();
    Timer* CreateTimer(float limit);
    Timer* CreateTimer(float time, float limit);
    Timer* CreateTimer(float time, float limit, bool paused, bool looping);
    void DestroyTimer(Timer* timer);
    void UpdateTimers();

    // The player bound to an input device (0 = keyboard and mouse, else a game controller id).
    Controller* GetControllerWithGameControllerAttached(int32_t deviceId);

    // Members in the order of the scene's data model; owner classes below.
    std::string mName;
    StringArray mTags;
    bool mPaused = false;
    int32_t mFrame = 0;  // update steps since the last reset
    bool mEditMode = false;
    // The scene's own Lua state; owned, never null.
    LuaMan* mLuaMan = nullptr;
    // The players; gameplay/Controller.h defines them.
    DefaultMan<Controller> mControllers;
    // The blueprint in the blueprint editor; null when none is edited.
    Assembly* mEditAssembly = nullptr;
    // One-shot request taken by the game's frame: reset after library files changed.
    bool mResetRequest = false;
    bool mSaveDiscoveryMapRequest = false;
    // Reported by the scene's Lua method WasLoadedFromMetaGame.
    bool mLoadedFromMetaGame = true;
    MOList mMOs;
    VectorF mGravity{0.0f, -9.81f};
    PSList mPSs;
    // Particle-system editing: the system being edited, the child system of
    // its tree that is selected, and the edit view's refresh request.
    PS* mEditedPS = nullptr;
    PS* mEditChildPS = nullptr;
    bool mPSEditViewRefresh = false;
    RayGridTable mRayTable1024;
    RayGridTable mRayTable256;
    float mRayCellSize = 0.25f;  // the world grid's cell size
    LayerList mLayers;
    int32_t mEditWhat = 1;  // edit mode: 0 scene, 1 blueprint ... 10 tests
    int32_t mEditCursorType = 0;  // 0..15

    BasicArray<int32_t> mTimerIDs;  // the scene scripts' timers in update order
    TimerList mTimers;
    TimerList mBlueprintEditTimers;

    // Full-screen fade: the current colour and its progress.
    ColorRGBA mFullScrFadeColor;
    Timer mFullScrFadeTimer{.mTimeLimit = 1.0f, .mHasLimit = true};

    DayLightAnim mDayLight;
    bool mIsMenuScene = false;  // pausing is refused in the menu scene

    float mDt = 1.0f / 210.0f;  // physics step (s)
    float mPhysicsFrequency = 210.0f;
    VectorI mViewport;  // window size given to Init

    // Shell state outside the data model: textures the main loop preloads
    // (emptied once drawn) and a Lua text run at the next update.
    BasicArray<Texture*> mPreloadList;
    std::string mPendingScript;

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

    // Owner classes of the scene's behaviour (owned); Scene:: names forward to them.
    SceneTimers* mSceneTimers = nullptr;
};

// The folder of a scene's own blueprints: "Blueprints\Scenes\" + its name.
std::u16string GetSceneBlueprintsFolder(const Scene& scene);

}  // namespace SLV
