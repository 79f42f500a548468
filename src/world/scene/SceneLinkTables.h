// The hook tables through which the objects of one scene reach the owners
// above their own folders. The holder makes one set per scene and hands each
// list its part; a list hands it on to every object it takes in.
#pragma once

#include "assembly/AssemblySceneLinks.h"
#include "gameplay/BlueprintLibraryLinks.h"
#include "gameplay/ControllerSceneLinks.h"
#include "particles/PSLinks.h"
#include "physics/PhysicsLinks.h"
#include "world/SceneActivityLinks.h"
#include "world/SceneWorldLinks.h"

namespace SLV {

class Scene;
struct SceneCore;
struct MaterialLinks;
struct SceneGameLinks;

struct SceneLinkTables
{
    // Every table filled in, each part by the owner of the objects it asks about.
    SceneLinkTables();

    PSLinks particles;
    PhysicsLinks physics;
    ControllerSceneLinks players;
    SceneActivityLinks activity;
    BlueprintLibraryLinks blueprints;
    SceneWorldLinks world;
    AssemblySceneLinks assemblies;
};

// A new set of tables, kept by the scene's core (which outlives its lists)
// and deleted with it.
void HoldLinkTables(SceneCore& core);

// The scene's lists, cameras and names take their tables.
void HandDownLinks(Scene& scene, const SceneLinkTables& tables);

// The scene's owners that ask the game take its table, which outlives the scene.
void HandDownGameLinks(Scene& scene, const SceneGameLinks& links);

// The material list's table: the libraries' files and the scene that loads them.
void LinkMaterialList(MaterialLinks& links);

}  // namespace SLV
