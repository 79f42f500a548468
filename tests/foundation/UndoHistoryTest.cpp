#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "foundation/File.h"
#include "foundation/UndoHistory.h"

namespace SLV {
namespace {

// The state a snapshot records: size bytes of one mark.
struct FakeState
{
    int32_t size = 100;
    uint8_t mark = 0;
};

void WriteFake(File& file, void* context)
{
    const FakeState& state = *static_cast<FakeState*>(context);
    const std::vector<uint8_t> bytes(size_t(state.size), state.mark);
    file.SaveBytes(bytes.data(), state.size);
}

uint8_t MarkOf(File* snapshot)
{
    return snapshot && snapshot->GetSize() > 0 ? snapshot->GetData()[0] : 0;
}

class UndoHistoryTest : public ::testing::Test
{
protected:
    // Records the state with the given mark.
    bool Push(uint8_t mark, int32_t size = 100)
    {
        mState = {size, mark};
        return mHistory.Push(&WriteFake, &mState);
    }
    File* Undo(uint8_t presentMark, int32_t size = 100)
    {
        mState = {size, presentMark};
        return mHistory.Undo(&WriteFake, &mState);
    }

    UndoHistory mHistory;
    FakeState mState;
};

TEST_F(UndoHistoryTest, UndoAtTheLimitStepsBackOneStateAtATime)
{
    // Three snapshots fill the limit exactly: the undo from the newest one
    // cannot push the present state and must not step back for it.
    mHistory.SetMaxSize(300);
    for (uint8_t mark : {1, 2, 3})
        ASSERT_TRUE(Push(mark));
    ASSERT_EQ(mHistory.mTotalSize, 300);

    EXPECT_EQ(MarkOf(Undo(4)), 3);
    EXPECT_EQ(mHistory.GetCount(), 3) << "nothing pushed at the limit";
    EXPECT_EQ(MarkOf(Undo(3)), 2) << "no state skipped";
    EXPECT_EQ(MarkOf(Undo(2)), 1);
    EXPECT_EQ(Undo(1), nullptr);
    EXPECT_EQ(mHistory.mTotalSize, 300);
}

TEST_F(UndoHistoryTest, SnapshotToRestoreOutlivesTheTrimmingOfItsOwnUndo)
{
    // Two snapshots together exceed the limit: pushing the present state
    // trims the one the undo is about to restore.
    mHistory.SetMaxSize(150);
    ASSERT_TRUE(Push(1));
    File* restored = Undo(2);
    ASSERT_NE(restored, nullptr);
    ASSERT_EQ(restored->GetSize(), 100);
    EXPECT_EQ(MarkOf(restored), 1) << "still readable";
    EXPECT_EQ(mHistory.GetCount(), 1) << "only the present state is left";
    EXPECT_EQ(MarkOf(mHistory.mSnapshots.data[0]), 2);
    EXPECT_EQ(mHistory.mTotalSize, 100);
    EXPECT_EQ(mHistory.GetCurrentIndex(), -1);
    EXPECT_FALSE(mHistory.CanUndo());
    EXPECT_FALSE(mHistory.CanRedo());
    // The next operation lets it go (the leak check of the sanitizer run sees the rest).
    EXPECT_TRUE(Push(3));
}

TEST_F(UndoHistoryTest, LimitTrimsOldestAndZeroSwitchesRecordingOff)
{
    mHistory.SetMaxSize(250);
    for (uint8_t mark : {1, 2, 3})
        Push(mark);
    EXPECT_EQ(mHistory.GetCount(), 2) << "the oldest went";
    EXPECT_EQ(MarkOf(mHistory.mSnapshots.data[0]), 2);
    EXPECT_EQ(mHistory.mTotalSize, 200);
    EXPECT_EQ(mHistory.GetCurrentIndex(), 1);

    // A snapshot larger than the limit takes every older one with it.
    EXPECT_TRUE(Push(4, 300));
    EXPECT_EQ(mHistory.GetCount(), 0);
    EXPECT_EQ(mHistory.mTotalSize, 0);
    EXPECT_EQ(mHistory.GetCurrentIndex(), -1);

    Push(5);
    mHistory.SetMaxSize(-7);
    EXPECT_EQ(mHistory.mMaxSize, 0) << "negative sizes are 0";
    EXPECT_EQ(mHistory.GetCount(), 0);
    EXPECT_FALSE(Push(6));
    EXPECT_EQ(mHistory.GetCount(), 0);
    mState = {100, 7};
    mHistory.WritePending(&WriteFake, &mState);
    ASSERT_NE(mHistory.mPendingSnapshot, nullptr);
    EXPECT_EQ(mHistory.mPendingSnapshot->GetSize(), 0) << "nothing written while off";
    EXPECT_EQ(Undo(8), nullptr);
    EXPECT_EQ(mHistory.mPendingSnapshot, nullptr) << "an undo drops the pending snapshot";
}

TEST_F(UndoHistoryTest, PendingSnapshotIsAppendedByTheNextPush)
{
    Push(1);
    mState = {40, 2};
    mHistory.WritePending(&WriteFake, &mState);
    EXPECT_EQ(mHistory.GetCount(), 1) << "not in the list yet";
    EXPECT_EQ(mHistory.mTotalSize, 100) << "nor counted";
    EXPECT_TRUE(Push(3));
    ASSERT_EQ(mHistory.GetCount(), 2);
    EXPECT_EQ(MarkOf(mHistory.mSnapshots.data[1]), 2) << "the pending one, not the present state";
    EXPECT_EQ(mHistory.mTotalSize, 140);
    EXPECT_EQ(mHistory.GetCurrentIndex(), 1);
    EXPECT_EQ(mHistory.mPendingSnapshot, nullptr);

    // An empty pending snapshot (written while recording was off) restores
    // nothing: the push records the present state instead.
    mHistory.SetMaxSize(0);
    mHistory.WritePending(&WriteFake, &mState);
    mHistory.SetMaxSize(1000);
    EXPECT_TRUE(Push(9));
    EXPECT_EQ(MarkOf(mHistory.mSnapshots.data[mHistory.GetCurrentIndex()]), 9);
}

}  // namespace
}  // namespace SLV
