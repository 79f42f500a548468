// The part of the scene's shared data that holds the blueprint editor's
// twins of the world lists: never in the world grid, no pair tables. Read
// through BlueprintEditListsOf(core).
//
// Destroyed before the world lists: its assemblies delete their radars,
// which the world's radar list holds, on the way out.
#pragma once

#include "particles/PSList.h"
#include "physics/AssemblyList.h"
#include "physics/Joint.h"
#include "physics/MOList.h"
#include "world/LightList.h"
#include "world/TimerList.h"

namespace SLV {

struct SceneCore;

struct BlueprintEditLists
{
    MOList mBlueprintEditMOs;
    TimerList mBlueprintEditTimers;
    LightList mBlueprintEditLights;
    // The blueprint editor's assemblies (and holograms); theirs is mSecondaryList.
    AssemblyList mBlueprintEditAssemblies;
    JointList mBlueprintEditJoints;
    PSList mBlueprintEditPSs;
};

// The part of a core; out of line, so that its readers need only this header.
BlueprintEditLists& BlueprintEditListsOf(SceneCore& core);
const BlueprintEditLists& BlueprintEditListsOf(const SceneCore& core);
BlueprintEditLists* BlueprintEditListsOf(SceneCore* core);
const BlueprintEditLists* BlueprintEditListsOf(const SceneCore* core);

}  // namespace SLV
