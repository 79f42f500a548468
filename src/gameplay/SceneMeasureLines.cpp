#include "gameplay/SceneMeasureLines.h"

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_mouse.h>

#include "gameplay/PlayerInput.h"

namespace SLV {

namespace {

constexpr float SnapDistance = 0.2f;
constexpr int32_t RoomStep = 16;

}  // namespace

void SceneMeasureLines::MakeRoom()
{
    BasicArray<MeasureLine>& lines = mMeasureLines;
    if (lines.capacity > 0)
        return;
    lines.growStep = RoomStep;
    lines.SetSize(0, RoomStep);
}

void SceneMeasureLines::StartMeasureLine()
{
    BasicArray<MeasureLine>& lines = mMeasureLines;
    MakeRoom();
    VectorF p = mCore.mMouseWorldPoint;
    if (lines.count > 0)
    {
        const VectorF end = lines.data[lines.count - 1].mEnd;
        if (end.GetLengthTo(p) <= SnapDistance)
            p = end;
    }
    lines.Add(MeasureLine{p, p});
    mMeasureLineDrawing = true;
}

void SceneMeasureLines::FinishMeasureLine()
{
    BasicArray<MeasureLine>& lines = mMeasureLines;
    if (!mMeasureLineDrawing || lines.count <= 0)
        return;
    MeasureLine& line = lines.data[lines.count - 1];
    line.mEnd = mCore.mMouseWorldPoint;
    if (line.mEnd.mX == line.mStart.mX && line.mEnd.mY == line.mStart.mY)
        --lines.count;
    mMeasureLineDrawing = false;
}

void SceneMeasureLines::UpdateMeasureLineInput(const PlayerInput& input)
{
    BasicArray<MeasureLine>& lines = mMeasureLines;
    if ((input.IsKeyDown(0, SDLK_BACKQUOTE) || input.IsKeyDown(0, SDLK_TAB)) &&
        input.IsMouseButtonPressed(0, SDL_BUTTON_LEFT))
        StartMeasureLine();
    if (mMeasureLineDrawing && lines.count > 0)
        lines.data[lines.count - 1].mEnd = mCore.mMouseWorldPoint;
    if (input.IsMouseButtonReleased(0, SDL_BUTTON_LEFT))
        FinishMeasureLine();
    for (int32_t key : {SDLK_BACKQUOTE, SDLK_TAB})
        for (int32_t ctrl : {SDLK_LCTRL, SDLK_RCTRL})
            if (input.IsChordPressed(0, key, ctrl, 0))
            {
                lines.growStep = RoomStep;
                lines.SetSize(0, lines.capacity > RoomStep ? lines.capacity : RoomStep);
            }
}

}  // namespace SLV
