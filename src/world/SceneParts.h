// The six parts of one scene's core by reference, for an owner that reads
// five or all of them: one base in place of six members and six initialisers.
// An owner that reads fewer keeps a reference to each part it reads.
#pragma once

namespace SLV {

struct BlueprintEditLists;
struct SceneCore;
struct SceneEditMode;
struct SceneLists;
struct SceneNames;
struct SceneRuntime;
struct SceneStep;

struct SceneParts
{
    SceneNames& mNames;
    SceneStep& mStep;
    SceneEditMode& mMode;
    SceneRuntime& mRuntime;
    SceneLists& mLists;
    BlueprintEditLists& mEditLists;
};

// The parts of a core; out of line, beside the parts' accessors.
SceneParts PartsOf(SceneCore& core);

}  // namespace SLV
