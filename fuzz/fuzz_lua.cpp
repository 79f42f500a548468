// Runs arbitrary bytes as a script in a sandboxed scene state: RunString,
// CollectErrors and GetErrorText, and IsEmptyScript on the same bytes. The
// first byte may pick a frame for the rest: the casts handed every kind of
// value, an endless loop around it, or allocations that grow without end.
// The engine's own limits end every run, with small budgets here: its
// instruction-count hook stops a run after a few milliseconds and the
// state's memory limit stops allocations. The state is opened afresh for
// every input, so no input depends on the globals an earlier one left.
//
// A first byte of 0xF4 runs the rest in one long-lived set-up scene instead:
// it holds an MO, a joint, an assembly and a PS tree, with live and dead
// handles of each kind, the assembly's MO set, a construct and the
// blueprint records (each live and dead), and the blueprint and a light
// bound by reference as globals, and "slv", a game object whose current
// scene is this one, with the editor's frame, a small material list and an
// edited blueprint with posed joints. After each input only what it added is
// undone (objects beyond the scene's own, the globals); an input that
// deleted one of the scene's own objects has them made again. Method names
// are in fuzz/dicts/fuzz_lua.dict.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>

#include <unistd.h>

#include "assembly/Assembly.h"
#include "assembly/Construct.h"
#include "editor/EditorFrame.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "game/SLVGame.h"
#include "particles/PS.h"
#include "particles/PSList.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/materials/MaterialMan.h"
#include "platform/win/WinApi.h"
#include "script/LuaClassMan.h"
#include "script/LuaMan.h"
#include "script/LuaPresetMan.h"
#include "script/bind/ConstructWrap.h"
#include "script/handles/Handles.h"
#include "gameplay/SceneConstructs.h"
#include "gameplay/ScenePlayers.h"
#include "script/handles/MOsSetRef.h"
#include "world/Light.h"
#include "world/PileScene.h"
#include "world/scene/Scene.h"

using namespace SLV;

namespace {

LuaMan* gLua = nullptr;

// Values of every class a script can hold, for the casts to be handed.
const char* const Prelude =
    "values = {VectorF(1, 2), {}, 12, 'text', true, print, ToAssembly(nil), GetCurrentlyScriptedObject() or false}\n";

std::string Framed(const std::string& text)
{
    if (text.empty())
        return text;
    const std::string rest = text.substr(1);
    switch (uint8_t(text[0]))
    {
    case 0xF1:
        return "for _, v in ipairs(values) do pcall(function() return ToAssembly(v):GetName() end) "
               "pcall(function() return ToBlueprint(v):GetName() end) pcall(function() return ToActivity(v) end) end "
               "local v = (function() " + rest + "\nend)() "
               "pcall(function() return ToAssembly(v):GetName() end) return ToActivity(v)";
    case 0xF2: return "while true do " + rest + "\nend";
    case 0xF3: return "local t = {} local s = 'x' while true do s = s .. s t[#t + 1] = s " + rest + "\nend";
    default: return text;
    }
}

// The long-lived scene of the 0xF4 mode.
class HandleScene
{
public:
    HandleScene()
    {
        mScene = std::make_unique<Scene>();
        mScene->mWorldGrid.Init();
        mScene->mLuaMan->Open();
        Make();
        if (gSLVGame)
            gSLVGame->mCurrentScene = mScene.get();
    }

