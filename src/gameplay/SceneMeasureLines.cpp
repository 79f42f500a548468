/*
 * Mouse and key input edits a list of measuring lines, and two build methods turn that list into a
 * mesh of strokes and a mesh of texts. A new line that starts near the last end copies that end
 * exactly, and this equality is what later marks two neighbouring lines as a corner with an arc
 * and an angle. Input should be handled before the builds in a frame, so that they show the
 * current mouse point.
 */
#include "gameplay/SceneMeasureLines.h"

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_mouse.h>

#include <cmath>

#include "foundation/Pi.h"
#include "foundation/Strings.h"
#include "gameplay/PlayerInput.h"
#include "world/SceneEditorState.h"
#include "world/SceneLists.h"

namespace SLV {

namespace {

constexpr float SnapDistance = 0.2f;
constexpr int32_t RoomStep = 16;
// BuildMeasureLineMesh divides the sweep with the written-out factor 0.032258064, which is 1/31,
// so the two have to change together.
constexpr int32_t ArcSteps = 31;

// c and s are the cosine and sine of the turn. A positive s turns positive x towards positive y:
// (1, 0) with c = 0 and s = 1 becomes (0, 1). Passing -s turns the other way.
VectorF Turned(const VectorF& v, float c, float s)
{
    return VectorF(v.mX * c - v.mY * s, v.mX * s + v.mY * c);
}

// The corner where line j meets line j - 1: only an exact match chains them.
struct Corner
{
    VectorF mK;
    VectorF mStart;  // the shorter leg, from which the arc sweeps
    float mSweep = 0.0f;
};

// Needs j of at least 1, since it reads the line before. When it returns false, corner is left
// untouched.
bool GetCorner(const BasicArray<MeasureLine>& lines, int32_t j, Corner& corner)
{
    const MeasureLine& line = lines.data[j];
    const VectorF& previousEnd = lines.data[j - 1].mEnd;
    if (line.mStart.mX != previousEnd.mX || line.mStart.mY != previousEnd.mY)
        return false;
    const VectorF k = line.mStart;
    const VectorF a = line.mEnd - k;
    const VectorF b = lines.data[j - 1].mStart - k;
    // The difference is brought into the range above -Pi up to Pi, so the arc spans the inner
    // angle. Directions of 170 and -170 degrees differ by 340, which becomes -20.
    float angle = std::fmod(std::atan2(a.mY, a.mX) - std::atan2(b.mY, b.mX), TwoPi);
    if (angle < 0.0f)
        angle += TwoPi;
    if (angle > Pi)
        angle -= TwoPi;
    corner.mK = k;
    // The sign is set so that turning mStart by -mSweep leads to the other leg. With b = (1, 0)
    // and a = (0, 2), the start is b and the sweep -Pi / 2, so the arc turns by +Pi / 2 towards a.
    if (a.GetLengthSquared() >= b.GetLengthSquared())
    {
        corner.mStart = b;
        angle = -angle;
    }
    else
        corner.mStart = a;
    corner.mSweep = angle;
    return true;
}

// Texts sit 8 pixels below the point when it leans one way, above it otherwise.
VectorF TextPlace(const VectorF& screen, bool sameSign)
{
    // With the 4 taken off, the text lands at y - 12 or y + 4. The point (100.3, 50.2) gives (102,
    // 38) for equal signs and (102, 54) otherwise.
    const float o = sameSign ? -8.0f : 8.0f;
    return VectorF(std::round(screen.mX + 2.0f), std::round(screen.mY + o - 4.0f));
}

bool SameSign(float x, float y)
{
    // Zero counts as negative here, so (0, -5) has equal signs and (0, 5) does not.
    return (x > 0.0f && y > 0.0f) || (x <= 0.0f && y <= 0.0f);
}

}  // namespace

SceneMeasureLines::SceneMeasureLines(SceneCore& core, SceneEditorState& editorState)
    : mLists(ListsOf(core)), mEditorState(editorState)
{
}

void SceneMeasureLines::MakeRoom()
{
    BasicArray<MeasureLine>& lines = mMeasureLines;
    // SetSize with 0 is also how the list is emptied, so it must not run once there is a buffer
    // that may hold lines.
    if (lines.capacity > 0)
        return;
    lines.growStep = RoomStep;
    lines.SetSize(0, RoomStep);
}

void SceneMeasureLines::StartMeasureLine()
{
    BasicArray<MeasureLine>& lines = mMeasureLines;
    MakeRoom();
    VectorF p = mEditorState.mMouseWorldPoint;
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
    line.mEnd = mEditorState.mMouseWorldPoint;
    // The line is dropped by lowering the count, which leaves the buffer in place for the next
    // one.
    if (line.mEnd.mX == line.mStart.mX && line.mEnd.mY == line.mStart.mY)
        --lines.count;
    mMeasureLineDrawing = false;
}

void SceneMeasureLines::UpdateMeasureLineInput(const PlayerInput& input)
{
    BasicArray<MeasureLine>& lines = mMeasureLines;
    // The key matters only at the press. Once begun, a line follows the mouse and ends on release
    // even if the key has been let go.
    if ((input.IsKeyDown(0, SDLK_BACKQUOTE) || input.IsKeyDown(0, SDLK_TAB)) &&
        input.IsMouseButtonPressed(0, SDL_BUTTON_LEFT))
        StartMeasureLine();
    if (mMeasureLineDrawing && lines.count > 0)
        lines.data[lines.count - 1].mEnd = mEditorState.mMouseWorldPoint;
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

void SceneMeasureLines::BuildMeasureLineMesh()
{
    const BasicArray<MeasureLine>& lines = mMeasureLines;
    // A line takes 2 points for itself and 8 for its two arrow heads. An arc adds ArcSteps + 1
    // points, so the room reserved is more than enough.
    const int32_t room = lines.count * (10 + 2 * (ArcSteps + 1));
    if (mPoints.capacity < room)
    {
        mPoints.SetSize(0, room);
        mColors.SetSize(0, room);
    }
    mPoints.count = 0;
    mColors.count = 0;
    auto add = [this](const VectorF& p) {
        mPoints.Add(p);
        mColors.Add(OpaqueWhite);
    };
    // The arrow strokes: 5 % of the line, 0.3 rad off it.
    const float c1 = 0.9553365f, s1 = 0.29552022f;
    const float c2 = 0.8253356f, s2 = 0.5646425f;
    for (int32_t i = 0; i < lines.count; ++i)
    {
        const VectorF p = lines.data[i].mStart;
        const VectorF q = lines.data[i].mEnd;
        add(p);
        add(q);
        for (const auto& [from, v] : {std::pair{p, q - p}, std::pair{q, p - q}})
        {
            const VectorF w1 = Turned(v * 0.05f, c1, s1);
            // The second stroke is the first one turned back by 0.6 rad, which puts it 0.3 rad off
            // the line on the other side.
            const VectorF w2 = Turned(w1, c2, -s2);
            add(from);
            add(from + w1);
            add(from);
            add(from + w2);
        }
    }
    for (int32_t j = 1; j < lines.count; ++j)
    {
        Corner corner;
        if (!GetCorner(lines, j, corner))
            continue;
        // The radius is 40 % of the shorter leg, so the arc never reaches past either line: legs
        // of 3 and 1 give 0.4.
        VectorF r = corner.mStart * 0.4f;
        const float step = corner.mSweep * 0.032258064f;
        const float c = std::cos(step), s = std::sin(step);
        add(corner.mK + r);
        // Points are drawn in pairs, so the 32 points make 16 dashes. Their number must stay even,
        // or the pairs of the next corner would be shifted.
        for (int32_t k = 0; k < ArcSteps; ++k)
        {
            r = Turned(r, c, -s);
            add(corner.mK + r);
        }
    }
    mLineMesh.SetVertices(mPoints, mColors, PrimitiveLines);
}

VectorF SceneMeasureLines::ToScreen(const VectorF& world, const VectorF& viewSize) const
{
    const VectorF fraction = mLists.mLayers.InvertLayerTransform(world, 0);
    return VectorF(fraction.mX * viewSize.mX, fraction.mY * viewSize.mY);
}

void SceneMeasureLines::BuildMeasureLineTexts(const VectorF& viewSize)
{
    const BasicArray<MeasureLine>& lines = mMeasureLines;
    mTextMesh.UseDefaultFont();
    for (int32_t i = 0; i < lines.count; ++i)
    {
        const VectorF d = lines.data[i].mEnd - lines.data[i].mStart;
        const float length = d.GetLength();
        // A length of exactly 1 is still given in metres; 0.25 is multiplied up and shown as 25
        // cm.
        const std::string text =
            length >= 1.0f ? FloatToString(length, 2) + " m" : FloatToString(length * 100.0f, 0) + " cm";
        const VectorF mid = (lines.data[i].mStart + lines.data[i].mEnd) * 0.5f;
        mTextMesh.AddTextAt(text, TextPlace(ToScreen(mid, viewSize), SameSign(d.mX, d.mY)), 8.0f, OpaqueWhite);
    }
    for (int32_t j = 1; j < lines.count; ++j)
    {
        Corner corner;
        if (!GetCorner(lines, j, corner))
            continue;
        // Half the arc's own turn, with the same reversed sign, puts the text at the middle of the
        // arc. A sweep of -Pi / 2 from (1, 0) gives about (0.28, 0.28) from the corner.
        const float half = -corner.mSweep * 0.5f;
        const VectorF middle = corner.mK + Turned(corner.mStart * 0.4f, std::cos(half), std::sin(half));
        const VectorF screen = ToScreen(middle, viewSize);
        // The sign of the sweep tells only the direction of the arc, so the text shows its size,
        // at most 180 degrees.
        mTextMesh.AddTextAt(FloatToString(std::fabs(corner.mSweep) * RadToDeg, 2) + " deg",
                            TextPlace(screen, SameSign(screen.mX, screen.mY)), 8.0f, OpaqueWhite);
    }
}

}  // namespace SLV
