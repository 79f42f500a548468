// How the scene's assemblies meet: the nearest ones by tag, tools and free
// mount joints within reach of a living player, the open joints of a placed
// assembly connected to objects and terrain, mount joints added by scripts,
// the mount and voluntary groups rebuilt every update (and their fly-out
// partnerships), the two mount tests and the mouse test tools. The scene
// holds it (scene.Grouping()).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/IndexListPool.h"
#include "foundation/Vector.h"

namespace SLV {

class Assembly;
class Joint;
class MO;
class SceneAssemblyMoves;
class SceneContent;
class SceneQueries;
struct SceneCore;
struct SceneEditMode;
struct SceneEditorState;
struct SceneLists;
struct SceneStep;

class SceneGrouping
{
public:
    SceneGrouping(SceneCore& core, SceneContent& content, SceneQueries& queries, SceneAssemblyMoves& moves,
                  const SceneEditorState& editorState);

    // A JavaScript array literal of the names of all world assemblies.
    std::string GetAllAssembliesInArray() const;
    // An empty tag takes every other assembly; equal distances keep the later one in the list.
    Assembly* GetNearestAssemblyByAT(Assembly* assembly, const std::string& tag, float radius);
    Assembly* GetNearestAssemblyWithFreeMountJointByAT(Assembly* assembly, const std::string& tag, float radius);
    // Fill the scene's query lists (assemblies, joints) with what is in reach of a living "Kelvan".
    void GetAllToolsForArrowTip(float radius);
    void GetAllJointsForArrowTip(float radius);
    void ConnectAssemblyJoints(Assembly* assembly);
    Joint* AddMountJoint(const std::string& name, MO* first, const VectorF& anchor, MO* mounted,
                         const VectorF& mountPoint, bool stampFrame);
    void BuildAssemblyGroups();
    void SetVoluntaryGroupFlyOut(int32_t group);
    void SetFlyOutAllNotJointedToWorld(Assembly* assembly, bool includeInvoluntary);
    bool GetAssembliesMountedVoluntary(Assembly* a, Assembly* b);
    bool GetAssembliesMountedInvoluntary(Assembly* a, Assembly* b);
    void UpdateTestPull(bool teleportAllowed);
    // One fixed step of the editor's drag: a left press on the selected MO
    // (read in the update's first step) grabs it, and while the button is
    // held it follows the pointer, its grabbed point under it. Ctrl (the
    // dent) grabs nothing; letting go lets it fly on at its speed.
    void DragSelectedMOStep(bool firstStep);

    // The topmost MO containing the point, skipping MOs of an assembly being
    // destroyed. With skipJoined and an assembly, every MO joined to its first
    // MO is skipped (with skipNonColliding also MOs with all collisions off);
    // otherwise the assembly's own MOs (with skipNonColliding also MOs that
    // collide with nothing or bounce off no MO).
    MO* GetMOAtWorldPoint(const VectorF& point, Assembly* assembly, bool skipJoined = true,
                          bool skipNonColliding = false);

    // One list per group; the assembly of each pool node.
    IndexListPool mMountGroups;
    IndexListPool mVoluntaryGroups;
    BasicArray<Assembly*> mMountGroupAssemblies;
    BasicArray<Assembly*> mVoluntaryGroupAssemblies;
    BasicArray<Assembly*> mGroupQueue{32};
    BasicArray<Assembly*> mGroupScratch{32};
    int32_t mMountGroupCount = 0;
    int32_t mVoluntaryGroupCount = 0;
    // Walk stamps by MO id; a new walk takes a new stamp, so nothing is cleared.
    uint32_t mMOVisitStamp = 0;
    BasicArray<uint32_t> mMOVisitStamps;
    BasicArray<MO*> mMOVisitMarks{64};

private:
    void FillGroups(IndexListPool& pool, BasicArray<Assembly*>& slots, int32_t& count, bool voluntaryOnly);
    uint32_t NewStamp();
    uint32_t& StampOf(const MO* mo);

    SceneStep& mStep;
    SceneEditMode& mMode;
    SceneLists& mLists;
    SceneContent& mContent;
    SceneQueries& mQueries;
    SceneAssemblyMoves& mMoves;
    const SceneEditorState& mEditorState;
    BasicArray<uint8_t> mVisited;  // by assembly id
    // The editor's drag: the MO grabbed (compared with the selection, never
    // followed), the pointer's offset from its position at the grab, and the
    // button as the last first step saw it.
    const MO* mDraggedMO = nullptr;
    VectorF mDragGrab;
    bool mDragButtonWasDown = false;
};

}  // namespace SLV
