// The simulated world, as far as the application shell uses it so far: its
// name and window, the textures waiting to be preloaded, the flags the shell
// reads, its players, and the loading screen's fade.
#pragma once

#include <cstdint>
#include <string>

#include "audio/SoundSet.h"
#include "foundation/Angle.h"
#include "foundation/BasicArray.h"
#include "foundation/Color.h"
#include "foundation/DefaultMan.h"
#include "foundation/RandomGenerator.h"
#include "foundation/StringArray.h"
#include "foundation/Vector.h"
#include "particles/PSList.h"
#include "foundation/RandomGenerator.h"
#include "physics/AssemblyList.h"
#include "physics/ExplosionWave.h"
#include "physics/Joint.h"
#include "physics/MOList.h"
#include "physics/grid/WorldGrid.h"
#include "render/Mesh.h"
#include "world/DayLightAnim.h"
#include "world/LayerList.h"
#include "world/TimerList.h"
#include "world/LightList.h"

namespace SLV {

class Assembly;
class Controller;
class Light;
class LuaMan;
class MO;
class PS;
class SceneTerrain;
class SceneTimers;
class TO;
class SceneSounds;
class Sound;
class ScenePhysics;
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

    // Script timers (world/SceneTimers.cpp).
    Timer* CreateTimer();
    Timer* CreateTimer(float limit);
    Timer* CreateTimer(float time, float limit);
    Timer* CreateTimer(float time, float limit, bool paused, bool looping);
    void DestroyTimer(Timer* timer);
    void UpdateTimers();
    // The first MO a ray meets before any terrain, ignoring one MO and one
    // assembly; null for none.
    MO* RayCastMO(const VectorF& from, const VectorF& to, VectorF* outHit, MO* ignoreMO, Assembly* ignoreAssembly);
    // True when no scene object but the given one carries the edit id.
    bool IsEditIdUnique(int32_t id, const void* object) const;
    // Particle systems whose layer quad-tree entries are refreshed before the
    // next drawn frame; each is queued once.
    void QueuePSReindex(PS* ps);
    void UnqueuePSReindex(PS* ps);
    // Particle effects on terrain and bodies (defined in gameplay/).
    void DentTO(TO* to, VectorF point, VectorF velocity, VectorF normal);
    void DentMO(MO* mo, VectorF point, VectorF velocity, VectorF normal, float power, int32_t edge);
    void EntryWoundMO(MO* mo, int32_t& triangle, VectorF& point, VectorF velocity, float weight, float power);
    void ExitWoundMO(MO* mo, int32_t& triangle, VectorF& point, VectorF velocity, float weight, float power);
    void HeatMOByParticle(MO* mo, VectorF point, float heat);
    void EtchMOByParticle(MO* mo, VectorF point, float power, float meltSpeed);
    // The scene's sounds (world/SceneSounds.h). A set name that the scene's
    // sound sets do not hold plays nothing; PlayAmbientSound and
    // PlayAmbientSoundLoop then try the file "Ambience\<name>.ogg".
    Sound* PlayEffectSound(SoundSet* set, const VectorF& position);
    Sound* PlaySoundAt(const std::string& name, const VectorF& position);
    Sound* PlaySoundAt(const std::string& name, const VectorF& position, float pitch);
    Sound* PlaySoundUI(const std::string& name);
    Sound* PlaySoundPreview(const std::string& name);
    Sound* PlayAmbientSound(const std::string& name);
    Sound* PlaySoundLoopAt(const std::string& name, const VectorF& position);
    Sound* PlayAmbientSoundLoop(const std::string& name, float fadeInSeconds, float fadeOutSeconds);
    Sound* PlayVoiceSound(const std::string& name);
    Sound* PlayVoiceSoundBG(const std::string& name);
    void RemoveSound(Sound* sound);
    void StopAllSounds();
    // Once per scene update: delays counted down, the listener moved to the camera.
    void UpdateSounds(const VectorF& cameraPosition, const Angle& cameraAngle, float cameraZoom, float seconds);

    // Physics (world/ScenePhysics): the physics part of the scene update,
    // new world MOs, the joint break pass, explosion waves and joint deletion.
    void Update();
    MO* AddMO(bool twin);
    void UpdateBreakingJoints();
    void BreakJointNow(int32_t index);
    void MakeExplosionWave(VectorF centre, float radius, float power);
    void MakeExplosionWave(VectorF centre, float radius, float power, float breakRadius, float breakPower);
    void MakeExplosionWave(VectorF centre, float radius, float power, float breakRadius, float breakPower,
                           float delay);
    void DeleteJoint(Joint* joint);

    // The player bound to an input device (0 = keyboard and mouse, else a game controller id).
    Controller* GetControllerWithGameControllerAttached(int32_t deviceId);

    std::string mName;
    VectorI mWindowSize;
    SoundSetMan mSoundSets;
    SoundDelayList mSoundDelayList;
    BasicArray<Sound*> mSounds{16};  // the Sounds attached to the scene, in attach order
    RandomGenerator mRandom;
    // Set while the scene advances steps without presenting them: no sound starts.
    bool mDayLightBaking = false;
    SceneSounds* mSceneSounds = nullptr;  // owned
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
    BasicArray<PS*> mPSsToReindex;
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
    // Set up once with the scene; the physics and the queries share it.
    WorldGrid mWorldGrid;
    // Script and ray-cast wires, a line list emptied every step.
    Mesh mDebugWireMesh;

    BasicArray<int32_t> mTimerIDs;  // the scene scripts' timers in update order
    TimerList mTimers;
    TimerList mBlueprintEditTimers;

    float mDt = 1.0f / 210.0f;  // physics step (s)
    float mPhysicsFrequency = 210.0f;

    SceneTimers* mSceneTimers = nullptr;  // owned

    // Lights: the scene's and the blueprint editor's, the ids queued for
    // deletion at the end of the step, and the lights changed since the last
    // drawn frame (each is re-filed in the light tree of layer 0).
    LightList mLights;
    LightList mBlueprintEditLights;
    BasicArray<int32_t> mLightsToDelete;
    BasicArray<Light*> mChangedLights;
    // Next edit id of a terrain object, scene PS, light or activity entry.
    int32_t mNextEditId = 0;
    // The world's joints, assemblies and explosion waves, the physics step,
    // the MO pair tables (bounce, overlap, touched) and the generator that
    // seeds new objects; ScenePhysics drives them.
    JointList mJoints;
    AssemblyList mAssemblies;
    DefaultMan<ExplosionWave> mExplosionWaves;
    int32_t mMaxMOs = 1024;
    int32_t mMaxMOsLog2 = 10;
    int32_t mMaxAssemblies = 1024;
    BasicArray<uint8_t> mMOPairTables[3];
    ScenePhysics* mPhysics = nullptr;  // owned, never null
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
