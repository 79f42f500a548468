// Small scene services: activating an assembly with what it owns, the
// active-zone test, the selected assembly and its parts, putting the local
// player into a vehicle, the edit compass, the zoom fade, the sound
// listener, preloading, the scene's random numbers and the radars' step.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"

namespace SLV {

class Assembly;
class AssemblyList;
class GameInput;
class Scene;

class SceneServices
{
public:
    explicit SceneServices(Scene& scene) : mScene(scene) {}

    void SetAssemblyActive(Assembly* assembly, bool on);
    bool IsPointInActiveFragment(const VectorF& point) const;
    Assembly* GetSelectedAssembly() const;
    // kind: 0 MO, 1 joint, 2 PS, 3 light.
    void SelectAssemblyPart(int32_t kind, int32_t index);
    // The first assembly tagged "Kelvan" is selected and blinks; else the first one.
    void SelectKelvanAssembly();
    void PutPlayerInsideVehicle();
    void DrawCompass();
    // The compass with the mouse of the game's input; left held, pressed and
    // released this frame, and the mouse moved by (dx, dy) pixels.
    void UpdateCompass(const VectorF& mouse, bool leftHeld, bool leftPressed, bool leftReleased, bool anyHeld,
                       bool dragging, const VectorF& mouseMove);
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

private:
    Scene& mScene;
};

// Adds the assembly to (or takes it from) the active list; nothing when its flag already says so.
void SetAssemblyListActive(AssemblyList& list, Assembly* assembly, bool on);

}  // namespace SLV
