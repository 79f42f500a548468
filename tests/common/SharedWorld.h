// A small world in the shared set-up scene (common/SharedScene.h) for the
// script class tests: flat terrain, an assembly holding a box MO, a joint from
// that box to a second one, a particle system with a child, a light and a
// player controlling the assembly. Each call of SharedSceneWorld() empties the
// scene's lists and builds them afresh, binds the Lua global table "fixture"
// with the objects as scripts receive them (scene, assembly, mo, other, joint,
// ps, childps, light, controller, to (the ground), bar (a HUD bar of the
// controller), added, scanning and scanned (the scene's three blueprint-record
// lists, one record each, as the players' menus note them), drawoptions,
// activity; deadmo, deadjoint, deadps, deadto and deadcontroller, the values
// of objects deleted since; deadblueprint, deadjointsset and deadmosset, taken
// from an assembly deleted since; and nocontroller, a handle of no player) and
// makes the scene current for scripts; no game object is needed.
//
// Cases work with the core and with the scene's owners through
// common/SharedOwners.h (test::Shared<SceneContent>()), not with the holder.
// Programs that call it link tests/common/SharedWorld.cpp and
// tests/world/PileScene.cpp.
#pragma once

#include "common/SharedOwners.h"
#include "world/TO.h"

namespace SLV {
class Assembly;
class Controller;
class Joint;
class Light;
class MO;
class PS;
class Scene;
class UIBar;
struct SceneCore;
}  // namespace SLV

namespace SLV::test {

struct SharedWorld
{
    // The holder only as the pointer its objects carry.
    Scene* mScene = nullptr;
    SceneCore* mCore = nullptr;
    TO mGround;
    Assembly* mAssembly = nullptr;
    MO* mMO = nullptr;
    MO* mOther = nullptr;
    Joint* mJoint = nullptr;
    PS* mPS = nullptr;
    PS* mChildPS = nullptr;
    Light* mLight = nullptr;
    Controller* mController = nullptr;
    UIBar* mBar = nullptr;
};

SharedWorld& SharedSceneWorld();

}  // namespace SLV::test
