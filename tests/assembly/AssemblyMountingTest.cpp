/*
 * Checks how assemblies hang on each other through joints: a free joint takes an MO of another
 * assembly as its B side, or a world point, and unmounting takes it away again. The fixture owns
 * the assemblies, MOs and joints, while the objects refer to each other by plain pointers. A test
 * builds assemblies, then MOs, then joints, mounts them, and reads the link from both ends: the
 * joint's fields, the MO's joint list and the assemblies' flags. The later tests cover what is
 * derived from these links, such as the nearest free joint, the mount pile and whether an assembly
 * is occupied.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/SharedLinkTables.h"
#include "assembly/Assembly.h"
#include "foundation/SLVLogger.h"
#include "gameplay/Controller.h"
#include "physics/Joint.h"
#include "physics/MO.h"

namespace SLV {
namespace {

// Assemblies with MOs and joints owned by the test, as the scene's lists would own them.
class AssemblyMountingTest : public ::testing::Test
{
protected:
    // The ID is the index in mAssemblies. The vector holds pointers, so a returned reference stays
    // valid when later calls make it grow. All assemblies get the same link table. A null tag adds
    // none.
    Assembly& NewAssembly(const char* tag = nullptr)
    {
        mAssemblies.push_back(std::make_unique<Assembly>());
        Assembly& assembly = *mAssemblies.back();
        assembly.mID = int32_t(mAssemblies.size()) - 1;
        assembly.mLinks = &test::SharedLinkTables().physics;
        if (tag)
            assembly.mBlueprint.mTags.Add(tag);
        return assembly;
    }
    // The ID counts through the MOs of all assemblies in the test, so it is not an index into the
    // owner's own list.
    MO* NewMO(Assembly& owner, VectorF position = {})
    {
        mMOs.push_back(std::make_unique<MO>());
        MO* mo = mMOs.back().get();
        mo->mID = int32_t(mMOs.size()) - 1;
        mo->mPosition = position;
        mo->mMass = 1.0f;
        owner.AddMO(mo);
        return mo;
    }
    // A joint of owner hanging on a (and on b when given).
    Joint* NewJoint(Assembly& owner, MO* a, MO* b = nullptr, bool mount = false, VectorF pointA = {})
    {
        mJoints.push_back(std::make_unique<Joint>());
        Joint* joint = mJoints.back().get();
        joint->mMOA = a;
        joint->mMOB = b;
        joint->mPointA = pointA;
        joint->mIsMountJoint = mount;
        // A joint has to be known in three places: to A, to B if there is one, and to the owning
        // assembly. Mounting is refused for a joint that the assembly does not list.
        a->AddJoint(joint);
        if (b)
            b->AddJoint(joint);
        owner.AddJoint(joint);
        return joint;
    }
    static bool ListsJoint(const MO* mo, const Joint* joint)
    {
        for (int32_t i = 0; i < mo->mJoints.count; ++i)
            if (mo->mJoints.data[i] == joint)
                return true;
        return false;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    SLVLogger mLogger;
    std::vector<std::unique_ptr<Assembly>> mAssemblies;
    std::vector<std::unique_ptr<MO>> mMOs;
    std::vector<std::unique_ptr<Joint>> mJoints;
};

TEST_F(AssemblyMountingTest, MountingTakesOnlyAFreeJointOfItsOwnAndMarksTheMountedAssembly)
{
    Assembly& seat = NewAssembly();
    Assembly& rider = NewAssembly();
    MO* frame = NewMO(seat);
    MO* body = NewMO(rider);
    // Neither a mount joint nor holding a B, which is what MountMO can take.
    Joint* free = NewJoint(seat, frame);
    // Put to sleep so that the check below can show that mounting wakes it.
    body->mSleeping = true;

    EXPECT_FALSE(seat.MountMO(nullptr, {}, free));
    EXPECT_FALSE(rider.MountMO(body, {}, free)) << "not a joint of the mounting assembly";
    ASSERT_TRUE(seat.MountMO(body, {0.5f, 0.0f}, free));
    EXPECT_TRUE(free->mIsMountJoint) << "a free joint becomes a mount joint";
    EXPECT_EQ(free->mMOB, body);
    // The offset passed to MountMO becomes the joint's point on B.
    EXPECT_EQ(free->mPointB, VectorF(0.5f, 0.0f));
    EXPECT_TRUE(ListsJoint(body, free));
    EXPECT_FALSE(body->mSleeping);
    // The flag goes to the assembly whose MO became B, not to the one that owns the joint.
    EXPECT_TRUE(rider.mMountChanged);
    EXPECT_FALSE(seat.mMountChanged);
    EXPECT_TRUE(seat.HasAssemblyMounted(&rider));
    EXPECT_EQ(rider.GetMountedToJoint(), free);
    // Neither assembly has a tag, and an empty tag still finds both.
    EXPECT_EQ(seat.GetAssemblyMountedByAT(""), &rider);
    EXPECT_EQ(rider.GetMountedToAssemblyByAT(""), &seat);

    // A joint that holds a B already refuses and keeps what it holds.
    MO* other = NewMO(rider);
    EXPECT_FALSE(seat.MountMO(other, {}, free));
    EXPECT_EQ(free->mMOB, body);
    EXPECT_FALSE(ListsJoint(other, free));

    // Mounting to a joint of one's own is refused.
    Joint* own = NewJoint(rider, body);
    EXPECT_FALSE(rider.MountToJoint(own, other, {}));
    EXPECT_EQ(own->mMOB, nullptr);
}

TEST_F(AssemblyMountingTest, UnlinkingFreesQuietlyWhereUnmountingMarksTheFreedAssembly)
{
    Assembly& seat = NewAssembly();
    Assembly& rider = NewAssembly();
    MO* frame = NewMO(seat);
    MO* body = NewMO(rider);
    Joint* mount = NewJoint(seat, frame);
    ASSERT_TRUE(seat.MountMO(body, {}, mount));
    // Mounting has just set the flag; without this reset the quiet unlinking below could not be
    // told from a marking one.
    rider.mMountChanged = false;

    // Clears B and takes the joint out of body's list, but leaves both flags alone.
    EXPECT_TRUE(seat.UnlinkMOsAtJoint(mount));
    EXPECT_EQ(mount->mMOB, nullptr);
    EXPECT_FALSE(ListsJoint(body, mount));
    EXPECT_FALSE(rider.mMountChanged);
    EXPECT_FALSE(seat.mMountChanged);

    // The same joint takes body again, so unlinking has left it free.
    ASSERT_TRUE(seat.MountMO(body, {}, mount));
    rider.mMountChanged = false;
    EXPECT_TRUE(seat.UnmountAtJoint(mount));
    EXPECT_TRUE(rider.mMountChanged);
    EXPECT_FALSE(seat.mMountChanged);

    // Without B and without a world point: A is woken and nothing is freed.
    frame->mSleeping = true;
    // Starts away from 0, so that the reset below is visible.
    frame->mSleepCounter = 12;
    EXPECT_FALSE(seat.UnmountAtJoint(mount));
    EXPECT_FALSE(frame->mSleeping);
    EXPECT_EQ(frame->mSleepCounter, 0);
}

TEST_F(AssemblyMountingTest, AWorldMountOnlyLosesItsWorldPointWhenUnmounted)
{
    Assembly& turret = NewAssembly();
    MO* base = NewMO(turret);
    Joint* mount = NewJoint(turret, base, nullptr, true);
    Joint* plain = NewJoint(turret, base);
    EXPECT_FALSE(turret.MountToWorld(plain, {1.0f, 2.0f})) << "only free mount joints";
    ASSERT_TRUE(turret.MountToWorld(mount, {1.0f, 2.0f}));
    EXPECT_TRUE(mount->mWorldJoint);
    EXPECT_EQ(mount->mWorldPoint, VectorF(1.0f, 2.0f));
    EXPECT_TRUE(turret.GetMountJointIsMounted(mount));
    EXPECT_TRUE(turret.GetIsJointedToWorld());
    // mount now holds a world point and plain is no mount joint, so no free one is left.
    EXPECT_EQ(turret.GetFirstFreeMountJoint(false), nullptr);

    // Only the world point goes: A keeps the joint, and it counts as free again at once.
    EXPECT_TRUE(turret.UnmountAtJoint(mount));
    EXPECT_FALSE(mount->mWorldJoint);
    EXPECT_EQ(mount->mMOA, base);
    EXPECT_EQ(turret.GetFirstFreeMountJoint(false), mount);
}

TEST_F(AssemblyMountingTest, NearestFreeMountJointPrefersTheHigherIndexOnATie)
{
    Assembly& carrier = NewAssembly();
    MO* hull = NewMO(carrier);
    // Measured from the origin the joints lie at distances 1, 1 and 5, so left and right tie and
    // the later one, right, wins.
    Joint* left = NewJoint(carrier, hull, nullptr, true, {-1.0f, 0.0f});
    Joint* right = NewJoint(carrier, hull, nullptr, true, {1.0f, 0.0f});
    Joint* far = NewJoint(carrier, hull, nullptr, true, {5.0f, 0.0f});
    (void)left;
    EXPECT_EQ(carrier.GetNearestFreeMountJoint({0.0f, 0.0f}, false), right);
    // With true as the last argument only voluntary joints count. That drops right and leaves left
    // the nearest.
    right->mVoluntary = false;
    EXPECT_EQ(carrier.GetNearestFreeMountJoint({0.0f, 0.0f}, true), left);
    // From x = 4 the distances are 5, 3 and 1.
    EXPECT_EQ(carrier.GetNearestFreeMountJoint({4.0f, 0.0f}, false), far);
}

TEST_F(AssemblyMountingTest, MountPileTakesBSidesFirstAndWorldMountsPullNothingIn)
{
    // hub carries a on one joint; b carries hub; c hangs on hub by a world mount.
    Assembly& hub = NewAssembly();
    Assembly& a = NewAssembly();
    Assembly& b = NewAssembly();
    MO* hubMO = NewMO(hub);
    MO* aMO = NewMO(a);
    MO* bMO = NewMO(b);
    ASSERT_TRUE(hub.MountMO(aMO, {}, NewJoint(hub, hubMO)));
    ASSERT_TRUE(b.MountMO(hubMO, {}, NewJoint(b, bMO)));
    // A world mount has no MO as its B, so it leads to no further assembly.
    ASSERT_TRUE(hub.MountToWorld(NewJoint(hub, hubMO, nullptr, true), {3.0f, 3.0f}));

    BasicArray<Assembly*> pile;
    // The result counts the assemblies found besides the start, while the pile holds the start as
    // well: 2 against 3.
    EXPECT_EQ(hub.CollectMountPile(pile), 2);
    ASSERT_EQ(pile.count, 3);
    EXPECT_EQ(pile.data[0], &hub);
    // hub's joints, last first: b's mount (B = hub, so A = b is new), then hub's own (B = a).
    EXPECT_EQ(pile.data[1], &b);
    EXPECT_EQ(pile.data[2], &a);

    // The pile is filled anew. From a the way leads first to hub, which carries it, and through
    // hub on to b.
    EXPECT_EQ(a.CollectMountPile(pile), 2);
    EXPECT_EQ(pile.data[1], &hub);

    // This is the joint that holds a. Asked for false, the walk follows only joints that are not
    // voluntary, so it reaches a but not b, whose joint is left as it was.
    hub.mJoints.data[0]->mVoluntary = false;
    EXPECT_EQ(hub.CollectMountPileByVoluntary(pile, false), 1);
    EXPECT_EQ(pile.data[1], &a);
}

TEST_F(AssemblyMountingTest, OccupancyFollowsTagsDeathAndControllersThroughThePile)
{
    Controller player;
    struct Case
    {
        // Printed when a case fails. A null ownTag means an assembly without tags.
        const char* name;
        const char* ownTag;
        bool ownDead;
        const char* riderTag;  // null: nothing mounted
        bool riderControlled;
        bool unoccupied;
    };
    // A living robot or animal occupies itself, and a mounted robot occupies what carries it. The
    // "Kelvan" rider counts only with a controller. With none of these the assembly is unoccupied,
    // which holds for the crate and for the dead robot alike.
    const Case cases[] = {
        {"robot", "Robot", false, nullptr, false, false},
        {"animal", "Animal", false, nullptr, false, false},
        {"dead robot with an empty pile", "Robot", true, "", false, true},
        {"vehicle with an empty character", nullptr, false, "Kelvan", false, true},
        {"vehicle with a played character", nullptr, false, "Kelvan", true, false},
        {"vehicle carrying a robot", nullptr, false, "Robot", false, false},
        {"plain crate", nullptr, false, nullptr, false, true},
    };
    for (const Case& c : cases)
    {
        Assembly& self = NewAssembly(c.ownTag);
        self.mDead = c.ownDead;
        MO* frame = NewMO(self);
        if (c.riderTag)
        {
            // Null has been ruled out above. An empty string stands for a rider without tags, so
            // it is turned back into null here.
            Assembly& rider = NewAssembly(*c.riderTag ? c.riderTag : nullptr);
            rider.mController = c.riderControlled ? &player : nullptr;
            ASSERT_TRUE(self.MountMO(NewMO(rider), {}, NewJoint(self, frame)));
        }
        EXPECT_EQ(self.IsUnoccupied(), c.unoccupied) << c.name;
    }
}

TEST_F(AssemblyMountingTest, FlyOutLinksInTextForm)
{
    Assembly& a = NewAssembly();
    EXPECT_EQ(a.GetFlyOutAssembliesInString(), "none");
    // Plain IDs, which the text lists in the order they were added. No assembly of this test has
    // them, so the list is emptied again before a is destroyed.
    a.mFlyOutAssemblies.Add(3);
    a.mFlyOutAssemblies.Add(12);
    EXPECT_EQ(a.GetFlyOutAssembliesInString(), "3, 12");
    a.mFlyOutAssemblies.SetSize(0, 0);
}

}  // namespace
}  // namespace SLV
