// What a scene asks of the game object, which lives above this folder: the
// game fills these in while it lives; with none set the scene goes on alone.
#pragma once

#include <cstdint>
#include <string>

namespace SLV {

struct SceneGameLinks
{
    // Shows a stage text on the loading screen.
    void (*setLoadingStageText)(const std::string& text) = nullptr;
    // Counts a play of a scene name; the plays of that name this session, -1 for an empty name.
    int32_t (*countScenePlay)(const std::string& name) = nullptr;
    // The game's fixed-step clock does not count the next frame's time.
    void (*skipClockFrame)() = nullptr;
    // Resets the game's current scene (the end of a day-light bake).
    void (*resetScene)() = nullptr;
};

extern SceneGameLinks gSceneGameLinks;

}  // namespace SLV
