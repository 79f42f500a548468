/*
 * Breaks joints and wears MOs down in small assemblies, then checks what splits off, what merely
 * lets go and what is deleted. A case fills a blueprint, builds it, sets the condition under test
 * straight on the built objects and runs one call of the scene's owners. BreakJointNow takes a
 * joint by its index in the scene's list, while UpdateBreakingJoints and DestroyWornMOs find their
 * candidates themselves. Since these calls can delete objects, results are looked up again by name
 * or ID.
 */
#include <gtest/gtest.h>

#include "gameplay/SceneContent.h"
#include "persistence/BlueprintFixture.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "world/SceneEditMode.h"
#include "world/SceneLists.h"
#include "world/ScenePhysics.h"

namespace SLV {
namespace {

// Small hand-made assemblies: a master A, and B, C joined as each case says.
class BreakingTest : public test::BlueprintFixture
{
protected:
    void SetUp() override
    {
        BlueprintFixture::SetUp();
        // More than three outline points: a triangle MO counts as worn through.
        std::vector<std::string> ell(16, std::string(16, '#'));
        // Rows 0 to 7 keep their left 8 cells and rows 8 to 15 stay full, which gives an L with
        // six corners.
        for (int row = 0; row < 8; ++row)
            ell[size_t(row)] = std::string(8, '#') + std::string(8, '.');
        Write("ell.png", test::ArtPng(ell));
    }
    // Puts A, B and C at x = 0, 3 and 6 with A as the master. The two offsets of a joint meet in
    // one point: AB at 0 + 1.5 = 3 - 1.5 = 1.5, BC at 4.5, and the ring's AC at 3. The ring gives
    // B and C a second way to hold on to A.
    Assembly* Chain(const std::string& name, bool ring)
    {
        Assembly* a = NewAssembly(name);
        AddMO(a->mBlueprint, "A", "ell.png", {}, true);
        AddMO(a->mBlueprint, "B", "ell.png", {3.0f, 0.0f});
        AddMO(a->mBlueprint, "C", "ell.png", {6.0f, 0.0f});
        AddJoint(a->mBlueprint, "AB", "A", "B", {1.5f, 0.0f}, {-1.5f, 0.0f});
        AddJoint(a->mBlueprint, "BC", "B", "C", {1.5f, 0.0f}, {-1.5f, 0.0f});
        if (ring)
            AddJoint(a->mBlueprint, "AC", "A", "C", {3.0f, 0.0f}, {-3.0f, 0.0f});
        EXPECT_TRUE(Build(a));
        return a;
    }
    // Looked up right before use, because a broken joint leaves the list and can shift the indices
    // behind it.
    int32_t IndexOf(Assembly* a, const std::string& joint) const
    {
        return ListsOf(mCore)->mJoints.IndexOf(a->GetJointByName(joint));
    }
};

TEST_F(BreakingTest, TwoSidedJointsSplitOnlyWhatFallsApart)
{
    // With AB gone, B still hangs on A through C, so the ring stays one assembly of three MOs.
    Assembly* ring = Chain("Ring", true);
    const int32_t assemblies = ListsOf(mCore)->mAssemblies.count;
    EXPECT_TRUE(Own<SceneContent>().BreakJointNow(IndexOf(ring, "AB")));
    EXPECT_EQ(ring->GetJointByName("AB"), nullptr);
    EXPECT_EQ(ListsOf(mCore)->mAssemblies.count, assemblies);
    EXPECT_EQ(ring->mMOs.count, 3);

    Assembly* chain = Chain("Chain", false);
    MO* b = chain->GetMOByName("B");
    MO* c = chain->GetMOByName("C");
    EXPECT_TRUE(Own<SceneContent>().BreakJointNow(IndexOf(chain, "BC")));
    // The count was taken before the second assembly was made: one of the two new ones is the
    // chain itself, the other the piece that came off.
    ASSERT_EQ(ListsOf(mCore)->mAssemblies.count, assemblies + 2);
    // The split-off assembly is appended, so it is the last in the list. It holds C without the
    // master and is therefore dead.
    Assembly* piece = ListsOf(mCore)->mAssemblies.data[ListsOf(mCore)->mAssemblies.count - 1];
    EXPECT_EQ(piece->mMOs.count, 1);
    EXPECT_EQ(c->mAssemblyLinked, piece);
    EXPECT_TRUE(piece->mDead);
    EXPECT_TRUE(piece->mBrokenOff);
    ASSERT_EQ(chain->mBrokenOffMOs.count, 1);
    EXPECT_EQ(chain->mBrokenOffMOs.data[0], c->mID);
    // The two halves of the joint pass through each other until they part.
    bool flyOut = false;
    for (int32_t i = 0; i < b->mOverlapIDs.count; ++i)
        flyOut = flyOut || b->mOverlapIDs.data[i] == c->mID;
    EXPECT_TRUE(flyOut);
}

TEST_F(BreakingTest, AMountBrokenInTheSolverOnlyLetsGo)
{
    Assembly* a = NewAssembly("Holder");
    AddMO(a->mBlueprint, "A", "ell.png", {}, true);
    AddMO(a->mBlueprint, "B", "ell.png", {3.0f, 0.0f});
    AddJoint(a->mBlueprint, "Mount", "A", "B").mMountJoint = true;
    ASSERT_TRUE(Build(a));
    Joint* mount = a->GetJointByName("Mount");
    // A mount is kept for later use: the call returns false, the joint stays in the assembly
    // without its second MO, and the flag is cleared so that the same break is not handled again.
    mount->mBrokenInSolver = true;
    EXPECT_FALSE(Own<SceneContent>().BreakJointNow(ListsOf(mCore)->mJoints.IndexOf(mount)));
    EXPECT_EQ(a->GetJointByName("Mount"), mount);
    EXPECT_EQ(mount->mMOB, nullptr);
    EXPECT_EQ(a->GetMOByName("B")->mJoints.count, 0);
    EXPECT_FALSE(mount->mBrokenInSolver);

    // Indices just outside both ends of the list are refused.
    EXPECT_FALSE(Own<SceneContent>().BreakJointNow(-1));
    EXPECT_FALSE(Own<SceneContent>().BreakJointNow(ListsOf(mCore)->mJoints.count));
}

TEST_F(BreakingTest, TheJointPassDisablesOrBreaksByItsTests)
{
    Assembly* a = Chain("Worn", false);
    MO* b = a->GetMOByName("B");
    // B drops to 40 percent of its saved mass. It belongs to both AB and BC, so one worn MO puts
    // two joints to the test.
    b->mSavedMass = b->mMass;
    b->mMass = b->mSavedMass * 0.4f;
    for (const char* name : {"AB", "BC"})
        a->GetJointByName(name)->mMotorPower = 500.0f;

    Assembly* post = NewAssembly("Post");
    AddMO(post->mBlueprint, "P", "ell.png", {}, true);
    // An empty second name makes a joint to the world, which has no second MO. It is judged by the
    // terrain at its place and not by the mass of a partner.
    AddJoint(post->mBlueprint, "Root", "P", "").mAutoMountToTerrain = true;
    ASSERT_TRUE(Build(post));
    Joint* root = post->GetJointByName("Root");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->mMOB, nullptr);
    EditModeOf(mCore)->mTerrainRebuildPending = true;

