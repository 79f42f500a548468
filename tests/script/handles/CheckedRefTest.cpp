// Checked references: the address is read only while the serial of the
// object, or of the owner it lives inside, is live.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "script/handles/CheckedRef.h"

namespace SLV {

struct RefTarget
{
    ObjectSerial mSerial;
    int mValue = 7;
};

struct RefOwner
{
    ObjectSerial mSerial;
    RefTarget mMember;
};

template <>
struct CheckedRefClass<RefTarget>
{
    static constexpr const char* kName = "RefTarget";
};

namespace {

TEST(CheckedRefs, FindTheirObjectOnlyWhileItLives)
{
    auto target = std::make_unique<RefTarget>();
    const CheckedRef<RefTarget> ref = RefOf(target.get(), nullptr);
    ASSERT_EQ(Find(ref), target.get());
    EXPECT_EQ(Get(ref)->mValue, 7);

    // A copy is another object: the first one's reference stays its own.
    std::optional<RefTarget> copy(*target);
    EXPECT_NE(copy->mSerial.Get(), target->mSerial.Get());
    const CheckedRef<RefTarget> copyRef = RefOf(&*copy, nullptr);
    target.reset();
    EXPECT_EQ(Find(ref), nullptr);
    // No scene to report into: the dead path stays quiet and gives null.
    EXPECT_EQ(Get(ref), nullptr);
    EXPECT_EQ(Find(copyRef), &*copy);
    copy.reset();
    EXPECT_EQ(Find(copyRef), nullptr);
}

TEST(CheckedRefs, AMemberDiesWithItsOwner)
{
    auto owner = std::make_unique<RefOwner>();
    const CheckedRef<RefTarget> ref = RefInside(&owner->mMember, owner->mSerial.Get(), nullptr);
    EXPECT_EQ(Find(ref), &owner->mMember);
    owner.reset();
    EXPECT_EQ(Find(ref), nullptr);
}

TEST(CheckedRefs, NullAndReallocatedObjectsGiveNothing)
{
    EXPECT_EQ(Find(RefOf<RefTarget>(nullptr, nullptr)), nullptr);
    EXPECT_FALSE(IsObjectSerialLive(0));

    // A vector that grows moves its elements: references to the old places die.
    std::vector<RefTarget> targets(1);
    const CheckedRef<RefTarget> ref = RefOf(&targets[0], nullptr);
    targets.resize(64);
    EXPECT_EQ(Find(ref), nullptr);
    EXPECT_EQ(Find(RefOf(&targets[0], nullptr)), &targets[0]);
}

}  // namespace
}  // namespace SLV
