// What a scene asks of the game object, which lives above this folder. The
// game holds one table and hands it to each scene it makes (and to the
// libraries it loads with texts); without one the scene goes on alone.
#pragma once

#include <cstdint>
#include <string>

namespace SLV {

struct SceneGameLinks
{
    void* game = nullptr;  // handed back to every call
    // Shows a stage text on the loading screen.
    void (*setLoadingStageText)(void* game, const std::string& text) = nullptr;
    // Counts a play of a scene name; the plays of that name this session, -1 for an empty name.
    int32_t (*countScenePlay)(void* game, const std::string& name) = nullptr;
    // The game's fixed-step clock does not count the next frame's time.
    void (*skipClockFrame)(void* game) = nullptr;
    // Resets the game's current scene (the end of a day-light bake).
    void (*resetScene)(void* game) = nullptr;
};

inline void ShowLoadingStage(const SceneGameLinks* links, const std::string& text)
{
    if (links && links->setLoadingStageText)
        links->setLoadingStageText(links->game, text);
}

inline void SkipGameClockFrame(const SceneGameLinks* links)
{
    if (links && links->skipClockFrame)
        links->skipClockFrame(links->game);
}

}  // namespace SLV
