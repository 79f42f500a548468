// The PS stream: whole trees in both archive forms, the load modes, older
// record versions written field by field here, and damaged records.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/ScratchFolder.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "particles/PS.h"

using namespace SLV;

namespace {

// Every value of the record set away from its default; fractions are
// binary so that the XML form's decimals give them back exactly.
void Dress(PS& ps, int salt)
{
    // The salt goes into the name, the first colour's alpha, the start size, the position and the
    // scene ID, so a system that comes back in the wrong place of the tree changes the bytes.
    const float f = float(salt);
    ps.mLayer = -2;
    ps.SetName("system " + std::to_string(salt));
    ps.mAlwaysActive = true;
    ps.mSelected = true;
    ps.mColor1 = ColorRGBA(1, 2, 3, uint8_t(salt));
    ps.mColor2 = ColorRGBA(5, 6, 7, 8);
    ps.mFinalAlphaMultiplier = 200;
    ps.mTextureName = "Textures\\spark.png";
    ps.mUseOriginalTextureSize = true;
    // With salt 2 this is 3.5, above the maximum of 2.5 on the next line. The byte comparison
    // therefore also requires that a load keeps such a pair as it is and does not sort it.
    ps.mSizeOnStartMin = 1.5f + f;
    ps.mSizeOnStartMax = 2.5f;
    ps.mMultiTexture[0] = 2;
    ps.mMultiTexture[1] = 3;
    ps.mMiniMapPS = true;
    ps.mRenderInLightMap = true;
    ps.mRenderAboveAll = true;
    // Some values have a companion flag that is not set here: this one goes with mHasResources,
    // mAcidPower with mDoAcid, mHeatOnFly with mDoHeatOnFly. The round trip test expects those
    // flags to be on after a load.
    ps.mMetalsPerParticle = 0.5f;
    ps.mAuriumPerParticle = 0.25f;
    ps.mParticleRecoil = 3.0f;
    ps.mParticleWeight = 0.5f;
    ps.mEmittingIntervalMin = 0.25f;
    ps.mEmittingIntervalMax = 0.5f;
    ps.mTrailLength = 0.5f;
    ps.mTrailWidth = 0.25f;
    ps.mMOLinkLocalPoint = VectorF(0.25f, 0.5f);
    ps.mMOLinkDirection = 1.25f;
    ps.mDoRotateLineByLinkedMO = true;
    ps.mPosition = VectorF(10 + f, 20);
    ps.mLine = VectorF(3, 4);
    ps.mStartSpeed = 55.0f;
    ps.mStartDirection = 0.75f;
    ps.mScatteringNeck = 0.125f;
    ps.mParticleRotationStyle = 2;
    ps.mPosShiftByCamera = VectorF(0.5f, 0.25f);
    ps.mParticleStartPosition = 5;
    ps.mAcidPower = 2.0f;
    ps.mParticleMesh.mBlendMode = 3;
    ps.mPenetratingParticles = true;
    ps.mAllowEntryWoundOnly = false;
    ps.mExplosionDelay = 0.5f;
    ps.mOverrideName = "override";
    ps.mGlowTextureName = "glow.png";
    ps.mGlowRenderInScene = true;
    ps.mGlowColor2 = ColorRGBA(9, 10, 11, 12);
    ps.mGlowMesh.mBlendMode = 2;
    ps.mGlowRotationStyle = PSRotationSpin;
    ps.mAllowTrail = true;
    ps.mTrailTextureName = "trail.png";
    ps.mTrailMesh.mBlendMode = 1;
    ps.mTrailColor2 = ColorRGBA(13, 14, 15, 16);
    ps.mTrailPercentage = 0.375f;
    ps.mAllowTrailByDistance = true;
    ps.mTrailByDistanceMin = 0.0625f;
    ps.mTrailByDistanceMax = 0.5f;
    ps.mIsLaser = true;
    ps.mEmitBoomCountMin = 7;
    ps.mEmitBoomCountMax = 9;
    ps.mSwitchEmittingONOnSpawn = true;
    ps.mEmittingOnEveryFrame = true;
    ps.mEmittingCount = 4;
    ps.mEmittingDelayMin = 0.125f;
    ps.mEmittingStopMax = 0.875f;
    ps.mAlignToGrid = true;
    ps.mBounceRestitutionMin = 0.125f;
    ps.mBounceRestitutionMax = 0.75f;
    ps.mBounceAngleRandomChangeOnTerrain = 0.5f;
    ps.mBounceAngleRandomChangeOnMO = 0.25f;
    ps.mSharpness = 2.0f;
    ps.mDoFrameAnim = true;
    ps.mFrameAnimDelay = 0.375f;
    ps.mLifeTimeMin = 1.0f;
    ps.mLifeTimeMax = 2.0f;
    ps.mDoSizing = true;
    ps.mGravityVector = VectorF(0, -3);
    ps.mSceneGravityRatio = 0.5f;
    ps.mGravityToPointLinkLineEnd = true;
    ps.mDoFadeAlpha = true;
    ps.mFadeAlphaStayInMin = 0.375f;
    ps.mFadeAlphaFadeOutMax = 0.625f;
    ps.mDoAirFriction = true;
    ps.mAirFrictionCoefMin = 0.875f;
    ps.mAirFrictionCoefMax = 1.125f;
    ps.mAngleTrackerStartIndex = 3;
    ps.mDoUpdateStage9 = true;
    ps.mColorBlinkColor2 = ColorRGB(1, 2, 3);
    ps.mAlphaBlinkAlpha2 = 77;
    ps.mSoundEventBoom = "bang";
    ps.mSoundEventBoomsEmitLoop = "loop";
    ps.mScalingRatioSize = 0.5f;
    ps.mScalingRatioStartSpeed = 2.0f;
    ps.mScalingRatioStretch = -1.0f;
    ps.mHeatOnFly = 4.0f;
    ps.mBoomWhenParentParticleDies = true;
    ps.mSwitchEmittingONWhenParentBooms = true;
    ps.mEmitByTimeOnEveryParentParticleIncludeVelocity = false;
    ps.mSceneID = 40 + salt;
}

// A root with two children, the first with a child of its own.
void BuildTree(PS& root)
{
    Dress(root, 0);
    PS* a = root.AddChildPS();
    PS* b = root.AddChildPS();
    PS* c = a->AddChildPS();
    Dress(*a, 1);
    Dress(*b, 2);
    Dress(*c, 3);
    // Has to follow Dress, which sets the layer to -2. A value unlike the other three systems
    // shows that the grandchild's own layer was read.
    c->mLayer = 4;
}

// Gives a copy of the saved bytes that outlives the File. A new File saves in the binary form, so
// trees read from either form can be compared through this.
std::vector<uint8_t> Bytes(PS& ps)
{
    File file;
    ps.Save(file);
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

TEST(PSStream, TreesComeBackWholeInBothForms)
{
    PS original;
    BuildTree(original);
    const std::vector<uint8_t> stored = Bytes(original);

    test::TempDataFolder folder;
    for (bool xml : {false, true})
    {
        File file;
        if (xml)
            file.ClearXml();
        // The reference bytes were saved with these two at rest. If a save carried this running
        // state into the loaded tree, the byte comparison or the checks on the loaded fields would
        // show it.
        original.mIncludeInScene = true;
        original.mEmittingTimer = 0.5f;
        original.Save(file);
        original.mIncludeInScene = false;
        original.mEmittingTimer = 0.0f;

        PS loaded;
        // Save leaves the position at the end of what it wrote, so a read has to go back to the
        // start first.
        file.Seek(0);
        if (xml)
        {
            // The XML form takes the way through a file on disk, and the File is cleared in
            // between, so the values loaded are those parsed from the written text.
            const std::u16string path = folder.DrivePath() + u"\\ps.xml";
            ASSERT_TRUE(file.Save(path));
            file.ClearXml();
            ASSERT_TRUE(file.Load(path));
        }
        // This pair of flags asks for a full load, children included; the paste test uses the
        // opposite pair.
        loaded.Load(file, false, true);
        // Written again, the tree gives the very bytes it was read from.
        const std::vector<uint8_t> again = Bytes(loaded);
        // Finds the first differing byte for the failure message. When one record is merely the
        // beginning of the other, the loop stops at the shorter length and the size comparison
        // fails instead.
        size_t at = 0;
        while (at < again.size() && at < stored.size() && again[at] == stored[at])
            ++at;
        EXPECT_TRUE(at == stored.size() && again.size() == stored.size())
            << (xml ? "xml" : "binary") << ": differs from byte " << at;
        // Asserted rather than expected, because the lines below index into these child arrays and
        // would read past them if the counts were wrong.
        ASSERT_EQ(loaded.mChildPSs.count, 2);
        ASSERT_EQ(loaded.mChildPSs.data[0]->mChildPSs.count, 1);
        const PS* grandchild = loaded.mChildPSs.data[0]->mChildPSs.data[0];
        EXPECT_EQ(grandchild->mName, "system 3");
        EXPECT_EQ(grandchild->mLayer, 4);
        EXPECT_EQ(grandchild->mParentPS, loaded.mChildPSs.data[0]);
        EXPECT_FALSE(loaded.mIncludeInScene);
        EXPECT_FALSE(loaded.mParticleEmitting);
        EXPECT_EQ(loaded.mEmittingTimer, 0.0f);
        EXPECT_EQ(loaded.mLiveCount + loaded.mSleepingCount, 0);
        EXPECT_TRUE(loaded.mHasResources);
        EXPECT_TRUE(loaded.mDoAcid);
        EXPECT_TRUE(loaded.mDoHeatOnFly);
        EXPECT_FALSE(loaded.mDoHeatOnCollide);
        EXPECT_TRUE(loaded.mSceneGravityScaled);
        EXPECT_TRUE(loaded.mDoLifeTime);
    }
}

TEST(PSStream, SizingRatioStaysAndStartSpeedRatioComesFromTheRecord)
{
    PS original;
    original.mScalingRatioStartSpeed = 3.0f;
    File file;
    original.Save(file);
    PS loaded;
    // Both ratios differ from the record's source beforehand. The sizing ratio must survive the
    // load at 0.25, while the start speed ratio must go from 1 to the stored 3.
    loaded.mScalingRatioSizing = 0.25f;
    loaded.mScalingRatioStartSpeed = 1.0f;
    file.Seek(0);
    loaded.Load(file, false, true);
    EXPECT_EQ(loaded.mScalingRatioSizing, 0.25f);
    EXPECT_EQ(loaded.mScalingRatioStartSpeed, 3.0f);
}

TEST(PSStream, PropsOnlyPasteKeepsWhereTheRootIs)
{
    PS source;
    BuildTree(source);
    File file;
    source.Save(file);

    for (bool named : {true, false})
    {
        PS target;
        target.mLayer = 1;
        // A name already there is kept, but an empty one is filled from the record, so the second
        // pass ends with the source root's "system 0".
        target.mName = named ? "mine" : "";
        target.mPosition = VectorF(-5, -6);
        target.mMOLinkLocalPoint = VectorF(0.75f, 0.75f);
        target.mMOLinkDirection = -1.0f;
        // The source has two children and the target one, so a count of 1 afterwards tells that
        // the children were neither replaced nor added to.
        target.AddChildPS();
        file.Seek(0);
        target.Load(file, true, false);
        EXPECT_EQ(target.mLayer, 1);
        EXPECT_EQ(target.mName, named ? "mine" : "system 0");
        EXPECT_EQ(target.mPosition, VectorF(-5, -6));
        EXPECT_EQ(target.mMOLinkLocalPoint, VectorF(0.75f, 0.75f));
        EXPECT_EQ(target.mMOLinkDirection, -1.0f);
        EXPECT_EQ(target.mLine, VectorF(3, 4));
        EXPECT_EQ(target.mStartSpeed, 55.0f);
        EXPECT_EQ(target.mChildPSs.count, 1);  // its own child stays
        EXPECT_EQ(file.GetPosition(), file.GetSize());  // the child records were read past
    }
}

TEST(PSStream, CachedStreamKeepsItsFirstRecord)
{
    PS ps;
    ps.mStartSpeed = 12.0f;
    ps.GetCachedStream();
    ps.mStartSpeed = 99.0f;
    PS copy;
    // The second call must hand out the record made by the first, with speed 12, although the
    // field is now 99. There is no Seek here, so the stream has to come back ready to be read from
    // its start.
    copy.Load(ps.GetCachedStream(), false, true);
    EXPECT_EQ(copy.mStartSpeed, 12.0f);
}

// Writes a record of an older version by the stream's table, with marks in
// a few values: layer 7, start speed 33, life time (1, 2), and n children.
class OldRecordWriter
{
public:
    explicit OldRecordWriter(File& file) : f(file) {}

    // Writes one record, then its children in line behind it. The order and width of the writes
    // are the format: one value too many or too few shifts what the reader takes for all that
    // follows.
    void Write(int v, int children, int childVersion)
    {
        // The first argument is the first version that has the value; for an older one nothing is
        // written, not even a blank. In i and fl a lone argument is still that version, so i(3) is
        // a 0 present from version 3 on, while i(1, 1) is a 1.
        auto b = [&](int from = 1) {
            if (v >= from)
                f.SaveBool(false);
        };
        auto i = [&](int from = 1, int32_t value = 0) {
            if (v >= from)
                f.SaveInt(value);
        };
        auto fl = [&](int from = 1, float value = 0.0f) {
            if (v >= from)
                f.SaveFloat(value);
        };
        auto c = [&](int from = 1) {
            if (v >= from)
                f.SaveUInt(0xFFFFFFFFu);
        };
        auto s = [&](int from = 1) {
            if (v >= from)
                f.SaveString("");
        };
        // 1 + 4 + 17 bytes. The 5 is what must arrive as the blend mode; the filler differs from
        // 0, so a reader that skips too little picks up visible rubbish.
        auto block = [&]() {  // the old 22-byte blender block
            f.SaveChar(1);
            f.SaveInt(5);
            for (int k = 0; k < 17; ++k)
                f.SaveUChar(0xEE);
        };
        f.SaveChar(int8_t(v));
        f.SaveInt(7);
        f.SaveName("old");
        // The comma operator evaluates from left to right, so each such line writes its values in
        // the order shown.
        b(84), b(59), b(60);
        c(2), c(2), i(48, 256), s(2), b(72), fl(2, 5), fl(2, 6);
        if (v >= 3)
            i(3), i(3);
        else
            i(1);
        b(27), b(79), b(16), b(16), b(54);
        fl(75), fl(75), fl(75), fl(75), fl(71);
        fl(), b(21), fl(), fl(), fl(), b(), b(), b(28), b(46), fl(), fl(), fl(), fl();
        fl(1, 33.0f), fl(), fl(1, 1), fl(1, 1), b(), fl(), fl(8), b(), b(62), i(), b(47), fl(73), fl(73);
        fl(6), b(38), b(7), i(), b(50), b(63), b(53), fl(1, 0.1f), fl(43), fl(44);
        // From version 78 on a single int of 4 bytes stands where older records have the 22-byte
        // block, so version 47 tests the block and version 84 the int.
        if (v >= 78)
            i();
        else
            block();
        b(), b(81), fl(12), f.SaveChar(2), b(), b(), b(), b(58), fl(57), fl(57), fl(61), fl(61), fl(66);
        b(64), s(82);
        // These three exist in versions 13 to 15 and are gone again in 16, so a lower limit alone
        // cannot describe them.
        if (v >= 13 && v <= 15)
            b(), b(), b();
        if (v >= 16)
        {
            s(), b(), b(), b(54), fl(), fl(), b(), c(), c(), i(49, 256), b(), b(), i(), b(47), fl();
            if (v >= 78)
                i();
            else
                block();
        }
        if (v >= 24)
            b(), b(), b(), b(54), fl(), fl(), s(), i(), c();
        c(25), b(25), b(25), fl(25), b(26), b(18), fl(18), fl(18), b(19);
        i(1, 1), i(1, 2), fl(6), fl(14), b(), fl(1, 0.1f), fl(1, 0.1f), b(83), fl(), i(1, 1);
        // Version 67 widened one float to four in the same place.
        if (v >= 67)
            fl(), fl(), fl(), fl();
        else
            fl();
        b(56), b(70), b(), b(), b(), b(), b(), fl(), fl(39), fl(39), fl(41), fl(41), fl(40), fl(40), fl(5);
        b();
        if (v >= 11)
            b(), fl(), fl(), i(), fl(74);
        // The life time mark. Version 47 has it, which gives mLifeTimeMax 2; the records of
        // versions 1, 8 and 29 are too old to carry it.
        fl(45, 1.0f), fl(45, 2.0f);
        f.SaveChar(0), b(), fl(), fl();
        f.SaveChar(0), b(), fl(), fl(), b();
        if (v >= 35)
            fl(1, 1.0f);
        else
            fl(), fl();
        f.SaveChar(2), b(), fl(), fl(), fl(), b(), b();
        f.SaveChar(1), b(), fl(), fl(), fl(65), fl(65), fl(), fl();
        f.SaveChar(0), b(), fl(), fl();
        f.SaveChar(0), b(), i(), fl(), i(), b();
        b();
        f.SaveChar(0), b(), fl(1, 1), fl(1, 1), b(), b();
        for (int k = 0; k < 6; ++k)
            f.SaveUChar(0);
        f.SaveChar(0), b(), fl(1, 1), fl(1, 1), b(), b(), f.SaveUChar(0), f.SaveUChar(0);
        if (v >= 31)
        {
            f.SaveUChar(1);  // an empty sound-set list, no selection
            f.SaveInt(0);
            f.SaveInt(-1);
        }
        if (v >= 32)
        {
            f.SaveName("");
            // Added between older names rather than after them, so a reader that takes it last
            // would mix up the three names that follow.
            if (v >= 76)
                f.SaveName("");
            f.SaveName(""), f.SaveName(""), f.SaveName("");
        }
        if (v >= 33)
            f.SaveName(""), f.SaveName("");
        if (v >= 52)
            f.SaveName("");
        if (v >= 34)
        {
            fl(1, 1), b(36);
            for (int k = 0; k < 9; ++k)
                fl();
            fl(51);
        }
        fl(37), fl(37);
        // Records before version 9 end here and have no child count, so the children argument has
        // no effect on them.
        if (v < 9)
            return;
        b(), b(), b(42), b(29), b(29), b(42), b(10), b(10), b(42), b(15), b(15), b(20), b(42);
        b(18), b(18), b(18);
        // Three layouts share this place: an int for versions 18 to 22, one bool for 23 to 67, and
        // from 68 on a group of four, which becomes five at version 80.
        if (v >= 18 && v <= 22)
            i();
        if (v >= 23 && v <= 67)
            b();
        else if (v >= 68)
            b(80), b(), b(), b(), b();
        b(23), b(23), b(23), b(23), b(), b();
        i(77, 12);
        f.SaveInt(children);
        // Each child is a complete record with its own version byte, which is how one tree can mix
        // versions. The children get a count of 0, so the tree ends there.
        for (int k = 0; k < children; ++k)
            OldRecordWriter(f).Write(childVersion, 0, 0);
    }

private:
    File& f;
};

TEST(PSStream, OlderRecordsReadWithTheirDefaults)
{
    // Version 47: what it lacks takes the defaults of the table.
    File file;
    OldRecordWriter(file).Write(47, 0, 0);
    const int size = file.GetSize();
    PS ps;
    // Set away from the values expected below, so the test fails if the load just leaves alone
    // what a version 47 record does not contain.
    ps.mAlwaysActive = true;
    ps.mFinalAlphaMultiplier = 100;
    ps.mMiniMapPS = ps.mRenderAboveAll = true;
    ps.mMetalsPerParticle = 1.0f;
    ps.mPosShiftByCamera = VectorF(1, 1);
    ps.mEmittingDelayMax = ps.mEmittingStopMin = 3.0f;
    ps.mSceneID = 5;
    file.Seek(0);
    ps.Load(file, false, true);
    // Ending exactly at the record's size shows that the reader agreed with the writer on the
    // width of the whole layout, not just on the fields checked here.
    EXPECT_EQ(file.GetPosition(), size);
    EXPECT_FALSE(ps.mAlwaysActive);
    EXPECT_EQ(ps.mFinalAlphaMultiplier, 256);
    EXPECT_FALSE(ps.mMiniMapPS);
    EXPECT_FALSE(ps.mRenderAboveAll);
    EXPECT_EQ(ps.mMetalsPerParticle, 0.0f);
    EXPECT_FALSE(ps.mHasResources);
    EXPECT_EQ(ps.mPosShiftByCamera, VectorF());
    EXPECT_EQ(ps.mParticleMesh.mBlendMode, 5);  // from the 22-byte block
    EXPECT_EQ(ps.mGlowMesh.mBlendMode, 5);
    EXPECT_EQ(ps.mEmittingDelayMax, 0.0f);
    EXPECT_EQ(ps.mEmittingStopMin, 0.0f);
    EXPECT_EQ(ps.mSceneID, -1);
    EXPECT_EQ(ps.mLayer, 7);
    EXPECT_EQ(ps.mStartSpeed, 33.0f);
    EXPECT_EQ(ps.mLifeTimeMax, 2.0f);

    // Version 8 has no child section: the children stay.
    File eight;
    OldRecordWriter(eight).Write(8, 0, 0);
    PS parent;
    parent.AddChildPS();
    parent.AddChildPS();
    eight.Seek(0);
    // Children are asked for, yet a record without a child section must not clear the two that the
    // target already has.
    parent.Load(eight, false, true);
    EXPECT_EQ(eight.GetPosition(), eight.GetSize());
    EXPECT_EQ(parent.mChildPSs.count, 2);
    EXPECT_EQ(parent.mStartSpeed, 33.0f);

    // A child of version 29 inside a newer tree takes its parent's layer.
    File mixed;
    OldRecordWriter(mixed).Write(84, 1, 29);
    const int mixedSize = mixed.GetSize();
    PS root;
    mixed.Seek(0);
    root.Load(mixed, false, true);
    EXPECT_EQ(mixed.GetPosition(), mixedSize);
    ASSERT_EQ(root.mChildPSs.count, 1);
    EXPECT_EQ(root.mLayer, 7);
    EXPECT_EQ(root.mChildPSs.data[0]->mLayer, 7);
    EXPECT_EQ(root.mChildPSs.data[0]->mStartSpeed, 33.0f);

    // Version 0: nothing read but that byte, nothing changed.
    File none;
    none.SaveChar(0);
    // This sits where the layer would be, so reading on past the version byte would give layer 123
    // and a position beyond 1.
    none.SaveInt(123);
    PS untouched;
    none.Seek(0);
    untouched.Load(none, false, true);
    EXPECT_EQ(none.GetPosition(), 1);
    EXPECT_EQ(untouched.mLayer, 0);
}

TEST(PSStream, DamagedRecordsAreRefusedWithAMessage)
{
    std::unique_ptr<SLVLogger> logger;  // the messages are read back from its ring
    // Made just when no logger exists yet, and kept until the end of the test because each part
    // below reads its last message. Every message check has to come before the next load that
    // reports something.
    if (!gSLVLogger)
        logger = std::make_unique<SLVLogger>();

    // A child count larger than the bytes left.
    PS source;
    source.AddChildPS();
    File file;
    source.Save(file);
    // With one child the file ends in a 4-byte count followed by that child's record. The child
    // saved alone has the same length, so stepping back over both finds the count.
    const int countAt = file.GetSize() - int(Bytes(*source.mChildPSs.data[0]).size()) - 4;
    file.Seek(countAt);
    file.SaveInt(1 << 30);
    PS loaded;
    file.Seek(0);
    loaded.Load(file, false, true);
    // The count is refused as a whole: even the one child that is really there is not loaded.
    EXPECT_EQ(loaded.mChildPSs.count, 0);
    EXPECT_NE(SLVLogger::GetLastError().find("child count"), std::string::npos) << SLVLogger::GetLastError();

    // Nesting past the limit: the levels read so far stay.
    PS deep;
    PS* level = &deep;
    // Builds a chain of 40 systems below the root. The loop further down counts links, so a depth
    // of 32 means the root and 32 levels under it.
    for (int k = 0; k < 40; ++k)
        level = level->AddChildPS();
    File nested;
    deep.Save(nested);
    PS back;
    nested.Seek(0);
    back.Load(nested, false, true);
    int depth = 0;
    for (PS* p = &back; p->mChildPSs.count > 0; p = p->mChildPSs.data[0])
        ++depth;
    EXPECT_EQ(depth, 32);
    EXPECT_NE(SLVLogger::GetLastError().find("deeper"), std::string::npos) << SLVLogger::GetLastError();

    // A float that is not finite becomes 0; a record cut short loads what is there.
    PS odd;
    odd.mStartSpeed = std::numeric_limits<float>::quiet_NaN();
    odd.mScattering = std::numeric_limits<float>::infinity();
    File oddFile;
    odd.Save(oddFile);
    PS clean;
    oddFile.Seek(0);
    clean.Load(oddFile, false, true);
    EXPECT_EQ(clean.mStartSpeed, 0.0f);
    EXPECT_EQ(clean.mScattering, 0.0f);
    // A frame grid too large for any texture is clamped, so columns times rows stays an int.
    PS grid;
    // Unclamped, this side times just 8 rows would be 2180775936, above the int maximum of
    // 2147483647. The negative side must be raised to 1.
    grid.mMultiTexture[0] = 272596992;
    grid.mMultiTexture[1] = -5;
    File gridFile;
    grid.Save(gridFile);
    PS clamped;
    gridFile.Seek(0);
    clamped.Load(gridFile, false, true);
    EXPECT_EQ(clamped.mMultiTexture[0], PS::MaxFrameGridSide);
    EXPECT_EQ(clamped.mMultiTexture[1], 1);
    EXPECT_NE(SLVLogger::GetLastError().find("frame grid"), std::string::npos) << SLVLogger::GetLastError();
    oddFile.SetSize(oddFile.GetSize() / 2);
    PS cut;
    oddFile.Seek(0);
    cut.Load(oddFile, false, true);
    EXPECT_EQ(cut.mStartSpeed, 0.0f);
    // This compares with a fresh PS, so the field must hold its default after the short read,
    // whatever that default is.
    EXPECT_EQ(cut.mEmitBoomCountMin, PS().mEmitBoomCountMin);

    // Version bytes 85 to 127 read as 84; 128 to 255 as the oldest layout.
    for (uint8_t version : {uint8_t(100), uint8_t(200)})
    {
        File record;
        if (version == 100)
            OldRecordWriter(record).Write(84, 0, 0);
        else
            OldRecordWriter(record).Write(1, 0, 0);
        // Just the version byte is changed; the rest keeps the layout the reader should fall back
        // to. As a signed byte 200 is -56, which is below every real version, while 100 is above
        // the newest.
        record.GetData()[0] = version;
        PS ps;
        record.Seek(0);
        ps.Load(record, false, true);
        // The layouts of versions 84 and 1 differ in length, so stopping exactly at the end shows
        // that the right one was chosen.
        EXPECT_EQ(record.GetPosition(), record.GetSize()) << int(version);
        EXPECT_EQ(ps.mStartSpeed, 33.0f) << int(version);
    }
}

}  // namespace
