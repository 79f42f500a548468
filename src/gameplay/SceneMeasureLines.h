// The editor's measuring lines: a chain of straight lines laid with the
// mouse while backquote or Tab is held, with their arrow heads, the arcs
// between chained lines and their length and angle texts.
#pragma once

#include "foundation/BasicArray.h"
#include "render/Mesh.h"
#include "world/SceneTypes.h"

namespace SLV {

class PlayerInput;
struct SceneCore;
struct SceneLists;
struct SceneEditorState;

class SceneMeasureLines
{
public:
    SceneMeasureLines(SceneCore& core, SceneEditorState& editorState);

    // A new line at the mouse, or at the last line's end when that is 0.2 or nearer.
    void StartMeasureLine();
    // The drawn line ends at the mouse; a line of no length goes.
    void FinishMeasureLine();
    // Once per frame: start, follow the mouse, finish, and the Ctrl chords that empty the list.
    void UpdateMeasureLineInput(const PlayerInput& input);

    // Every frame: the lines with arrow heads and the arcs at chained corners (world).
    void BuildMeasureLineMesh();
    // Every frame: the lengths and corner angles in screen pixels of a view of viewSize.
    void BuildMeasureLineTexts(const VectorF& viewSize);

    bool mMeasureLineDrawing = false;
    BasicArray<MeasureLine> mMeasureLines;
    Mesh mLineMesh;
    Mesh mTextMesh;

private:
    void MakeRoom();
    VectorF ToScreen(const VectorF& world, const VectorF& viewSize) const;

    // Reused every frame so the meshes build without allocating.
    BasicArray<VectorF> mPoints;
    BasicArray<ColorRGBA> mColors;

    SceneLists& mLists;
    SceneEditorState& mEditorState;
};

}  // namespace SLV