    void Run(const std::string& text)
    {
        mScene->mLuaMan->RunString(text, true);
        mScene->mLuaMan->CollectErrors("fuzz", 1, false);
        mScene->mLuaMan->ClearStack();
        Undo();
    }

private:
    // An assembly of two joined boxes with a PS tree, and one of each kind
    // made and deleted, for the dead handles.
    void Make()
    {
        Scene& s = *mScene;
        mAssembly = s.LoadBlueprintAssembly(false, "", {300.0f, 300.0f}, 0.0f, false, false, false, false);
        mMO = SLV::test::AddBox(s, {300.0f, 300.0f}, 1.0f);
        MO* other = SLV::test::AddBox(s, {301.0f, 300.0f}, 1.0f);
        mJoint = s.mJoints.Add();
        mJoint->mMOA = mMO;
        mJoint->mMOB = other;
        mMO->AddJoint(mJoint);
        other->AddJoint(mJoint);
        mPS = s.mPSs.AddPS();
        mPS->mScene = &s;
        mPS->AddChildPS();
        if (mAssembly)
        {
            mAssembly->AddMO(mMO);
            mAssembly->AddMO(other);
            mAssembly->AddJoint(mJoint);
        }
        // The blueprint editor's assembly, two joints with three poses.
        s.ClearBlueprintForEditing();
        if (Assembly* edited = s.mEditAssembly)
            for (const char* name : {"knee", "hip"})
            {
                BlueprintJoint* joint = edited->mBlueprint.mJoints.AddNew();
                joint->mName = name;
                for (const char* pose : {"Idle 1", "Walk", "Run"})
                    joint->mPoses.AddNew()->mName = pose;
            }
        mLight = s.mLights.AddLight(false);
        mLight->mScene = &s;
        // A construct building the assembly; the records start empty.
        s.Constructs().DeleteAllConstructs();
        if (Construct* c = s.Constructs().List().Add())
        {
            s.Constructs().mConstructIds.Add(c);
            c->mID = s.Constructs().mConstructIds.count - 1;
            c->mScene = &s;
            c->mAssemblyID = mAssembly ? mAssembly->mID : -1;
            c->SetBlueprintFile("Fuzz.png");
            mConstruct = HandleOfConstruct(c);
        }

        Assembly* deadAssembly = s.LoadBlueprintAssembly(false, "", {320.0f, 300.0f}, 0.0f, false, false, false, false);
        MO* deadMO = SLV::test::AddBox(s, {320.0f, 300.0f}, 1.0f);
        Joint* deadJoint = s.mJoints.Add();
        deadJoint->mMOA = deadMO;
        deadMO->AddJoint(deadJoint);
        PS* deadPS = s.mPSs.AddPS();
        deadPS->mScene = &s;
        mDead = {HandleOfMO(deadMO), HandleOfJoint(deadJoint), HandleOfAssembly(deadAssembly), HandleOfPS(deadPS)};
        s.DeleteJoint(deadJoint);
        s.DeleteMO(deadMO);
        s.DeletePS(deadPS);
        if (deadAssembly)
            s.DeleteAssembly(deadAssembly);

        mOwnMOs = {mMO, other};
        mOwnJoints = {mJoint};
        mOwnAssemblies = {mAssembly};
        mOwnPSs = {mPS};
        mLive = {HandleOfMO(mMO), HandleOfJoint(mJoint), HandleOfAssembly(mAssembly), HandleOfPS(mPS)};
        Bind();
    }

    void Bind()
    {
        lua_State* state = mScene->mLuaMan->mLuaState;
        luabind::object globals = luabind::globals(state);
        globals["mo"] = mLive.mo;
        globals["joint"] = mLive.joint;
        globals["assembly"] = mLive.assembly;
        globals["ps"] = mLive.ps;
        if (mAssembly)
            globals["blueprint"] = &mAssembly->mBlueprint;
        globals["light"] = mLight;
        globals["deadMO"] = mDead.mo;
        globals["deadJoint"] = mDead.joint;
        globals["deadAssembly"] = mDead.assembly;
        globals["deadPS"] = mDead.ps;
        globals["construct"] = mConstruct;
        // Serial 0 and a record no list holds never resolve.
        globals["deadConstruct"] = ConstructWrap{mConstruct.mId, mScene.get(), 0};
        globals["records"] = BPListWrap{mScene.get(), 0};
        globals["deadRecord"] = BPRecordWrap{BPListWrap{mScene.get(), 0}, nullptr};
        globals["slv"] = gSLVGame;
        globals["moSet"] = MOsSetRef{mLive.assembly};
        globals["deadMOSet"] = MOsSetRef{mDead.assembly};
    }

