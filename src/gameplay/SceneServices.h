// Small scene services: activating an assembly with what it owns, the
// active-zone test, the selected assembly and its parts, putting the local
// player into a vehicle, the edit compass, the zoom fade, the sound
// listener, preloading, the scene's random numbers and the radars' step.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"
#include "render/Mesh.h"
#include "world/SceneParts.h"
#include "world/SceneTypes.h"

namespace SLV {

class Assembly;
class AssemblyList;
class GameInput;
class SceneAssemblyMoves;
class SceneCameras;
class SceneDrawing;
class SceneFields;
class ScenePlayers;
class SceneSounds;

// The mouse as the compass reads it: the left button held, pressed and
// released this frame, any button held, a drag, and the move in pixels.
struct CompassMouse
{
    VectorF mPosition{};
    bool mLeftHeld = false;
    bool mLeftPressed = false;
    bool mLeftReleased = false;
    bool mAnyHeld = false;
    bool mDragging = false;
    VectorF mMove{};
};

class SceneServices : SceneParts
{
public:
    SceneServices(SceneCore& core, SceneFields& fields, SceneCameras& cameras, SceneDrawing& drawing,
                  SceneSounds& sounds, ScenePlayers& players, SceneAssemblyMoves& moves);

    void SetAssemblyActive(Assembly* assembly, bool on);
    bool IsPointInActiveFragment(const VectorF& point) const;
    Assembly* GetSelectedAssembly() const;
    // The selected assembly's part at index becomes its and its list's
    // selection; an index out of range keeps a still valid one, else the first.
    void SelectAssemblyMO(int32_t index) { SelectAssemblyPart(0, index); }
    void SelectAssemblyJoint(int32_t index) { SelectAssemblyPart(1, index); }
    void SelectAssemblyPS(int32_t index) { SelectAssemblyPart(2, index); }
    void SelectAssemblyLight(int32_t index) { SelectAssemblyPart(3, index); }
    // The first assembly tagged "Kelvan" is selected and blinks; else the first one.
    void SelectKelvanAssembly();
    // The local human player's "Torso" onto the nearest free voluntary seat of the nearest "Vehicle".
    void PutKelvanInsideVehicle();
    void DrawCompass();
    // The compass with the mouse of the game's input.
    void UpdateCompass(const CompassMouse& mouse);
    float GetZoomFade() const;
    // The listener's zoom factor f (before its sixteenth power).
    float GetListenerZoomFactor() const;
    void UpdateSoundListener();
    void PreloadSounds();
    void PreloadUITextures();
    float GetRandom();
    float GetRandomF(float max);
    float GetRandomF(float min, float max);
    float GetRandomFS(float min, float max);
    void UpdateRadars();

    // The screen meshes the debug panels and the selection overlay build
    // during the update and the world drawing shows, in mHUDMeshes.
    enum HUDMeshSlot : int32_t
    {
        PhysicsDebugSlot = 5,
        PhysicsPanelSlot,
        LuaErrorSlot,
        BlueprintInfoSlot,
        SelectionLineSlot,
        SelectionTextSlot,
        ToolBarHintSlot,
        CommonFrameSlot,
        GravityGridSlot,
    };
    Mesh& HUDMesh(HUDMeshSlot slot) { return mHUDMeshes[slot]; }
    // Seconds of rendered frames, paused or not: what the panels blink by.
    float mRealTime = 0.0f;

    // The edit compass, and the zoom between which the zoomed-out view
    // fades in (saved with the scene).
    CompassState mCompass;
    float mZoomFadeInnerLimit = 2.0f;
    float mZoomFadeOuterLimit = 10.0f;
    // The edit HUD's meshes: [0..2] the compass's face, ring and hand,
    // then the pause texts and the engine logo.
    static constexpr int32_t HUDPauseMesh = 3;
    static constexpr int32_t HUDLogoMesh = 4;
    Mesh mHUDMeshes[16];
    // The edit HUD's switches; while [1] is set the game keeps the players'
    // input when an editor window takes the input.
    bool mHUDFlags[2] = {true, false};
    Mesh& PauseMesh() { return mHUDMeshes[HUDPauseMesh]; }
    Mesh& LogoMesh() { return mHUDMeshes[HUDLogoMesh]; }

    // The editor's debug switches, toggled by the developer keys: the log
    // panel in place of the key help, the physics debug view (0..9) and its
    // decimals (0..6), and the players' control while editing.
    bool mShowLogPanel = false;
    // The material the material page edits: an index of the physics
    // material list, or -1 for the selected MO's material.
    int32_t mSelectedMaterial = -1;
    // The scene page shows its terrain-object edit buttons.
    bool mShowTOEditButtons = false;
    int32_t mPhysicsDebugView = 0;
    int32_t mPhysicsDebugDecimals = 0;
    bool mPlayWhileEditing = false;

private:
    // kind: 0 MO, 1 joint, 2 PS, 3 light.
    void SelectAssemblyPart(int32_t kind, int32_t index);

    SceneFields& mFields;
    SceneCameras& mCameras;
    SceneDrawing& mDrawing;
    SceneSounds& mSounds;
    ScenePlayers& mPlayers;
    SceneAssemblyMoves& mMoves;
};

// Adds the assembly to (or takes it from) the active list; nothing when its flag already says so.
void SetAssemblyListActive(AssemblyList& list, Assembly* assembly, bool on);

}  // namespace SLV
