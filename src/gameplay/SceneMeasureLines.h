// The editor's measuring lines: a chain of straight lines laid with the
// mouse while backquote or Tab is held; the editor draws them.
#pragma once

#include "foundation/BasicArray.h"
#include "world/SceneCore.h"
#include "world/SceneTypes.h"

namespace SLV {

class PlayerInput;

class SceneMeasureLines
{
public:
    explicit SceneMeasureLines(SceneCore& core) : mCore(core) {}

    // A new line at the mouse, or at the last line's end when that is 0.2 or nearer.
    void StartMeasureLine();
    // The drawn line ends at the mouse; a line of no length goes.
    void FinishMeasureLine();
    // Once per frame: start, follow the mouse, finish, and the Ctrl chords that empty the list.
    void UpdateMeasureLineInput(const PlayerInput& input);

    bool mMeasureLineDrawing = false;
    BasicArray<MeasureLine> mMeasureLines;

private:
    void MakeRoom();

    SceneCore& mCore;
};

}  // namespace SLV