    // Deletes what the input added; remakes everything when it deleted one
    // of the scene's own objects.
    void Undo()
    {
        Scene& s = *mScene;
        s.Players().ClearBlueprintRecords();
        const bool intact = Find(mLive.mo) && Find(mLive.joint) && Find(mLive.assembly) && Find(mLive.ps);
        for (int32_t i = s.mJoints.count - 1; i >= 0; --i)
            if (!intact || !mOwnJoints.count(s.mJoints.data[i]))
                s.DeleteJoint(s.mJoints.data[i]);
        for (int32_t i = s.mAssemblies.count - 1; i >= 0; --i)
            if (!intact || !mOwnAssemblies.count(s.mAssemblies.data[i]))
            {
                s.mAssemblies.data[i]->ClearLists();
                s.DeleteAssembly(s.mAssemblies.data[i]);
            }
        for (int32_t i = s.mMOs.count - 1; i >= 0; --i)
            if (!intact || !mOwnMOs.count(s.mMOs.data[i]))
                s.DeleteMO(s.mMOs.data[i]);
        for (int32_t i = s.mPSs.mPSs.count - 1; i >= 0; --i)
            if (!intact || !mOwnPSs.count(s.mPSs.mPSs.data[i]))
                s.DeletePS(s.mPSs.mPSs.data[i]);
        if (!intact)
        {
            while (s.mLights.GetCount() > 0)
                s.DeleteLight(s.mLights.GetAt(0));
            Make();
            return;
        }
        Bind();
    }

    struct Handles
    {
        MOWrap mo;
        JointWrap joint;
        AssemblyWrap assembly;
        PSWrap ps;
    };

    std::unique_ptr<Scene> mScene;
    MO* mMO = nullptr;
    Joint* mJoint = nullptr;
    Assembly* mAssembly = nullptr;
    PS* mPS = nullptr;
    Light* mLight = nullptr;
    ConstructWrap mConstruct;
    Handles mLive;
    Handles mDead;
    std::unordered_set<const MO*> mOwnMOs;
    std::unordered_set<const Joint*> mOwnJoints;
    std::unordered_set<const Assembly*> mOwnAssemblies;
    std::unordered_set<const PS*> mOwnPSs;
};

HandleScene* gHandleScene = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static SLVConfig config;
    config.mScriptRunTimeLimit = 0.005f;
    config.mScriptMemoryLimitMB = 64;
    static LuaClassMan classes;
    static LuaPresetMan presets;
    static LuaMan lua;
    gLua = &lua;
    gLua->Open();
    static SLVLogger logger;
    static MaterialMan materials;
    for (const char* name : {"Stone", "Ice"})
        materials.AddNew()->mName = name;
    static SLVGame game;
    static EditorFrame frame(game);
    game.SetShellHooks(&frame, nullptr, nullptr);
    // The editor's files go to a folder of the run's own, removed at exit.
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("slv_fuzz_lua_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    frame.mMaterials.mMaterialsFile = win::EnginePath((folder / "materials.xml").string());
    frame.mMaterials.mColorTableFile = win::EnginePath((folder / "ColorPickerTable.slv").string());
    static HandleScene handleScene;
    gHandleScene = &handleScene;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (size > 0 && data[0] == 0xF4)
    {
        gHandleScene->Run(text.substr(1));
        return 0;
    }
    gLua->IsEmptyScript(text);
    gLua->RunString(Prelude, true);
    gLua->RunString(Framed(text), true);
    gLua->CollectErrors("fuzz", 1, false);
    for (int i = 0; i < gLua->GetErrorCount(); i += 17)
        gLua->GetErrorText(i);
    gLua->ClearStack();
    gLua->Close();
    gLua->Open();
    return 0;
}
