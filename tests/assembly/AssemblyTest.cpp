/*
 * Tests the assembly at three levels: its object lists filled by hand, its script hooks run by the
 * scene's steps, and its records saved and read back through the blueprint builder. In the record
 * tests data runs from a blueprint to a built assembly, then to bytes and into a second assembly,
 * where changed values must turn up again or the built ones must remain. The last test stands
 * apart and asks for the volume and pitch of a wheel's sound.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include <lua.hpp>

#include "assembly/Assembly.h"
#include "audio/Sound.h"
#include "audio/SoundLinks.h"
#include "common/SharedLinkTables.h"
#include "common/SharedOwners.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/StringArray.h"
#include "particles/PS.h"
#include "persistence/BlueprintFileIO.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/materials/Material.h"
#include "render/PictureFixtures.h"
#include "script/LuaClassMan.h"
#include "script/LuaMan.h"
#include "script/LuaPresetMan.h"
#include "world/Light.h"
#include "world/SceneAssemblySteps.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"
#include "world/SceneWorldCalls.h"

namespace SLV {
namespace {

// MOs owned by the test, as the scene's list would own them.
class AssemblyListsTest : public ::testing::Test
{
protected:
    // The ID is the index in mMOs, so the first MO of a test gets 0. The outline points are all
    // zero; their number counts, because an MO with two of them is left out of the approximate
    // position.
    MO* NewMO(const std::string& name, VectorF position = {}, int points = 3)
    {
        // Assemblies and joints keep raw pointers to the MO. It has its own heap block, so its
        // address stays the same when the vector grows.
        mMOs.push_back(std::make_unique<MO>());
        MO* mo = mMOs.back().get();
        mo->mName = name;
        mo->mID = int32_t(mMOs.size()) - 1;
        mo->mPosition = position;
        for (int i = 0; i < points; ++i)
            mo->mOutline.Add(VectorF());
        return mo;
    }
    // Either end may be null. A given MO also gets the joint in its own list, since an assembly
    // handed one MO finds the connected ones through the joints. The joint isn't added to an
    // assembly here.
    Joint* NewJoint(const std::string& name, MO* a, MO* b)
    {
        mJoints.push_back(std::make_unique<Joint>());
        Joint* joint = mJoints.back().get();
        joint->mName = name;
        joint->mMOA = a;
        joint->mMOB = b;
        if (a)
            a->AddJoint(joint);
        if (b)
            b->AddJoint(joint);
        return joint;
    }

    SLVLogger mLogger;
    std::vector<std::unique_ptr<MO>> mMOs;
    std::vector<std::unique_ptr<Joint>> mJoints;
};

// Adding sets the link from the object back to the assembly, and removing clears it. A repeated
// add or remove returns false and changes nothing, so the count stays 2 after adding B twice.
TEST_F(AssemblyListsTest, ListsRefuseNullAndDuplicatesAndFollowTheMaster)
{
    Assembly assembly;
    MO* a = NewMO("A");
    MO* b = NewMO("B");
    // The flag is set before B is added, and AddMO picks it up: A leaves mMasterMO null, B fills
    // it, and removing B empties it again although A is still listed.
    b->mMaster = true;
    EXPECT_FALSE(assembly.AddMO(nullptr));
    EXPECT_TRUE(assembly.AddMO(a));
    EXPECT_EQ(assembly.mMasterMO, nullptr);
    EXPECT_TRUE(assembly.AddMO(b));
    EXPECT_FALSE(assembly.AddMO(b));
    EXPECT_EQ(assembly.mMOs.count, 2);
    EXPECT_EQ(assembly.mMasterMO, b);
    EXPECT_EQ(b->mAssemblyLinked, &assembly);
    EXPECT_TRUE(assembly.RemoveMO(b));
    EXPECT_FALSE(assembly.RemoveMO(b));
    EXPECT_EQ(assembly.mMasterMO, nullptr);
    EXPECT_EQ(b->mAssemblyLinked, nullptr);

    Joint* j = NewJoint("J", a, b);
    EXPECT_FALSE(assembly.AddJoint(nullptr));
    EXPECT_TRUE(assembly.AddJoint(j));
    EXPECT_FALSE(assembly.AddJoint(j));
    EXPECT_EQ(j->mAssemblyLinked, &assembly);
    PS ps;
    EXPECT_FALSE(assembly.AddPS(nullptr));
    EXPECT_TRUE(assembly.AddPS(&ps));
    EXPECT_FALSE(assembly.AddPS(&ps));
    EXPECT_TRUE(assembly.RemovePS(&ps));
    EXPECT_EQ(ps.mAssemblyLinked, nullptr);
    EXPECT_EQ(assembly.GetMOByName(""), nullptr);
    EXPECT_EQ(assembly.GetMOIndexByID(-1), -1);
    EXPECT_EQ(assembly.GetMOIndexByID(a->mID), 0);
}

// With equal names the MO added last is found. For joints GetAnyJointByName accepts a longer name
// that contains the text and takes the first in the list, so Arm gives Arm Left, while
// GetJointByName wants the whole name.
TEST_F(AssemblyListsTest, LookupsByName)
{
    Assembly assembly;
    MO* a = NewMO("A");
    MO* second = NewMO("A");
    assembly.AddMO(a);
    assembly.AddMO(second);
    EXPECT_EQ(assembly.GetMOByName("A"), second);
    Joint* longer = NewJoint("Arm Left", nullptr, nullptr);
    Joint* exact = NewJoint("Arm", nullptr, nullptr);
    assembly.AddJoint(longer);
    assembly.AddJoint(exact);
    EXPECT_EQ(assembly.GetAnyJointByName("Arm"), longer);
    EXPECT_EQ(assembly.GetJointByName("Arm"), exact);
    EXPECT_EQ(assembly.GetAnyJointByName(""), nullptr);
    EXPECT_EQ(assembly.GetAnyJointByName("Leg"), nullptr);
}

// Hidden MOs and those with only two outline points don't count. When none is left, the stored
// position is returned as it is, even when it is marked stale.
TEST_F(AssemblyListsTest, ApproximatePosition)
{
    Assembly empty;
    EXPECT_EQ(empty.GetApproxPos(), VectorF());
    empty.mApproxPos = {3.0f, 4.0f};
    empty.mApproxPosValid = false;
    EXPECT_EQ(empty.GetApproxPos(), VectorF(3.0f, 4.0f));

    Assembly assembly;
    assembly.AddMO(NewMO("A", {2.0f, 0.0f}));
    assembly.AddMO(NewMO("B", {4.0f, 2.0f}));
    assembly.AddMO(NewMO("Line", {100.0f, 100.0f}, 2));
    MO* hidden = NewMO("Hidden", {-50.0f, 0.0f});
    hidden->mHidden = true;
    assembly.AddMO(hidden);
    // A at (2, 0) and B at (4, 2) give (3, 1). Counting Line or Hidden as well would pull the
    // result far away from it.
    EXPECT_EQ(assembly.GetApproxPos(), VectorF(3.0f, 1.0f));
    // Cached until the scene marks it stale.
    assembly.mMOs.data[0]->mPosition = {10.0f, 10.0f};
    EXPECT_EQ(assembly.GetApproxPos(), VectorF(3.0f, 1.0f));
    assembly.mApproxPosValid = false;
    EXPECT_EQ(assembly.GetApproxPos(), VectorF(7.0f, 6.0f));

    Assembly lines;
    lines.mApproxPos = {1.0f, 1.0f};
    lines.AddMO(NewMO("Line", {9.0f, 9.0f}, 2));
    EXPECT_EQ(lines.GetApproxPos(), VectorF(1.0f, 1.0f));
}

// SetDead stops what drives the assembly: balancing, motors and gears. That part runs only on the
// first call, while the request to delete hidden MOs is raised again by the second.
TEST_F(AssemblyListsTest, DyingHappensOnce)
{
    Assembly assembly;
    MO* a = NewMO("A");
    a->mBalancer = true;
    assembly.AddMO(a);
    Joint* j = NewJoint("J", a, nullptr);
    j->mAngularFriction = 3.0f;
    j->mAngularSpringPower = 8.0f;
    j->mMotorEnabled = true;
    assembly.AddJoint(j);
    Joint* gear = NewJoint("G", a, nullptr);
    gear->mGearJoint = true;
    gear->mGearRatio = 2.0f;
    assembly.AddJoint(gear);

    assembly.SetDead(false);
    EXPECT_TRUE(assembly.mDead);
    EXPECT_TRUE(assembly.mDeleteHiddenMOsPending);
    EXPECT_FALSE(a->mBalancer);
    // The spring power is tested and the friction written.
    EXPECT_EQ(j->mAngularFriction, 5.0f);
    EXPECT_FALSE(j->mMotorEnabled);
    EXPECT_TRUE(j->mChanged);
    EXPECT_EQ(gear->mGearRatio, 0.0f);

    // Puts back values that a second full run would overwrite, so their survival shows that it was
    // skipped.
    assembly.mDeleteHiddenMOsPending = false;
    a->mBalancer = true;
    j->mMotorEnabled = true;
    j->mAngularFriction = 9.0f;
    assembly.SetDead(false);
    EXPECT_TRUE(assembly.mDeleteHiddenMOsPending);
    EXPECT_TRUE(a->mBalancer);
    EXPECT_TRUE(j->mMotorEnabled);
    EXPECT_EQ(j->mAngularFriction, 9.0f);
}

// Only A is handed over; B and C follow through the joints AB and BC, and the joints come along.
// Loose has no joint and must be added by itself. Starting from C takes out the same chain, so
// just Loose remains.
TEST_F(AssemblyListsTest, ConnectedMOsMoveTogether)
{
    Assembly from, to;
    MO* a = NewMO("A");
    MO* b = NewMO("B");
    MO* c = NewMO("C");
    MO* loose = NewMO("Loose");
    NewJoint("AB", a, b);
    NewJoint("BC", b, c);
    from.AddMOWithConnected(a);
    from.AddMO(loose);
    EXPECT_EQ(from.mMOs.count, 4);
    EXPECT_EQ(from.mJoints.count, 2);
    EXPECT_TRUE(from.RemoveMOWithConnected(c));
    to.AddMOWithConnected(c);
    EXPECT_EQ(from.mMOs.count, 1);
    EXPECT_EQ(from.mJoints.count, 0);
    EXPECT_EQ(to.mMOs.count, 3);
    EXPECT_EQ(to.mJoints.count, 2);
    EXPECT_EQ(a->mAssemblyLinked, &to);
}

TEST_F(AssemblyListsTest, DestroyingAListedAssemblyIsReported)
{
    {
        // The inner block ends the assembly's life before the check. A grid reference of 0 or more
        // counts as still listed when the destructor runs, and 3 is one such value.
        Assembly assembly;
        assembly.mWorldGridRef = 3;
    }
    EXPECT_EQ(SLVLogger::GetLastError(), "Assembly destroy, mWorldGridRef >= 0");
}

// A scene with its own Lua state and the class and preset lists.
class AssemblyScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mScene = test::MakeScene();
        RuntimeOf(Core()).mLuaMan->Open();
        ASSERT_TRUE(RuntimeOf(Core()).mLuaMan->IsOpen());
    }
    void TearDown() override
    {
        RuntimeOf(Core()).mLuaMan->Close();
        mScene.reset();
    }

    // Adds an assembly to the scene's list and enters it in the scene. No script runs here: a test
    // either queues the assembly for building or calls RunBuildScript.
    Assembly* NewAssembly(const std::string& script)
    {
        Assembly* assembly = ListsOf(Core()).mAssemblies.Add();
        PutInScene(*assembly, NamesOf(test::CoreOf(*mScene)));
        assembly->mBlueprint.mName = "Walker";
        assembly->mBlueprint.mScript = script;
        return assembly;
    }
    // Reads a Lua global as text. The value passes through tostring, so an unset global reads as
    // nil, while a chunk that fails gives an empty text.
    std::string Global(const std::string& name)
    {
        lua_State* state = RuntimeOf(Core()).mLuaMan->mLuaState;
        const int top = lua_gettop(state);
        std::string text;
        if (RuntimeOf(Core()).mLuaMan->RunString("return tostring(" + name + ")", false) && lua_isstring(state, -1))
            text = lua_tostring(state, -1);
        lua_settop(state, top);
        return text;
    }

    SLVLogger mLogger;
    LuaClassMan mClasses;
    LuaPresetMan mPresets;
    SceneCore& Core() { return test::CoreOf(*mScene); }
    test::OwnScene mScene;
};

const char* const kWalkerScript = "function Blueprint.Build(a) error('no legs') end\n"
                                  "function Blueprint.Assembled(a) steps = (steps or '') .. 'A' end\n"
                                  "function Blueprint.Update(a) steps = (steps or '') .. 'U' end\n";

// The error from Build is kept with the blueprint's name and the frame. The queue is emptied all
// the same, and Update still adds its U in that step.
TEST_F(AssemblyScriptTest, HookErrorsGoToTheRingAndStopNothing)
{
    Assembly* walker = NewAssembly(kWalkerScript);
    ListsOf(Core()).mAssembliesToBuild.Add(walker);
    StepOf(Core()).mFrame = 7;
    RunSceneAssemblySteps(Core());
    const LuaError& error = RuntimeOf(Core()).mLuaMan->GetErrorEntry(0);
    EXPECT_EQ(error.mSource, "SCRIPT ON BUILD of blueprint: Walker");
    EXPECT_EQ(error.mFrame, 7);
    EXPECT_NE(error.mText.find("no legs"), std::string::npos) << error.mText;
    EXPECT_EQ(ListsOf(Core()).mAssembliesToBuild.count, 0);
    EXPECT_EQ(Global("steps"), "U");

    // No hook runs while the tools work on it; Assembled comes first after.
    walker->mBeingConstructed = true;
    // The flag stays up through the step in which construction blocks the hooks. The next step
    // runs Assembled and then Update, which turns U into UAU, and takes the flag down, so the one
    // after adds only U.
    walker->mAssembledPending = true;
    RunSceneAssemblySteps(Core());
    EXPECT_EQ(Global("steps"), "U");
    walker->mBeingConstructed = false;
    RunSceneAssemblySteps(Core());
    EXPECT_EQ(Global("steps"), "UAU");
    RunSceneAssemblySteps(Core());
    EXPECT_EQ(Global("steps"), "UAUU");
}

TEST_F(AssemblyScriptTest, AssembliesOfOneBlueprintShareTheirPreset)
{
    Assembly* a = NewAssembly(kWalkerScript);
    Assembly* b = NewAssembly(kWalkerScript);
    a->RunBuildScript(1);
    b->RunBuildScript(1);
    // Two null presets would also compare equal, so the check for null comes first.
    ASSERT_NE(a->mScriptObject.mPreset, nullptr);
    EXPECT_EQ(a->mScriptObject.mPreset, b->mScriptObject.mPreset);
    EXPECT_NE(a->mScriptObject.mVarName, b->mScriptObject.mVarName);
    // A queued assembly deleted before the next step does not run.
    Assembly* gone = NewAssembly("function Blueprint.Build(a) built = true end");
    ListsOf(Core()).mAssembliesToBuild.Add(gone);
    // The queue holds a pointer to the assembly, so deleting has to take it out there too.
    // Otherwise the step would call into a destroyed object.
    ListsOf(Core()).mAssemblies.Delete(gone);
    RunSceneAssemblySteps(Core());
    EXPECT_EQ(Global("built"), "nil");
}

// Real MOs from textures, joints, PSs and lights of a scene without a world grid.
class AssemblyRecordTest : public test::TextureFolderTest
{
protected:
    // The base class goes first, because Write needs the folder it sets up. The box is 16 by 16,
    // the bar 24 wide and 8 high.
    void SetUp() override
    {
        TextureFolderTest::SetUp();
        Write("box.png", test::ArtPng(std::vector<std::string>(16, std::string(16, '#'))));
        Write("bar.png", test::ArtPng(std::vector<std::string>(8, std::string(24, '#'))));
        mScene = test::MakeScene();
    }
    void TearDown() override
    {
        mScene.reset();
        TextureFolderTest::TearDown();
    }

    std::string Texture(const std::string& file) const
    {
        const std::u16string name = Name(file);
        return std::string(name.begin(), name.end());
    }
    // Entries refer to each other by name, so the joint, PS and light find their MOs only if the
    // names agree. The order matters too: the tests take index 0 for Body and 1 for Wheel.
    void FillBlueprint(Blueprint& b)
    {
        b.mName = "Cart";
        BlueprintMO& body = *b.mMOs.AddNew();
        body.mName = "Body";
        body.mTextureFile = Texture("bar.png");
        body.mMaster = true;
        BlueprintMO& wheel = *b.mMOs.AddNew();
        wheel.mName = "Wheel";
        wheel.mTextureFile = Texture("box.png");
        wheel.mPosition = {1.0f, -0.5f};
        BlueprintJoint& axle = *b.mJoints.AddNew();
        axle.mName = "Axle";
        axle.mObjAName = "Body";
        axle.mObjBName = "Wheel";
        axle.mPoses.EnsureIdlePose();
        BlueprintPS& smoke = *b.mPSs.AddNew();
        smoke.mName = "Smoke";
        smoke.mLinkObjName = "Body";
        BlueprintLight& lamp = *b.mLights.AddNew();
        lamp.mName = "Lamp";
        lamp.mLinkObjName = "Wheel";
    }
    // An assembly of the world list built from the blueprint at (5, 5).
    Assembly* Build()
    {
        Assembly* assembly = ListsOf(Core()).mAssemblies.Add();
        FillBlueprint(assembly->mBlueprint);
        EXPECT_TRUE(IO().BuildAssemblyFromBlueprint(assembly, {.mPosition = {5.0f, 5.0f}}));
        return assembly;
    }
    // Changes one stored value of each object.
    static void Change(Assembly& a)
    {
        // The values differ from the built ones, for example motor power 123 against 1000 and
        // radius 3 against 7, so a loaded copy shows which parts of a record were applied.
        a.mMOs.data[0]->mRestitution = 0.5f;
        a.mMOs.data[1]->mDontBounceOffTerrain = true;
        a.mJoints.data[0]->mMotorPower = 123.0f;
        a.mPSs.data[0]->mSceneID = 42;
        a.mLights.data[0]->mRadius = 3.0f;
    }
    static std::string Record(Assembly& a)
    {
        File file;
        a.Save(file);
        return file.GetBufferAsString();
    }
    // Offset of the properties block in a record of this assembly.
    static int PropsOffset(Assembly& a)
    {
        // The block follows one version byte, the blueprint, the four-byte length of the undo
        // label and its text. With the label "move wheel" it starts at the blueprint's size plus 1
        // + 4 + 10 = 15.
        File file;
        a.mBlueprint.Save(file);
        return 1 + file.GetSize() + 4 + int(a.mUndoLabel.size());
    }
    // The assembly record read and built at (5, 5).
    bool ReadRecord(File& file, Assembly* assembly, bool startPose)
    {
        return IO().ReadBlueprintAndBuild(file, assembly,
                                          {.mPlacement = {.mPosition = {5.0f, 5.0f}}, .mChooseStartPose = startPose});
    }
    static void FromBytes(File& file, const std::string& bytes)
    {
        file.SaveBytes(bytes.data(), int(bytes.size()));
        file.Seek(0);
    }

    SceneCore& Core() { return test::CoreOf(*mScene); }
    BlueprintFileIO& IO() { return test::OwnerOf<BlueprintFileIO>(*mScene); }
    test::OwnScene mScene;
};

TEST_F(AssemblyRecordTest, BuildsEveryEntryAndWritesTheIdsBack)
{
    Assembly* cart = Build();
    ASSERT_EQ(cart->mMOs.count, 2);
    ASSERT_EQ(cart->mJoints.count, 1);
    ASSERT_EQ(cart->mPSs.count, 1);
    ASSERT_EQ(cart->mLights.count, 1);
    const Blueprint& b = cart->mBlueprint;
    EXPECT_EQ(b.mMOs.data[1]->mMOIndex, cart->mMOs.data[1]->mID);
    EXPECT_EQ(b.mJoints.data[0]->mJointIndex, cart->mJoints.data[0]->mID);
    EXPECT_EQ(b.mPSs.data[0]->mPSId, cart->mPSs.data[0]->mID);
    EXPECT_EQ(b.mLights.data[0]->mLightId, cart->mLights.data[0]->mID);
    EXPECT_EQ(cart->mMasterMO, cart->mMOs.data[0]);
    EXPECT_GE(cart->mMOs.data[0]->mOutline.count, 3);
    // The wheel hangs on its axle: both anchors at the centres, pose 0.
    EXPECT_EQ(cart->mMOs.data[1]->mPosition, VectorF(5.0f, 5.0f));
    EXPECT_EQ(cart->mJoints.data[0]->mMOB, cart->mMOs.data[1]);
    EXPECT_EQ(cart->mPSs.data[0]->mMOLinked, cart->mMOs.data[0]);
    EXPECT_EQ(cart->mLights.data[0]->mLinkedMO, cart->mMOs.data[1]);
}

TEST_F(AssemblyRecordTest, RecordRestoresEveryObject)
{
    Assembly* original = Build();
    Change(*original);
    original->mUndoLabel = "move wheel";
    const std::string record = Record(*original);

    File file;
    FromBytes(file, record);
    Assembly* copy = ListsOf(Core()).mAssemblies.Add();
    ASSERT_TRUE(ReadRecord(file, copy, true));
    EXPECT_EQ(copy->mUndoLabel, "move wheel");
    EXPECT_EQ(copy->mMOs.data[0]->mRestitution, 0.5f);
    EXPECT_TRUE(copy->mMOs.data[1]->mDontBounceOffTerrain);
    EXPECT_EQ(copy->mJoints.data[0]->mMotorPower, 123.0f);
    EXPECT_EQ(copy->mPSs.data[0]->mSceneID, 42);
    EXPECT_EQ(copy->mLights.data[0]->mRadius, 3.0f);
    // The whole light record too: it carries no id.
    File a, b;
    copy->mLights.data[0]->Save(a);
    original->mLights.data[0]->Save(b);
    EXPECT_EQ(a.GetBufferAsString(), b.GetBufferAsString());
}

TEST_F(AssemblyRecordTest, OlderAndShorterRecords)
{
    Assembly* original = Build();
    Change(*original);
    const std::string record = Record(*original);
    const int props = PropsOffset(*original);

    // Properties version 2: the lights keep what they were built with.
    std::string v2 = record;
    // The first byte of the block is its version. The light data still follows in the bytes, but
    // version 2 must not apply it: the radius stays at the built 7 while the motor power becomes
    // 123.
    v2[size_t(props)] = 2;
    File file;
    FromBytes(file, v2);
    Assembly* older = ListsOf(Core()).mAssemblies.Add();
    ASSERT_TRUE(ReadRecord(file, older, false));
    EXPECT_EQ(older->mJoints.data[0]->mMotorPower, 123.0f);
    EXPECT_EQ(older->mLights.data[0]->mRadius, 7.0f);

    // Record version 2 has no undo label: the assembly keeps its own.
    std::string noLabel = record.substr(0, size_t(props) - 4) + record.substr(size_t(props));
    noLabel[0] = 2;
    File labelFile;
    FromBytes(labelFile, noLabel);
    Assembly* unlabelled = ListsOf(Core()).mAssemblies.Add();
    unlabelled->mUndoLabel = "previous";
    ASSERT_TRUE(
        ReadRecord(labelFile, unlabelled, false));
    EXPECT_EQ(unlabelled->mUndoLabel, "previous");
    EXPECT_EQ(unlabelled->mJoints.data[0]->mMotorPower, 123.0f);

    // A record that ends after the blueprint and the label reads without a word.
    const int32_t errorsBefore = mLogger->errors.count;
    File head;
    FromBytes(head, record.substr(0, size_t(props)));
    Assembly* headOnly = ListsOf(Core()).mAssemblies.Add();
    ASSERT_TRUE(ReadRecord(head, headOnly, false));
    EXPECT_EQ(headOnly->mJoints.data[0]->mMotorPower, 1000.0f);
    EXPECT_EQ(mLogger->errors.count, errorsBefore);
}

// A record with another number of MOs is refused as a whole: even the first MO, the joint and the
// light, which have partners in it, keep their built values.
TEST_F(AssemblyRecordTest, OneMOFewerAppliesNothing)
{
    Assembly* original = Build();
    Change(*original);
    const std::string record = Record(*original);
    const int props = PropsOffset(*original);

    Assembly* fewer = ListsOf(Core()).mAssemblies.Add();
    FillBlueprint(fewer->mBlueprint);
    fewer->mBlueprint.mMOs.RemoveAt(1);
    ASSERT_TRUE(IO().BuildAssemblyFromBlueprint(fewer, {.mPosition = {5.0f, 5.0f}}));
    File file;
    FromBytes(file, record);
    // LoadProps is called directly, because reading the whole record would also read its blueprint
    // and build both MOs. The offset comes from the original, whose bytes these are.
    file.Seek(props);
    fewer->LoadProps(file);
    EXPECT_EQ(SLVLogger::GetLastError(), "Assembly::LoadProps MOs do not match");
    EXPECT_EQ(fewer->mMOs.data[0]->mRestitution, MO().mRestitution);
    EXPECT_EQ(fewer->mJoints.data[0]->mMotorPower, 1000.0f);
    EXPECT_EQ(fewer->mLights.data[0]->mRadius, 7.0f);
}

// A wheel's rolling sound follows the wheel values of the material that chose
// it: the default material's at 6 gives pitch 1 + 4 / 38 * 0.5, not the old
// fixed 1.1; values from a file that leave no span reach the full value at once.
TEST(WheelSound, VolumeAndPitchComeFromTheWheelsMaterial)
{
    Material standard;
    Material flat;
    // All three velocities are equal, so both spans are zero and must not be divided by. A spin of
    // 6 lies above the minimum and gives full volume and the material's full pitch.
    flat.mWheelFullVolumeAtVelocity = flat.mWheelPitchAtVelocity = flat.mWheelMinVelocity;
    int soundTag = 0;
    // Only the address is used, to match the sound asked for with the one of the MO. It points to
    // an int, so nothing may read a Sound through it.
    const Sound* sound = reinterpret_cast<const Sound*>(&soundTag);
    const struct
    {
        const char* what;
        Material* material;
        float spin;
        float volume;
        float pitch;
    } cases[] = {
        {"default material", &standard, 6.0f, 0.5f, 1.0f + 4.0f / 38.0f * 0.5f},
        {"default material, backwards", &standard, -6.0f, 0.5f, 1.0f + 4.0f / 38.0f * 0.5f},
        {"below its minimum", &standard, 1.5f, 0.0f, 1.0f},
        {"no material", nullptr, 6.0f, 0.5f, 1.1f},
        {"no span", &flat, 6.0f, 1.0f, flat.mWheelPitch},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MO mo;
        mo.mWheel = true;
        mo.mWheelSound = const_cast<Sound*>(sound);
        mo.mWheelSoundMaterial = c.material;
        mo.mAngularVelocity = c.spin;
        // No case expects -1, so a call that leaves one of the two unset fails the test.
        float volume = -1.0f, pitch = -1.0f;
        GetSoundOwnerWheelFactors(&test::SharedSoundOwnerLinks(), &mo, SoundOwnerMO, sound, volume, pitch);
        EXPECT_NEAR(volume, c.volume, 1e-5f);
        EXPECT_NEAR(pitch, c.pitch, 1e-5f);
    }
}

}  // namespace
}  // namespace SLV