    Own<ScenePhysics>().UpdateBreakingJoints();
    // A joint on a worn MO is disabled and loses its motor power but stays in the assembly,
    // whereas the world joint is deleted and the reason goes into the report.
    for (const char* name : {"AB", "BC"})
    {
        SCOPED_TRACE(name);
        Joint* joint = a->GetJointByName(name);
        ASSERT_NE(joint, nullptr);
        EXPECT_TRUE(joint->mDisabled);
        EXPECT_EQ(joint->mMotorPower, 0.0f);
    }
    EXPECT_EQ(post->GetJointByName("Root"), nullptr);
    EXPECT_NE(post->mReport.find("Joint Root was broken: world joint out of terrain."), std::string::npos);
}

TEST_F(BreakingTest, WornMOsGoUnlessTheirAssemblyKeepsThem)
{
    struct Case
    {
        const char* tag;
        bool dead, assembly, kept;
    };
    // An MO is kept by the tag even in a dead assembly, or by a living assembly without the tag.
    // The third row has neither, and in the fourth the MO has left its living assembly, which then
    // no longer protects it.
    const Case cases[] = {{"Tool", true, true, true},
                          {"", false, true, true},
                          {"", true, true, false},
                          {"", false, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.tag) + (c.dead ? " dead" : " living") + (c.assembly ? "" : " alone"));
        Assembly* a = NewAssembly("Bit");
        AddMO(a->mBlueprint, "A", "ell.png", {}, true);
        if (*c.tag)
            a->mBlueprint.mTags.Add(c.tag);
        ASSERT_TRUE(Build(a));
        MO* mo = a->mMOs.data[0];
        // The ID is copied because the pass may delete the MO. The check must then ask the list
        // and not the old pointer.
        const int32_t id = mo->mID;
        mo->mArea = 0.01f;
        a->mDead = c.dead;
        if (!c.assembly)
            a->RemoveMO(mo);
        Own<ScenePhysics>().DestroyWornMOs();
        EXPECT_EQ(ListsOf(mCore)->mMOs.GetMOByID(id) != nullptr, c.kept);
        // A kept MO is removed by hand, so that the next case starts without it.
        if (ListsOf(mCore)->mMOs.GetMOByID(id))
            Own<SceneContent>().DeleteMO(mo);
        Own<SceneContent>().DeleteAssembly(a);
    }
}

}  // namespace
}  // namespace SLV
