/*
 * Empties the scene and the logs and leaves edit mode before each case, and links joints to their
 * MOs by hand.
 */
#include "script/bind/ScriptClassFixture.h"

#include "world/SceneEditMode.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"

namespace SLV::test {

void ScriptClassTest::SetUp()
{
    Clear();
    Lua().ClearErrors();
    sLogger->errors.Clear();
    sLogger->warnings.Clear();
    EditModeOf(sCore)->mEditMode = false;
}

LuaMan& ScriptClassTest::Lua()
{
    return *RuntimeOf(sCore)->mLuaMan;
}

Joint* ScriptClassTest::NewJoint(MO* a, MO* b)
{
    Joint* joint = ListsOf(sCore)->mJoints.Add();
    joint->mMOA = a;
    joint->mMOB = b;
    // With no second MO the joint counts as a world joint.
    joint->mWorldJoint = b == nullptr;
    a->AddJoint(joint);
    if (b)
        b->AddJoint(joint);
    return joint;
}

}  // namespace SLV::test
