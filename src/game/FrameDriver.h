// The frame driver, owned by the game: once per main-loop pass it advances
// the frame clock, counts the due steps, and drives the cursor, the file
// watchers, the library reloads, the drawing and the input's end of frame.
#pragma once

#include <cstdint>

namespace SLV {

class SLVGame;

class FrameDriver
{
public:
    explicit FrameDriver(SLVGame& game) : mGame(game) {}
    FrameDriver(const FrameDriver&) = delete;
    FrameDriver& operator=(const FrameDriver&) = delete;

    // One game frame: clock, update, drawing.
    void Run();
    // The sound front's gain pass over the current and the other scene.
    void UpdateSoundGains();
    // Advances the frame clock to now (SDL ticks, ms); the running time in seconds.
    float AdvanceClock(uint32_t now);

private:
    SLVGame& mGame;
};

}  // namespace SLV
