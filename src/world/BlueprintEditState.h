// What the blueprint editor keeps between frames: its sub-mode, the pointer
// in the edited blueprint's frame and the state of a drag. The blueprint
// undo owner (persistence/BlueprintUndo.h) holds it; the editor
// (editor/BlueprintEditor.h) changes it and the drawing reads it. The save
// question is the scene's pending blueprint load.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"

namespace SLV {

struct BlueprintEditState
{
    // 0 objects, 1 joints, 2 particles, 3 lights, 4 poses.
    static constexpr int32_t Objects = 0;
    static constexpr int32_t Joints = 1;
    static constexpr int32_t Particles = 2;
    static constexpr int32_t Lights = 3;
    static constexpr int32_t Poses = 4;
    int32_t mEditWhat = Objects;
    // The pointer in blueprint units, its move since the last frame, and in
    // window pixels from the window's left and bottom edges.
    VectorF mPointer;
    VectorF mPointerDelta;
    VectorF mPointerPixels;
    // The left button went down on the selected object.
    bool mPressOnObject = false;
    // The pose under the pointer when the left button went down on the timeline.
    int32_t mPoseDragStart = -1;
    // 3 while an object or joint is dragged (the move cursor), else 0.
    int32_t mCursorKind = 0;
    // Set by the view keys while they pan the blueprint view; cleared each frame.
    bool mPanning = false;
    // The edited blueprint is to be built again from its entries.
    bool mRebuildRequested = false;
    // The light being edited is the blueprint's selected light, not a scene light.
    bool mEditLight = false;
};

}  // namespace SLV
