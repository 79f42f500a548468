// The frame driver, owned by the game: one frame of the running game after
// loading. Its order is fixed: a pending restart, the loading message, the
// scene switch, the preloading draws, the clock and the update, then (unless
// a video plays) capture or pending-action group A, groups B and C, the
// drawing, the due field recomputations and the extra script, and last the
// file changes, the library reloads and the boot file's baking.
//
// Work that needs a rendered picture waits in requests; at most one action of
// each group runs per frame, so a frame never does several expensive renders.
#pragma once

#include <cstdint>
#include <string>

#include "render/FrameRequest.h"

namespace SLV {

class SLVGame;
class Scene;

// The steps of a frame in their order, reported to an observer when one is set.
enum class FrameStep : uint8_t
{
    Restart,
    Statistics,
    LoadingMessage,
    SceneSwitch,
    Preloading,
    Clock,
    Video,
    CaptureOrGroupA,
    GroupB,
    GroupC,
    Drawing,
    FieldRecomputation,
    ExtraScript,
    FileChanges,
    LibraryReloads,
    BootBaking,
    End,
};

class FrameDriver
{
public:
    explicit FrameDriver(SLVGame& game) : mGame(game) {}
    FrameDriver(const FrameDriver&) = delete;
    FrameDriver& operator=(const FrameDriver&) = delete;

    // One game frame.
    void Run();
    // The clock and update part of the frame; now in ms.
    void Advance(uint32_t now);
    std::u16string BuildCaptureFileName() const;
    // The sound front's gain pass over the current and the menu scene.
    void UpdateSoundGains();
    // How far the game scene's sounds fade against the menu scene's.
    float GetSoundMixWeight() const;
    // Advances the frame clock to now (ms); the running time in seconds.
    float AdvanceClock(uint32_t now);

    // Sees every step of every frame (tests); null for none.
    void (*mStepObserver)(FrameStep step, void* user) = nullptr;
    void* mStepObserverUser = nullptr;

    // Drawn at once over the current scene, while a load or reset holds the frame.
    void DrawMessageFrame(const std::string& title, const std::string& subtitle, uint8_t alpha);

private:
    void Note(FrameStep step) const
    {
        if (mStepObserver)
            mStepObserver(step, mStepObserverUser);
    }
    // The world drawing of the current scene, the cross-fade to the menu included.
    void DrawWorld();
    void DrawScene(Scene* scene, FrameRequest request);
    // The usual arguments: the closing screen, the logo, the clean view and
    // the user's two gamma values.
    FrameRequest DefaultRequest() const;
    void BakeFromBootFile();

    SLVGame& mGame;
};

// The high-resolution counter in milliseconds (counter x 1000 / frequency, 64-bit).
uint32_t ReadFrameClockMs();

}  // namespace SLV
