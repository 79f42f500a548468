// Small value types the scene keeps: its draw switches (also the global
// default when no scene exists), the deformation frame of terrain objects
// and the scene editor's object groups. Lua reads and writes the named
// switches by these names.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/ObjectSerial.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"
#include "world/DrawOptions.h"

namespace SLV {

// Four cubic Bezier edges of four points each.
struct BezierFrame
{
    VectorF mPoints[16];
    int32_t mValues[2] = {0, 0};
    uint16_t mScale = 256;
};

// A measuring line of the editor, in world units.
struct MeasureLine
{
    VectorF mStart;
    VectorF mEnd;
};

// An object group of the scene editor, by the edit-IDs of its objects.
struct SceneGroup
{
    std::string mName;
    BasicArray<int32_t> mTOs;
    BasicArray<int32_t> mActivityEntries;
    BasicArray<int32_t> mPSs;
    BasicArray<int32_t> mLights;
    int32_t mIncludeWhenSceneIsImported = 1;
};

// A label a script puts on screen for one step.
struct UILabel
{
    std::string mText;
    VectorF mPosition;
};

// The edit compass: where it sits (window pixels), whether the edit camera
// follows gravity, and the drag that turns the camera.
struct CompassState
{
    float mCenterX = 60.0f;
    float mCenterY = 60.0f;
    float mSize = 60.0f;
    bool mFollowGravity = true;
    bool mHovered = false;
    float mDragBudget = 30.0f;  // pixels a drag moves before it turns the camera
};

// A blueprint a player's menu took in: added, being scanned or fully scanned.
struct BPAddedToControllerInfo
{
    ObjectSerial mSerial;  // what a script's kept record checks
    std::string mName;
    std::u16string mFilePath;
    VectorF mPosition;
    int32_t mAssemblyID = -1;
    float mProgress = 0.0f;
};

}  // namespace SLV
