#include "common/HandleScene.h"

#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include "assembly/Assembly.h"
#include "assembly/Construct.h"
#include "game/SLVGame.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/SceneConstructs.h"
#include "gameplay/SceneContent.h"
#include "gameplay/ScenePlayers.h"
#include "particles/PS.h"
#include "particles/PSList.h"
#include "persistence/BlueprintEditLoads.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "script/LuaMan.h"
#include "script/bind/LightRef.h"
#include "script/handles/CheckedRef.h"
#include "script/handles/Handles.h"
#include "script/handles/MOsSetRef.h"
#include "world/Camera.h"
#include "world/Light.h"
#include "world/PileScene.h"
#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneWorldCalls.h"
#include "world/scene/Scene.h"

namespace SLV {

HandleScene::HandleScene()
{
    mScene = std::make_unique<Scene>();
    mScene->mLists->mWorldGrid.Init();
    mScene->mRuntime->mLuaMan->Open();
    Make();
    // A game object made before this scene (fuzz_lua's) works on it.
    if (gSLVGame)
        gSLVGame->mCurrentScene = mScene.get();
}

void HandleScene::Run(const std::string& text)
{
    mScene->mRuntime->mLuaMan->RunString(text, true);
    mScene->mRuntime->mLuaMan->CollectErrors("fuzz", 1, false);
    mScene->mRuntime->mLuaMan->ClearStack();
    Undo();
    // Every value the input made is freed before it ends: libFuzzer then
    // sees no allocation outlive an input and skips its slow leak scan.
    lua_gc(State(), LUA_GCCOLLECT, 0);
}

// An assembly of two joined boxes with a PS tree, and one of each kind
// made and deleted, for the dead handles.
void HandleScene::Make()
{
    Scene& s = *mScene;
    mAssembly = s.Content().LoadAssemblyFromLibrary({.mPosition = {300.0f, 300.0f}});
    mMO = SLV::test::AddBox(s, {300.0f, 300.0f}, 1.0f);
    MO* other = SLV::test::AddBox(s, {301.0f, 300.0f}, 1.0f);
    mJoint = s.mLists->mJoints.Add();
    mJoint->mMOA = mMO;
    mJoint->mMOB = other;
    mMO->AddJoint(mJoint);
    other->AddJoint(mJoint);
    mPS = s.mLists->mPSs.AddPS();
    mPS->mScene = &s;
    mPS->AddChildPS();
    if (mAssembly)
    {
        mAssembly->AddMO(mMO);
        mAssembly->AddMO(other);
        mAssembly->AddJoint(mJoint);
    }
    // The blueprint editor's assembly, two joints with three poses.
    s.BlueprintEditLoads().ClearBlueprintForEditing();
    if (Assembly* edited = s.mMode->mEditAssembly)
        for (const char* name : {"knee", "hip"})
        {
            BlueprintJoint* joint = edited->mBlueprint.mJoints.AddNew();
            joint->mName = name;
            for (const char* pose : {"Idle 1", "Walk", "Run"})
                joint->mPoses.AddNew()->mName = pose;
        }
    mLight = s.mLists->mLights.AddLight(false);
    PutInScene(*mLight, *s.mNames);
    // A construct building the assembly; the records start empty.
    s.Constructs().DeleteAllConstructs();
    if (Construct* c = s.Constructs().List().Add())
    {
        s.Constructs().mConstructIds.Add(c);
        c->mID = s.Constructs().mConstructIds.count - 1;
        PutInScene(*c, *s.mNames);
        c->mAssemblyID = mAssembly ? mAssembly->mID : -1;
        c->SetBlueprintFile("Fuzz.png");
        mConstruct = HandleOfConstruct(c);
    }
    DefaultMan<BPAddedToControllerInfo>& records = s.Players().mBPsAddedToControllers;
    records.DeleteAll();
    mDeadRecord = RefOf(records.AddNew(), &s);
    records.DeleteAll();

    Assembly* deadAssembly = s.Content().LoadAssemblyFromLibrary({.mPosition = {320.0f, 300.0f}});
    MO* deadMO = SLV::test::AddBox(s, {320.0f, 300.0f}, 1.0f);
    Joint* deadJoint = s.mLists->mJoints.Add();
    deadJoint->mMOA = deadMO;
    deadMO->AddJoint(deadJoint);
    PS* deadPS = s.mLists->mPSs.AddPS();
    deadPS->mScene = &s;
    mDead = {HandleOfMO(deadMO), HandleOfJoint(deadJoint), HandleOfAssembly(deadAssembly), HandleOfPS(deadPS)};
    s.Content().DeleteJoint(deadJoint);
    s.Content().DeleteMO(deadMO);
    s.Content().DeletePS(deadPS);
    if (deadAssembly)
        s.Content().DeleteAssembly(deadAssembly);

    // Two players, the first driving the assembly, and one deleted.
    ControllerList& players = *s.mRuntime->mControllers;
    while (players.Count() > 0)
        s.Players().DeleteController(players.At(players.Count() - 1));
    mPlayers[0] = HandleOfController(s.Players().AddController(mAssembly, true, true));
    mPlayers[1] = HandleOfController(s.Players().AddController(nullptr, false, false));
    Controller* deadPlayer = s.Players().AddController(nullptr, false, false);
    mDeadPlayer = HandleOfController(deadPlayer);
    s.Players().DeleteController(deadPlayer);

    mOwnMOs = {mMO, other};
    mOwnJoints = {mJoint};
    mOwnAssemblies = {mAssembly};
    mOwnPSs = {mPS};
    mLive = {HandleOfMO(mMO), HandleOfJoint(mJoint), HandleOfAssembly(mAssembly), HandleOfPS(mPS)};
    Bind();
}

void HandleScene::Bind()
{
    lua_State* state = mScene->mRuntime->mLuaMan->mLuaState;
    luabind::object globals = luabind::globals(state);
    globals["mo"] = mLive.mo;
    globals["joint"] = mLive.joint;
    globals["assembly"] = mLive.assembly;
    globals["ps"] = mLive.ps;
    if (mAssembly)
        globals["blueprint"] = RefInside(&mAssembly->mBlueprint, mAssembly->mSerial.Get(), mAssembly->mScene);
    globals["light"] = LightRef(mLight);
    globals["lightSets"] = RefInside(&mLight->mSoundSets, mLight->mSerial.Get(), mLight->mScene);
    globals["drawoptions"] = &mScene->mRuntime->mDrawOptions;
    globals["deadMO"] = mDead.mo;
    globals["deadJoint"] = mDead.joint;
    globals["deadAssembly"] = mDead.assembly;
    globals["deadPS"] = mDead.ps;
    globals["construct"] = mConstruct;
    // Serial 0 never resolves.
    globals["deadConstruct"] = ConstructWrap{mConstruct.mId, mScene.get(), 0};
    globals["records"] = BPListWrap{mScene.get(), 0};
    globals["deadRecord"] = mDeadRecord;
    globals["slv"] = gSLVGame;
    globals["controller"] = mPlayers[0];
    globals["controller2"] = mPlayers[1];
    globals["deadController"] = mDeadPlayer;
    globals["moSet"] = MOsSetRef{mLive.assembly};
    globals["deadMOSet"] = MOsSetRef{mDead.assembly};
    globals["camera"] = RefOf(&mScene->Cameras().mGameCamera, mScene.get());
    globals["radars"] = HandleOfRadarMan(mAssembly);
    globals["deadRadars"] = RadarManWrap(mDead.assembly.mId, mScene.get(), mDead.assembly.mSerial);
}

// Deletes what the input added; remakes everything when it deleted one
// of the scene's own objects.
void HandleScene::Undo()
{
    Scene& s = *mScene;
    s.Players().ClearBlueprintRecords();
    // The light is kept by address only: compare, never read it.
    bool lightKept = false;
    for (int32_t i = 0; i < s.mLists->mLights.GetCount(); ++i)
        lightKept = lightKept || s.mLists->mLights.GetAt(i) == mLight;
    const bool intact = Find(mLive.mo) && Find(mLive.joint) && Find(mLive.assembly) && Find(mLive.ps) &&
                        Find(mPlayers[0]) && Find(mPlayers[1]) && lightKept;
    // What scripts gave the players: bars, a schedule, remote links.
    for (const ControllerWrap& handle : mPlayers)
        if (Controller* player = intact ? Find(handle) : nullptr)
        {
            player->DeleteAllUIBars();
            player->SchedClear();
            player->RemoteControlDisconnectAll();
        }
    for (int32_t i = s.mLists->mJoints.count - 1; i >= 0; --i)
        if (!intact || !mOwnJoints.count(s.mLists->mJoints.data[i]))
            s.Content().DeleteJoint(s.mLists->mJoints.data[i]);
    // MOs and systems before the assemblies: each leaves its assembly's
    // list as it goes, so none keeps a link to an assembly deleted below.
    for (int32_t i = s.mLists->mMOs.count - 1; i >= 0; --i)
        if (!intact || !mOwnMOs.count(s.mLists->mMOs.data[i]))
            s.Content().DeleteMO(s.mLists->mMOs.data[i]);
    for (int32_t i = s.mLists->mPSs.mPSs.count - 1; i >= 0; --i)
        if (!intact || !mOwnPSs.count(s.mLists->mPSs.mPSs.data[i]))
            s.Content().DeletePS(s.mLists->mPSs.mPSs.data[i]);
    for (int32_t i = s.mLists->mLights.GetCount() - 1; i >= 0; --i)
        if (!intact || s.mLists->mLights.GetAt(i) != mLight)
            s.Content().DeleteLight(s.mLists->mLights.GetAt(i));
    for (int32_t i = s.mLists->mAssemblies.count - 1; i >= 0; --i)
        if (!intact || !mOwnAssemblies.count(s.mLists->mAssemblies.data[i]))
        {
            s.mLists->mAssemblies.data[i]->ClearLists();
            s.Content().DeleteAssembly(s.mLists->mAssemblies.data[i]);
        }
    // Radars an input added to the kept assembly go with the input.
    if (intact && mAssembly)
        mAssembly->mRadarMan.DeleteAll();
    if (!intact)
    {
        Make();
        return;
    }
    Bind();
}
HandleScene::~HandleScene() = default;

lua_State* HandleScene::State() const
{
    return mScene->mRuntime->mLuaMan->mLuaState;
}

}  // namespace SLV
