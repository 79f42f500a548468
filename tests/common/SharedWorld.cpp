/*
 * Rebuilds a small world in the shared scene on each call and hands it to Lua as the table
 * "fixture". It works in three stages: remove what the previous call left, build the live objects
 * and keep them in the static world, then fill the table. Objects behind the dead entries are
 * stored in the table first and deleted after, so scripts hold values whose objects are gone. The
 * table stays on the Lua stack until lua_setglobal takes it.
 */
#include "common/SharedWorld.h"

#include <lua.hpp>

#include <memory>

#include "assembly/Assembly.h"
#include "common/SharedScene.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/SceneContent.h"
#include "gameplay/ScenePlayers.h"
#include "gameplay/UIBar.h"
#include "particles/PS.h"
#include "particles/PSList.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "script/LuaMan.h"
#include "script/bind/ConstructWrap.h"
#include "script/bind/CurrentScene.h"
#include "script/bind/LuaFields.h"
#include "world/Light.h"
#include "world/LightList.h"
#include "world/PileScene.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneWorldCalls.h"

namespace SLV::test {

// The same SharedWorld comes back each time with its pointers replaced, so pointers copied from an
// earlier call are stale. mAssembly, mController and mBar can be null.
SharedWorld& SharedSceneWorld()
{
    static SharedWorld world;
    static std::unique_ptr<CurrentScene> current;
    Scene& s = SharedScene();
    world.mScene = &s;
    world.mCore = &s;
    if (!current)
    {
        current = std::make_unique<CurrentScene>(s);
        // Reset once more with the scene current: the scripts' "activity" is
        // taken at the open, and is this scene's from the first case on.
        SharedScene();
    }

    // Players go first, while the assemblies they control still exist. The count is read again
    // each pass because deleting shrinks the list.
    while (s.mRuntime->mControllers->Count() > 0)
        s.Players().DeleteController(s.mRuntime->mControllers->At(s.mRuntime->mControllers->Count() - 1));
    // With their members: a member left behind would keep a link to the freed assembly.
    for (int32_t i = s.mLists->mAssemblies.count - 1; i >= 0; --i)
        s.Content().DeleteAssembly(s.mLists->mAssemblies.data[i]);
    for (int32_t i = s.mLists->mPSs.mPSs.count - 1; i >= 0; --i)
        s.Content().DeletePS(s.mLists->mPSs.mPSs.data[i]);
    while (s.mLists->mLights.GetCount() > 0)
        s.Content().DeleteLight(s.mLists->mLights.GetAt(0));
    ClearScenePhysics(s);

    AddGround(s, world.mGround, 400.0f);
    world.mAssembly = s.Content().LoadAssemblyFromLibrary({.mPosition = {PileCentreX, PileGroundY + 2.0f}});
    world.mMO = AddBox(s, {PileCentreX, PileGroundY + 0.5f}, 1.0f);
    world.mOther = AddBox(s, {PileCentreX + 1.0f, PileGroundY + 0.5f}, 1.0f);
    world.mJoint = s.mLists->mJoints.Add();
    world.mJoint->mMOA = world.mMO;
    world.mJoint->mMOB = world.mOther;
    // The link goes both ways: the joint names its two bodies and each body lists the joint.
    world.mMO->AddJoint(world.mJoint);
    world.mOther->AddJoint(world.mJoint);
    if (world.mAssembly)
    {
        world.mAssembly->AddMO(world.mMO);
        world.mAssembly->AddJoint(world.mJoint);
    }
    world.mPS = s.mLists->mPSs.AddPS();
    world.mPS->mScene = &s;
    world.mPS->SetName("ps");
    world.mChildPS = world.mPS->AddChildPS();
    world.mChildPS->SetName("childps");
    world.mLight = s.mLists->mLights.AddLight(false);
    PutInScene(*world.mLight, *s.mNames);
    world.mController = s.Players().AddController(world.mAssembly, true, true);
    world.mBar = world.mController ? world.mController->AddUIBar() : nullptr;
    ScenePlayers& players = s.Players();
    players.ClearBlueprintRecords();
    // One record per list, each with its own name, position and number (7, 8, 9), so a mix-up of
    // lists shows in the values read.
    players.NoteBPAddedToController("Crate", {1.0f, 2.0f}, 7, 0.5f);
    players.NoteBPBeingScanned("Cart", {3.0f, 4.0f}, 8, 0.25f);
    players.NoteBPFullyScanned("Crane", {5.0f, 6.0f}, 9);

    lua_State* state = s.mRuntime->mLuaMan->mLuaState;
    lua_newtable(state);
    // Pushing the global moves the table from -1 to -2; lua_setfield pops the value and the table
    // is on top again.
    lua_getglobal(state, "scene");
    lua_setfield(state, -2, "scene");
    SetLuaField(state, -1, "assembly", world.mAssembly);
    SetLuaField(state, -1, "mo", world.mMO);
    SetLuaField(state, -1, "other", world.mOther);
    SetLuaField(state, -1, "joint", world.mJoint);
    SetLuaField(state, -1, "ps", world.mPS);
    SetLuaField(state, -1, "childps", world.mChildPS);
    SetLuaField(state, -1, "light", world.mLight);
    SetLuaField(state, -1, "controller", world.mController);
    SetLuaField(state, -1, "to", &world.mGround);
    SetLuaField(state, -1, "bar", world.mController, world.mBar);
    // The second value picks the list: 0 added, 1 scanning, 2 scanned.
    SetLuaField(state, -1, "added", BPListWrap{&s, 0});
    SetLuaField(state, -1, "scanning", BPListWrap{&s, 1});
    SetLuaField(state, -1, "scanned", BPListWrap{&s, 2});
    SetLuaField(state, -1, "drawoptions", &s.mRuntime->mDrawOptions);
    SetLuaField(state, -1, "activity", s.mRuntime->mActivity);
    // An MO made and deleted: the kept value of a deleted object.
    MO* dead = AddBox(s, {PileCentreX - 3.0f, PileGroundY + 0.5f}, 1.0f);
    // Stored while the MO is alive; after DeleteMO the pointer must not be used to make the value.
    SetLuaField(state, -1, "deadmo", dead);
    if (dead)
        s.Content().DeleteMO(dead);
    // A player made and deleted, and a handle of no player.
    Controller* gone = s.Players().AddController(nullptr, false, false);
    SetLuaField(state, -1, "deadcontroller", gone);
    s.Players().DeleteController(gone);
    // The cast gives the null a type: a bare nullptr would not say that this is a Controller
    // handle.
    SetLuaField(state, -1, "nocontroller", static_cast<const Controller*>(nullptr));
    // The same for a joint, a particle system and a terrain object.
    Joint* deadJoint = s.mLists->mJoints.Add();
    deadJoint->mMOA = world.mOther;  // a joint knows its scene through its bodies
    world.mOther->AddJoint(deadJoint);
    SetLuaField(state, -1, "deadjoint", deadJoint);
    s.Content().DeleteJoint(deadJoint);
    PS* deadPS = s.mLists->mPSs.AddPS();
    deadPS->mScene = &s;
    SetLuaField(state, -1, "deadps", deadPS);
    s.Content().DeletePS(deadPS);
    {
        // The inner block ends this TO's life before any script reads deadto.
        TO ground;
        PutInScene(ground, *s.mNames);
        SetLuaField(state, -1, "deadto", &ground);
    }
    // What a script took of an assembly deleted since: its blueprint, joint
    // set and MO set.
    Assembly* spare = s.Content().LoadAssemblyFromLibrary({.mPosition = {PileCentreX, PileGroundY + 9.0f}});
    SetLuaField(state, -1, "spare", spare);
    // The table must be global before RunString, since the script reaches it by name; this also
    // pops it.
    lua_setglobal(state, "fixture");
    s.mRuntime->mLuaMan->RunString(
        "local f = fixture f.deadblueprint = f.spare:GetBlueprint() "
        "f.deadjointsset = f.spare:JointSet() f.deadmosset = f.spare:MOSet() f.spare = nil collectgarbage()",
        true);
    // Deleted only now, after the script took its three values and dropped its own reference to
    // spare.
    if (spare)
        s.Content().DeleteAssembly(spare);
    s.mRuntime->mLuaMan->ClearErrors();
    return world;
}

}  // namespace SLV::test
