/*
 * Builds one scene with its Lua state for a whole suite, empties it between cases and tears it
 * down at the end. The static pointers are filled in SetUpTestSuite and used by the helpers, so no
 * helper may run before it or after TearDownTestSuite. The holder owns the scene, while sScene and
 * sCore only point into it.
 */
#include "assembly/AssemblySceneFixture.h"

#include "world/SceneLists.h"
#include "world/SceneRuntime.h"

namespace SLV::test {

void AssemblySceneFixture::SetUpTestSuite()
{
    sLogger = new SLVLogger;
    sConfig = new SLVConfig;
    sClasses = new LuaClassMan;
    sPresets = new LuaPresetMan;
    sHolder = MakeScene();
    sScene = sHolder.get();
    sCore = &CoreOf(*sScene);
    ListsOf(sCore)->mWorldGrid.Init();
    RuntimeOf(sCore)->mLuaMan->Open();
}

void AssemblySceneFixture::TearDownTestSuite()
{
    // Clear works through sCore, so it has to run while the holder still owns the scene.
    Clear();
    RuntimeOf(sCore)->mLuaMan->Close();
    sHolder.reset();
    delete sPresets;
    delete sClasses;
    delete sConfig;
    delete sLogger;
    sScene = nullptr;
    sCore = nullptr;
}

void AssemblySceneFixture::Clear()
{
    // Going from last to first keeps the indices still to visit valid as the list shrinks.
    SceneCore& s = *sCore;
    // With their members: a member left behind would keep a link to the freed assembly.
    for (int32_t i = ListsOf(s).mAssemblies.count - 1; i >= 0; --i)
        Own<SceneContent>().DeleteAssembly(ListsOf(s).mAssemblies.data[i]);
    ListsOf(s).mRadars.Clear();
    ClearScenePhysics(*sCore);
}

Joint* AssemblySceneFixture::NewJoint(Assembly& owner, MO* a, MO* b, bool mount, const char* name)
{
    Joint* joint = ListsOf(sCore)->mJoints.Add();
    joint->mName = name;
    joint->mMOA = a;
    joint->mMOB = b;
    joint->mIsMountJoint = mount;
    a->AddJoint(joint);
    // A joint with no second MO is linked from a alone; a itself must not be null.
    if (b)
        b->AddJoint(joint);
    owner.AddJoint(joint);
    return joint;
}

lua_State* AssemblySceneFixture::LuaState()
{
    return RuntimeOf(sCore)->mLuaMan->mLuaState;
}

std::string AssemblySceneFixture::Run(const std::string& chunk)
{
    return test::RunChunk(*RuntimeOf(sCore)->mLuaMan, chunk);
}

std::string AssemblySceneFixture::LastError()
{
    const LuaMan& lua = *RuntimeOf(sCore)->mLuaMan;
    return lua.GetErrorCount() ? lua.GetErrorEntry(0).mText : "";
}

}  // namespace SLV::test
