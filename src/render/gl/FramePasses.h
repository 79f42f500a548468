// The passes of a frame, as the frame marks them in its command stream, and
// what each drew. Gathered only while a measure hands the executor a record:
// the queries and the waits it takes would cost a normal frame dearly.
#pragma once

#include <cstdint>

namespace SLV {

enum class FramePass : int32_t
{
    Uploads = 0,     // textures streamed and the scene-map bake before the frame
    Prepare,         // discovery reset and what the passes cull against
    LightMap,        // the light map: lights cast, blurred
    Discovery,       // the discovery map
    Layers,          // the world's layers with their particles
    LightMapView,    // the light map shown or laid over the world
    Overlays,        // discovery overlay, particles on top, mini map, HUDs, blueprint menus
    Editor,          // the posed blueprint, editor overlays, gravity indicator
    Pages,           // the HTML text layers and edit windows painted into the frame
    ScreenTexts,     // scene texts, the text layer window, the compass, the fade
    HUD,             // logo, the HUD mesh, pause texts
    EditWindows,     // the edit windows' quads and the message line
    Present,         // the swap: the picture handed to the window system
    Count,
};

constexpr int FramePassCount = int(FramePass::Count);

// The pass's name as the benchmarks and the frame statistics print it.
const char* FramePassName(FramePass pass);

struct FramePassStats
{
    // Fragments that passed (written or blended), cleared pixels apart.
    int64_t mPixels[FramePassCount] = {};
    // Cleared pixels, and those a kept picture put back.
    int64_t mClearedPixels[FramePassCount] = {};
    int64_t mDrawCalls[FramePassCount] = {};
    // Wall time from the pass's start until GL finished it, when timed.
    double mMilliseconds[FramePassCount] = {};
    int32_t mFrames = 0;
    // Wait for GL at each pass's end so its time is its own.
    bool mTimed = true;
};

}  // namespace SLV
