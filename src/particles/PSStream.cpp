// The PS stream: one versioned record per PS, followed by the records of its
// child PSs. Older records read with defaults for what they lack; the live
// particles are never stored, so a loaded PS starts empty.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "particles/PS.h"
#include "particles/PSLinks.h"

namespace SLV {

namespace {

// Save writes this number and the readers compare against it. A new field needs a higher number, a
// write in Save and a read at the same place behind a version test. The byte is read back as
// signed, so 127 is the highest usable value.
constexpr int8_t StreamVersion = 84;
// Child records nest no deeper than this; a deeper tree is refused.
constexpr int32_t MaxTreeDepth = 32;

}  // namespace

// Reads the values of one record; floats that are not finite become 0. It
// carries what every stage of the read needs: the record's version, whether
// only the properties are read, and the old path prefix to strip from names.
class PS::RecordReader
{
public:
    // The reader only refers to the file, which must outlive it. The prefix is empty for records
    // newer than version 54, and then the RemovePrefix calls in the readers change nothing.
    RecordReader(File& file, int32_t version, bool propsOnly, std::string legacyPrefix)
        : mFile(file), mVersion(version), mPropsOnly(propsOnly), mLegacyPrefix(std::move(legacyPrefix))
    {
    }

    void Bool(bool& value) { mFile.LoadBool(value); }
    void Int(int32_t& value) { mFile.LoadInt(value); }
    void Byte(uint8_t& value) { mFile.LoadByte(value); }
    void Float(float& value)
    {
        // The value goes through a local, so a failed read leaves the field as it was and a
        // non-finite number never reaches it.
        float read = value;
        if (!mFile.LoadFloat(read))
            return;
        if (!std::isfinite(read))
        {
            SLVLogger::Error("PS::Load() - a value is not a finite number; 0 is used");
            read = 0.0f;
        }
        value = read;
    }
    void Range(float& min, float& max)
    {
        // Two separate calls fix the order, minimum first, to match SaveRange.
        Float(min);
        Float(max);
    }
    void Vector(VectorF& value) { Range(value.mX, value.mY); }
    void Color(ColorRGBA& value) { value.Load(mFile); }
    void String(std::string& value) { mFile.LoadString(value); }
    void Name(std::string& value) { mFile.LoadName(value); }
    // The Skip methods read a value and drop it. They keep the position right where a record holds
    // something that is no longer used; leaving one out would shift every later field of a binary
    // record.
    void SkipBool()
    {
        bool ignored = false;
        mFile.LoadBool(ignored);
    }
    void SkipFloat()
    {
        float ignored = 0.0f;
        mFile.LoadFloat(ignored);
    }
    void SkipInt()
    {
        int32_t ignored = 0;
        mFile.LoadInt(ignored);
    }
    int8_t SectionVersion()
    {
        // Some groups of fields start with a version byte of their own, separate from the
        // record's. Most callers only step over it; the pull to a point and the alpha fade choose
        // their layout by it.
        uint8_t b = 0;
        mFile.LoadByte(b);
        return int8_t(b);
    }
    // The old 22-byte blender block: a byte, the blender, then 17 bytes that
    // only the binary form carries.
    void OldBlender(int32_t& blender)
    {
        SectionVersion();
        Int(blender);
        // The seek stops at the end of the file, so a record cut short inside this block does not
        // move the position past the data.
        if (!mFile.IsXmlMode())
            mFile.Seek(std::min(mFile.GetSize(), mFile.GetPosition() + 17));
    }

    // Public so that ReadSounds can hand the file itself to the sound sets, which read their own
    // part of the record.
    File& mFile;
    const int32_t mVersion;
    const bool mPropsOnly;
    const std::string mLegacyPrefix;
};

namespace {

void SaveRange(File& file, float min, float max)
{
    file.SaveFloat(min);
    file.SaveFloat(max);
}

void SaveVector(File& file, const VectorF& v)
{
    file.SaveFloat(v.mX);
    file.SaveFloat(v.mY);
}

// Deletes every occurrence of prefix from name; an empty prefix removes nothing.
void RemovePrefix(std::string& name, const std::string& prefix)
{
    // An empty prefix would be found at once and erasing it would change nothing, so the loop
    // below would never end.
    if (prefix.empty())
        return;
    // The search resumes at the place of the cut, because the text behind it has moved there: with
    // the prefix "ab/", "ab/ab/x" first becomes "ab/x" and then "x".
    for (size_t at = name.find(prefix); at != std::string::npos; at = name.find(prefix, at))
        name.erase(at, prefix.size());
}

}  // namespace

std::string PS::GetLegacyPathPrefix() const
{
    // The links to the assembly and the scene are looked up on the root, so every PS of a tree
    // gets the same prefix. The assembly's prefix comes first; the scene's author folder is used
    // only when that one is empty.
    const PS* root = GetRoot();
    std::string prefix = GetAssemblyLegacyPathPrefixForPS(root->mAssemblyLinked);
    if (prefix.empty())
        prefix = GetSceneAuthorFolderForPS(root->mScene);
    return prefix;
}

void PS::StripLegacyPathPrefix(std::string& name) const
{
    RemovePrefix(name, GetLegacyPathPrefix());
}

void PS::Save(File& file)
{
    // Cleaning changes the members themselves, not copies, so saving can alter the names this PS
    // carries afterwards. It comes before any writing so that the record holds the cleaned names.
    CleanName(mName);
    for (std::string* name : {&mSoundEventBoom, &mSoundEventBoomFail, &mSoundEventStartEmit, &mSoundEventStopEmit,
                              &mSoundEventEmitOne, &mSoundEventBounce, &mSoundEventEmitLoop,
                              &mSoundEventBoomsEmitLoop})
        CleanName(*name);

    // From here on the order of the calls is the format. The Read methods take the values in the
    // same order, and a binary record has nothing to mark a field, so a line moved here without
    // its reader would put values into the wrong members.
    file.SaveChar(StreamVersion);
    file.SaveInt(mLayer);
    file.SaveName(mName);
    file.SaveBool(mAlwaysActive);
    // Written to keep its place in the record; ReadIdentity steps over it and sets the flag to
    // false.
    file.SaveBool(mIncludeInScene);
    file.SaveBool(mSelected);
    mColor1.Save(file);
    mColor2.Save(file);
    file.SaveInt(mFinalAlphaMultiplier);
    file.SaveString(mTextureName);
    file.SaveBool(mUseOriginalTextureSize);
    SaveRange(file, mSizeOnStartMin, mSizeOnStartMax);
    file.SaveInt(mMultiTexture[0]);
    file.SaveInt(mMultiTexture[1]);
    file.SaveBool(mStartFrameIsRandom);
    file.SaveBool(mMiniMapPS);
    file.SaveBool(mRenderInScene);
    file.SaveBool(mRenderInLightMap);
    file.SaveBool(mRenderAboveAll);
    file.SaveFloat(mMetalsPerParticle);
    file.SaveFloat(mCarbonPerParticle);
    file.SaveFloat(mWaterPerParticle);
    file.SaveFloat(mSiliconPerParticle);
    file.SaveFloat(mAuriumPerParticle);
    file.SaveFloat(mParticleRecoil);
    file.SaveBool(mDoInheritMOVelocity);
    SaveVector(file, mMOLinkLocalPoint);
    file.SaveFloat(mMOLinkDirection);
    file.SaveBool(mDoMoveByLinkedMO);
    file.SaveBool(mDoRotateByLinkedMO);
    file.SaveBool(mDoRotateLineByLinkedMO);
    file.SaveBool(mRenderBehindLinkedMO);
    SaveVector(file, mPosition);
    SaveVector(file, mLine);
    file.SaveFloat(mStartSpeed);
    file.SaveFloat(mStartDirection);
    SaveRange(file, mStartSpeedMulMin, mStartSpeedMulMax);
    file.SaveBool(mStartSpeedMulRange);
    file.SaveFloat(mScattering);
    file.SaveFloat(mScatteringNeck);
    file.SaveBool(mDeleteWhenEmpty);
    file.SaveBool(mDeleteParticlesWhenUnlinked);
    file.SaveInt(mParticleRotationStyle);
    file.SaveBool(mParticleFlipY);
    SaveVector(file, mPosShiftByCamera);
    file.SaveFloat(mParticleStretch);
    file.SaveBool(mExcludeMOVelocityForRotation);
    file.SaveBool(mDrawWireFrame);
    file.SaveInt(mParticleStartPosition);
    file.SaveBool(mLockParticlesToPSPosition);
    file.SaveBool(mLockParticlesOrientationToLinkedMO);
    file.SaveBool(mLockPSPositionToCamera);
    file.SaveFloat(mParticleWeight);
    file.SaveFloat(mAcidPower);
    file.SaveFloat(mAcidMeltSpeed);
    file.SaveInt(mParticleMesh.mBlendMode);
    file.SaveBool(mPenetratingParticles);
    file.SaveBool(mAllowEntryWoundOnly);
    file.SaveFloat(mBulletBounceEffDir);
    // The version byte of the group on effects and explosions. ReadImpact steps over it without
    // looking at the value.
    file.SaveChar(2);
    file.SaveBool(mAllowEffectDent);
    file.SaveBool(mAllowEffectHoles);
    file.SaveBool(mExplodeWhenDies);
    file.SaveBool(mExplodeWhenBooms);
    file.SaveFloat(mExplosionRadius);
    file.SaveFloat(mExplosionPower);
    file.SaveFloat(mExplosionBreakRadius);
    file.SaveFloat(mExplosionBreakPower);
    file.SaveFloat(mExplosionDelay);
    file.SaveBool(mAllowOverride);
    file.SaveString(mOverrideName);

    file.SaveString(mGlowTextureName);
    file.SaveBool(mGlowRenderInScene);
    file.SaveBool(mGlowRenderInLightMap);
    file.SaveBool(mGlowRenderAboveAll);
    SaveRange(file, mGlowSizeMin, mGlowSizeMax);
    file.SaveBool(mGlowSizeMultiply);
    mGlowColor1.Save(file);
    mGlowColor2.Save(file);
    file.SaveInt(mFinalGlowAlphaMultiplier);
    file.SaveBool(mGlowColorCopy);
    file.SaveBool(mGlowAlphaCopy);
    file.SaveInt(mGlowRotationStyle);
    file.SaveBool(mGlowFlipY);
    file.SaveFloat(mGlowStretch);
    file.SaveInt(mGlowMesh.mBlendMode);

    file.SaveBool(mAllowTrail);
    file.SaveBool(mRenderTrailInScene);
    file.SaveBool(mRenderTrailInLightMap);
    file.SaveBool(mRenderTrailAboveAll);
    file.SaveFloat(mTrailLength);
    file.SaveFloat(mTrailWidth);
    file.SaveString(mTrailTextureName);
    file.SaveInt(mTrailMesh.mBlendMode);
    mTrailColor1.Save(file);
    mTrailColor2.Save(file);
    file.SaveBool(mTrailInheritRGB);
    file.SaveBool(mTrailInheritAlpha);
    file.SaveFloat(mTrailPercentage);
    file.SaveBool(mTrailMulWidth);
    file.SaveBool(mAllowTrailByDistance);
    SaveRange(file, mTrailByDistanceMin, mTrailByDistanceMax);
    file.SaveBool(mIsLaser);

    file.SaveInt(mEmitBoomCountMin);
    file.SaveInt(mEmitBoomCountMax);
    file.SaveFloat(mEmitBoomCancel);
    file.SaveFloat(mEmitBoomRotateDirection);
    file.SaveBool(mSwitchEmittingONOnSpawn);
    SaveRange(file, mEmittingIntervalMin, mEmittingIntervalMax);
    file.SaveBool(mEmittingOnEveryFrame);
    // The running timer is stored, but ReadEmission drops it and starts again from 0.
    file.SaveFloat(mEmittingTimer);
    file.SaveInt(mEmittingCount);
    SaveRange(file, mEmittingDelayMin, mEmittingDelayMax);
    SaveRange(file, mEmittingStopMin, mEmittingStopMax);
    file.SaveBool(mParticleEmittingAlsoBoom);
    file.SaveBool(mAlignToGrid);

    file.SaveBool(mBounceOffTerrain);
    file.SaveBool(mBounceOffMOs);
    file.SaveBool(mDontBounceOffAssemblyLinked);
    file.SaveBool(mDisappearAfterFirstBounce);
    file.SaveBool(mDoBulletDeform);
    file.SaveFloat(mBulletDeformPower);
    SaveRange(file, mBounceRestitutionMin, mBounceRestitutionMax);
    SaveRange(file, mBounceOrSlideCoefMin, mBounceOrSlideCoefMax);
    file.SaveFloat(mBounceAngleRandomChangeOnTerrain);
    file.SaveFloat(mBounceAngleRandomChangeOnMO);
    file.SaveFloat(mSharpness);
    file.SaveBool(mAllowSleepingParticles);

    file.SaveBool(mDoFrameAnim);
    SaveRange(file, mFrameAnimFPSMin, mFrameAnimFPSMax);
    file.SaveInt(mFrameAnimLoopType);
    file.SaveFloat(mFrameAnimDelay);
    SaveRange(file, mLifeTimeMin, mLifeTimeMax);
    file.SaveChar(0);
    file.SaveBool(mDoSizing);
    SaveRange(file, mSizingByMin, mSizingByMax);
    file.SaveChar(0);
    file.SaveBool(mDoVectorGravity);
    SaveVector(file, mGravityVector);
    file.SaveBool(mUseSceneGravity);
    file.SaveFloat(mSceneGravityRatio);
    // Section version 2 tells ReadMotionAndFades that both link flags follow the point. With 1 it
    // would read only the first, with 0 neither.
    file.SaveChar(2);
    file.SaveBool(mDoGravityToPoint);
    file.SaveFloat(mGravityToPointPower);
    SaveVector(file, mGravityToPointPoint);
    file.SaveBool(mGravityToPointLinkPos);
    file.SaveBool(mGravityToPointLinkLineEnd);
    // Section version 1 announces fades as ranges of minimum and maximum. A 0 here would make the
    // reader expect the older form with two single floats, and the rest of the record would be
    // misread.
    file.SaveChar(1);
    file.SaveBool(mDoFadeAlpha);
    SaveRange(file, mFadeAlphaFadeInMin, mFadeAlphaFadeInMax);
    SaveRange(file, mFadeAlphaStayInMin, mFadeAlphaStayInMax);
    SaveRange(file, mFadeAlphaFadeOutMin, mFadeAlphaFadeOutMax);
    file.SaveChar(0);
    file.SaveBool(mDoAirFriction);
    SaveRange(file, mAirFrictionCoefMin, mAirFrictionCoefMax);
    file.SaveChar(0);
    file.SaveBool(mDoAngleTracker);
    file.SaveInt(mAngleTrackerType);
    file.SaveFloat(mAngleTrackerPower);
    file.SaveInt(mAngleTrackerStartIndex);
    file.SaveBool(mAngleTrackerRandomStartIndex);
    file.SaveBool(mDoUpdateStage9);
    file.SaveChar(0);
    file.SaveBool(mDoColorBlink);
    SaveRange(file, mColorBlinkIntervalMin, mColorBlinkIntervalMax);
    file.SaveBool(mColorBlinkColor1Random);
    file.SaveBool(mColorBlinkColor2Random);
    // Only red, green and blue are stored for the blink colours, six bytes in all; their alpha is
    // not part of the record.
    for (uint8_t c : {mColorBlinkColor1.mRed, mColorBlinkColor1.mGreen, mColorBlinkColor1.mBlue,
                      mColorBlinkColor2.mRed, mColorBlinkColor2.mGreen, mColorBlinkColor2.mBlue})
        file.SaveUChar(c);
    file.SaveChar(0);
    file.SaveBool(mDoAlphaBlink);
    SaveRange(file, mAlphaBlinkIntervalMin, mAlphaBlinkIntervalMax);
    file.SaveBool(mAlphaBlinkAlpha1Random);
    file.SaveBool(mAlphaBlinkAlpha2Random);
    file.SaveUChar(mAlphaBlinkAlpha1);
    file.SaveUChar(mAlphaBlinkAlpha2);

    mSoundSets.Save(file);
    file.SaveName(mSoundEventBoom);
    file.SaveName(mSoundEventBoomFail);
    file.SaveName(mSoundEventStartEmit);
    file.SaveName(mSoundEventStopEmit);
    file.SaveName(mSoundEventEmitOne);
    file.SaveName(mSoundEventBounce);
    file.SaveName(mSoundEventEmitLoop);
    file.SaveName(mSoundEventBoomsEmitLoop);

    file.SaveFloat(mScalingRatio);
    file.SaveBool(mCopyScalingRatioFromParent);
    for (float w : {mScalingRatioSize, mScalingRatioStartSpeed, mScalingRatioEmitByTime, mScalingRatioBoomCount,
                    mScalingRatioStartSpeed, mScalingRatioFadeAlpha, mScalingRatioAirFriction, mScalingRatioWeight,
                    mScalingRatioRecoil})
        file.SaveFloat(w);
    file.SaveFloat(mScalingRatioStretch);
    file.SaveFloat(mHeatOnCollide);
    file.SaveFloat(mHeatOnFly);

    // These 27 flags have to stay in the order in which ReadParentReactions takes them. They are
    // all of one type, so two swapped entries would load without any error and merely change how
    // the PS behaves.
    for (bool b : {mBoomWhenParentParticleDies, mBoomWhenParentParticleDiesIncludeVelocity,
                   mBoomWhenParentParticleDiesSetPSDirByParticle, mBoomWhenParentParticleBounces,
                   mBoomWhenParentParticleBouncesIncludeVelocity, mBoomWhenParentParticleBouncesSetPSDirByParticle,
                   mBoomWhenParentParticleCreated, mBoomWhenParentParticleCreatedIncludeVelocity,
                   mBoomWhenParentParticleCreatedSetPSDirByParticle, mBoomWhenParentPSBooms,
                   mBoomWhenParentPSBoomsCopyPSPosition, mBoomWhenParentPSBoomsCopyPSLine,
                   mBoomWhenParentPSBoomsSetPSDirByParent, mBoomWhenParentMakesTrail,
                   mBoomWhenParentMakesTrailMulSize, mBoomWhenParentMakesTrailIncludeVelocity,
                   mSwitchEmittingONWhenParentBooms, mSwitchEmittingONWhenParentSwitchedON,
                   mSwitchEmittingOFFWhenParentSwitchedOFF, mSwitchEmittingONWhenParentSwitchedOFF,
                   mSwitchEmittingOFFWhenParentSwitchedON, mEmitByTimeWhenParentPSCopyPos,
                   mEmitByTimeWhenParentPSCopyLine, mEmitByTimeWhenParentPSCopyStartSpeed,
                   mEmitByTimeWhenParentPSCopyStartDirection, mEmitByTimeOnEveryParentParticle,
                   mEmitByTimeOnEveryParentParticleIncludeVelocity})
        file.SaveBool(b);
    file.SaveInt(mSceneID);
    // The count comes last in a PS's own data, and each child then writes a complete record with
    // its own version byte. LoadChildRecords relies on this when it reads them one by one.
    file.SaveInt(mChildPSs.count);
    for (int32_t i = 0; i < mChildPSs.count; ++i)
        mChildPSs.data[i]->Save(file);
}

void PS::Load(File& file, bool propsOnly, bool createChildren)
{
    // The tree's root reads at depth 0. The result is dropped here; LoadChildRecords is the caller
    // that acts on it.
    LoadRecord(file, propsOnly, createChildren, 0);
}

// Layer, name and the editor flags; a root PS keeps its layer when only the
// properties are read, and a named one its name.
void PS::ReadIdentity(RecordReader& in)
{
    const int32_t v = in.mVersion;
    const bool propsOnly = in.mPropsOnly;
    const bool root = mParentPS == nullptr;
    // Read into a local, because the value must be taken from the file even when it is not kept.
    int32_t layer = mLayer;
    in.Int(layer);
    if (!root)
    {
        mLayer = layer;
        // Before version 30 a child's stored layer is not used: a child stored with layer 4 under
        // a parent on layer 2 ends up on layer 2. The parent's own layer is already set, since its
        // record is read first.
        if (v < 30)
            mLayer = mParentPS->mLayer;
    }
    else if (!propsOnly)
        mLayer = layer;

    // The name is always read into the member and put back afterwards if it must stay. A root
    // without a name takes the one from the file even when only the properties are read.
    const std::string previousName = mName;
    in.Name(mName);
    if (propsOnly && root && !previousName.empty())
        mName = previousName;

    mAlwaysActive = false;
    if (v >= 84)
        in.Bool(mAlwaysActive);
    // From version 59 a flag is stored here, but it is only stepped over. Whatever the file says,
    // mIncludeInScene is false after a read.
    if (v >= 59)
        in.SkipBool();
    mIncludeInScene = false;
    mSelected = false;
    if (v >= 60)
        in.Bool(mSelected);
}

// Colours, texture and frame grid, where it is drawn, and the resources a particle costs.
void PS::ReadLooks(RecordReader& in)
{
    const int32_t v = in.mVersion;
    const std::string& legacyPrefix = in.mLegacyPrefix;
    if (v >= 2)
    {
        in.Color(mColor1);
        in.Color(mColor2);
        // Setting a default before the version test means an older record resets the field. Fields
        // that have a test but no default, here and in the other readers, keep the value the PS
        // had before the read. Keep this difference in mind when adding a field.
        mFinalAlphaMultiplier = 256;
        if (v >= 48)
            in.Int(mFinalAlphaMultiplier);
        // The name is read and stripped in a local, so SetTexture sees only the final one. It
        // starts as the current name, which is therefore set again if the read fails.
        std::string texture = mTextureName;
        in.String(texture);
        RemovePrefix(texture, legacyPrefix);
        SetTexture(texture);
        mUseOriginalTextureSize = false;
        if (v >= 72)
            in.Bool(mUseOriginalTextureSize);
        in.Range(mSizeOnStartMin, mSizeOnStartMax);
    }
    // Versions 1 and 2 hold a single integer at this place, and the other branch steps over it.
    // The grid of the PS then stays as it was.
    if (v >= 3)
    {
        in.Int(mMultiTexture[0]);
        in.Int(mMultiTexture[1]);
        for (int32_t& side : mMultiTexture)
        {
            // Only a side that is too large is logged; zero and negative sides are raised to 1
            // silently. A stored pair of 0 and 4 becomes 1 and 4, provided the maximum is at least
            // 4.
            if (side > MaxFrameGridSide)
                SLVLogger::Error("PS::Load() - a frame grid side is out of range; it is clamped");
            side = std::clamp(side, 1, MaxFrameGridSide);
        }
    }
    else if (v >= 1)
        in.SkipInt();
    mStartFrameIsRandom = true;
    if (v >= 27)
        in.Bool(mStartFrameIsRandom);
    mMiniMapPS = false;
    if (v >= 79)
        in.Bool(mMiniMapPS);
    mRenderInScene = true;
    mRenderInLightMap = false;
    if (v >= 16)
    {
        in.Bool(mRenderInScene);
        in.Bool(mRenderInLightMap);
    }
    mRenderAboveAll = false;
    if (v >= 54)
        in.Bool(mRenderAboveAll);
    mMetalsPerParticle = mCarbonPerParticle = mWaterPerParticle = mSiliconPerParticle = 0.0f;
    if (v >= 75)
    {
        in.Float(mMetalsPerParticle);
        in.Float(mCarbonPerParticle);
        in.Float(mWaterPerParticle);
        in.Float(mSiliconPerParticle);
    }
    // This value has an earlier version than the four before it, although it follows them in the
    // record. Records of versions 71 to 74 hold just this one float here.
    mAuriumPerParticle = 0.0f;
    if (v >= 71)
        in.Float(mAuriumPerParticle);
    // Not stored but worked out from the amounts, so it has to come after all five are read. One
    // amount above 0 is enough.
    mHasResources = mMetalsPerParticle > 0.0f || mCarbonPerParticle > 0.0f || mWaterPerParticle > 0.0f ||
                    mSiliconPerParticle > 0.0f || mAuriumPerParticle > 0.0f;
}

// The link to an MO, the PS's pose and line, and how particles start: speed,
// direction, scattering, rotation and placement.
void PS::ReadLinkAndStart(RecordReader& in)
{
    const int32_t v = in.mVersion;
    const bool propsOnly = in.mPropsOnly;
    in.Float(mParticleRecoil);
    if (v >= 21)
        in.Bool(mDoInheritMOVelocity);
    // The link point and its direction are read in any case to keep the position right, but they
    // are stored only in a full read. Pasting properties onto a PS thus leaves it where it is
    // attached; the same goes for its position further down, while the line, speed and direction
    // are taken over.
    VectorF linkPoint = mMOLinkLocalPoint;
    float linkDirection = mMOLinkDirection;
    in.Vector(linkPoint);
    in.Float(linkDirection);
    if (!propsOnly)
    {
        mMOLinkLocalPoint = linkPoint;
        mMOLinkDirection = linkDirection;
    }
    in.Bool(mDoMoveByLinkedMO);
    in.Bool(mDoRotateByLinkedMO);
    if (v >= 28)
        in.Bool(mDoRotateLineByLinkedMO);
    if (v >= 46)
        in.Bool(mRenderBehindLinkedMO);
    VectorF position = mPosition;
    in.Vector(position);
    if (!propsOnly)
        mPosition = position;
    in.Vector(mLine);
    in.Float(mStartSpeed);
    in.Float(mStartDirection);
    // The cached start vector no longer fits the speed and direction just read. DrawEditorMarks,
    // for one, works it out again when it finds this flag false.
    mStartMoveVectorValid = false;
    in.Range(mStartSpeedMulMin, mStartSpeedMulMax);
    in.Bool(mStartSpeedMulRange);
    in.Float(mScattering);
    if (v >= 8)
        in.Float(mScatteringNeck);
    in.Bool(mDeleteWhenEmpty);
    if (v >= 62)
        in.Bool(mDeleteParticlesWhenUnlinked);
    in.Int(mParticleRotationStyle);
    mParticleFlipY = false;
    if (v >= 47)
        in.Bool(mParticleFlipY);
    mPosShiftByCamera = VectorF();
    if (v >= 73)
        in.Vector(mPosShiftByCamera);
    mParticleStretch = 0.0f;
    if (v >= 6)
        in.Float(mParticleStretch);
    // Records older than 38 get true here, unlike most flags in this method, which fall back to
    // false or keep their value.
    mExcludeMOVelocityForRotation = true;
    if (v >= 38)
        in.Bool(mExcludeMOVelocityForRotation);
    mDrawWireFrame = false;
    if (v >= 7)
        in.Bool(mDrawWireFrame);
    in.Int(mParticleStartPosition);
    mLockParticlesToPSPosition = false;
    if (v >= 50)
        in.Bool(mLockParticlesToPSPosition);
    mLockParticlesOrientationToLinkedMO = false;
    if (v >= 63)
        in.Bool(mLockParticlesOrientationToLinkedMO);
    mLockPSPositionToCamera = false;
    if (v >= 53)
        in.Bool(mLockPSPositionToCamera);
}

// What a particle does to what it hits: weight, acid, blending, wounds and explosions.
void PS::ReadImpact(RecordReader& in)
{
    const int32_t v = in.mVersion;
    in.Float(mParticleWeight);
    if (v >= 43)
        in.Float(mAcidPower);
    // Runs for every version, so the flag agrees with the power even when an old record leaves the
    // power unchanged.
    mDoAcid = mAcidPower > 0.0f;
    if (v >= 44)
        in.Float(mAcidMeltSpeed);
    // From version 78 the blend mode is a plain integer of 4 bytes in binary form. Older records
    // hold it inside the 22-byte block, and taking the wrong branch would shift the rest by 18
    // bytes.
    if (v >= 78)
        in.Int(mParticleMesh.mBlendMode);
    else
        in.OldBlender(mParticleMesh.mBlendMode);
    in.Bool(mPenetratingParticles);
    // Records older than 81 have no such flag, so it is derived: a penetrating particle gets
    // false, any other true.
    mAllowEntryWoundOnly = !mPenetratingParticles;
    if (v >= 81)
        in.Bool(mAllowEntryWoundOnly);
    if (v >= 12)
        in.Float(mBulletBounceEffDir);
    in.SectionVersion();
    in.Bool(mAllowEffectDent);
    in.Bool(mAllowEffectHoles);
    in.Bool(mExplodeWhenDies);
    if (v >= 58)
        in.Bool(mExplodeWhenBooms);
    // The tests follow the order of the fields in the record, not the order of the versions: 58,
    // 57, 61, 66, then 64. Sorting them by number would break the reading.
    if (v >= 57)
    {
        in.Float(mExplosionRadius);
        in.Float(mExplosionPower);
    }
    if (v >= 61)
    {
        in.Float(mExplosionBreakRadius);
        in.Float(mExplosionBreakPower);
    }
    mExplosionDelay = 0.0f;
    if (v >= 66)
        in.Float(mExplosionDelay);
    if (v >= 64)
        in.Bool(mAllowOverride);
    mOverrideName.clear();
    if (v >= 82)
        in.String(mOverrideName);
    // Versions 13 to 15 carry three flags here that no longer have a member. They must be
    // consumed, as the trail or emission fields come next.
    if (v >= 13 && v <= 15)
        for (int i = 0; i < 3; ++i)
            in.SkipBool();
}

// The glow drawn around each particle.
void PS::ReadGlow(RecordReader& in)
{
    const int32_t v = in.mVersion;
    const bool legacyNames = in.mVersion <= 54;
    const std::string& legacyPrefix = in.mLegacyPrefix;
    if (v >= 16)
    {
        std::string glow = mGlowTextureName;
        in.String(glow);
        // The glow name loses the prefix only when the root is linked to an assembly; the particle
        // and trail textures lose it without that condition.
        if (legacyNames && GetRoot()->mAssemblyLinked)
            RemovePrefix(glow, legacyPrefix);
        SetGlowTexture(glow);
        in.Bool(mGlowRenderInScene);
        in.Bool(mGlowRenderInLightMap);
        mGlowRenderAboveAll = false;
        if (v >= 54)
            in.Bool(mGlowRenderAboveAll);
        in.Range(mGlowSizeMin, mGlowSizeMax);
        in.Bool(mGlowSizeMultiply);
        in.Color(mGlowColor1);
        in.Color(mGlowColor2);
        mFinalGlowAlphaMultiplier = 256;
        if (v >= 49)
            in.Int(mFinalGlowAlphaMultiplier);
        in.Bool(mGlowColorCopy);
        in.Bool(mGlowAlphaCopy);
        // The reader takes an int32_t by reference and the member is an enum, so the value passes
        // through a local and a cast.
        int32_t glowRotation = 0;
        in.Int(glowRotation);
        mGlowRotationStyle = PSRotation(glowRotation);
        mGlowFlipY = false;
        if (v >= 47)
            in.Bool(mGlowFlipY);
        in.Float(mGlowStretch);
        if (v >= 78)
            in.Int(mGlowMesh.mBlendMode);
        else
            in.OldBlender(mGlowMesh.mBlendMode);
    }
}

// Trails and lasers.
void PS::ReadTrail(RecordReader& in)
{
    const int32_t v = in.mVersion;
    const std::string& legacyPrefix = in.mLegacyPrefix;
    // The tests run 24, 25, 26 and then 18 and 19, since the later versions put their fields in
    // front of the older ones. A version 20 record therefore reads just the trail by distance and
    // the laser flag.
    if (v >= 24)
    {
        in.Bool(mAllowTrail);
        in.Bool(mRenderTrailInScene);
        in.Bool(mRenderTrailInLightMap);
        mRenderTrailAboveAll = false;
        if (v >= 54)
            in.Bool(mRenderTrailAboveAll);
        in.Float(mTrailLength);
        in.Float(mTrailWidth);
        std::string trail = mTrailTextureName;
        in.String(trail);
        RemovePrefix(trail, legacyPrefix);
        SetTrailTexture(trail);
        in.Int(mTrailMesh.mBlendMode);
        in.Color(mTrailColor1);
    }
    if (v >= 25)
    {
        in.Color(mTrailColor2);
        in.Bool(mTrailInheritRGB);
        in.Bool(mTrailInheritAlpha);
        in.Float(mTrailPercentage);
    }
    if (v >= 26)
        in.Bool(mTrailMulWidth);
    if (v >= 18)
    {
        in.Bool(mAllowTrailByDistance);
        in.Range(mTrailByDistanceMin, mTrailByDistanceMax);
    }
    if (v >= 19)
        in.Bool(mIsLaser);
}

// Bursts and the emitting timer.
void PS::ReadEmission(RecordReader& in)
{
    const int32_t v = in.mVersion;
    in.Int(mEmitBoomCountMin);
    in.Int(mEmitBoomCountMax);
    if (v >= 6)
        in.Float(mEmitBoomCancel);
    if (v >= 14)
        in.Float(mEmitBoomRotateDirection);
    // Whether the PS was emitting is not in the record, so it is off after a read, even if it was
    // on before.
    mParticleEmitting = false;
    in.Bool(mSwitchEmittingONOnSpawn);
    in.Range(mEmittingIntervalMin, mEmittingIntervalMax);
    mEmittingOnEveryFrame = false;
    if (v >= 83)
        in.Bool(mEmittingOnEveryFrame);
    in.SkipFloat();
    mEmittingTimer = 0.0f;
    in.Int(mEmittingCount);
    // Version 67 put four floats where there was one. The single old value is not converted; the
    // delays and stops of an older record are all 0.
    mEmittingDelayMin = mEmittingDelayMax = mEmittingStopMin = mEmittingStopMax = 0.0f;
    if (v >= 67)
    {
        in.Range(mEmittingDelayMin, mEmittingDelayMax);
        in.Range(mEmittingStopMin, mEmittingStopMax);
    }
    else
        in.SkipFloat();
    mParticleEmittingAlsoBoom = false;
    if (v >= 56)
        in.Bool(mParticleEmittingAlsoBoom);
    mAlignToGrid = false;
    if (v >= 70)
        in.Bool(mAlignToGrid);
    // No burst or emission makes more than a system holds.
    for (int32_t* count : {&mEmitBoomCountMin, &mEmitBoomCountMax, &mEmittingCount})
        *count = std::clamp(*count, 0, MaxParticles);
}

// Bounces, sleep, frame animation and life time.
void PS::ReadBounceAndSleep(RecordReader& in)
{
    const int32_t v = in.mVersion;
    in.Bool(mBounceOffTerrain);
    in.Bool(mBounceOffMOs);
    in.Bool(mDontBounceOffAssemblyLinked);
    in.Bool(mDisappearAfterFirstBounce);
    in.Bool(mDoBulletDeform);
    in.Float(mBulletDeformPower);
    if (v >= 39)
        in.Range(mBounceRestitutionMin, mBounceRestitutionMax);
    if (v >= 41)
        in.Range(mBounceOrSlideCoefMin, mBounceOrSlideCoefMax);
    if (v >= 40)
    {
        in.Float(mBounceAngleRandomChangeOnTerrain);
        in.Float(mBounceAngleRandomChangeOnMO);
    }
    if (v >= 5)
        in.Float(mSharpness);
    in.Bool(mAllowSleepingParticles);
    if (v >= 11)
    {
        in.Bool(mDoFrameAnim);
        in.Range(mFrameAnimFPSMin, mFrameAnimFPSMax);
        in.Int(mFrameAnimLoopType);
        mFrameAnimDelay = 0.0f;
        if (v >= 74)
            in.Float(mFrameAnimDelay);
    }
    // A record older than 45 sets both limits to 0, so a life time the PS had before is not
    // carried over.
    mLifeTimeMin = mLifeTimeMax = 0.0f;
    if (v >= 45)
        in.Range(mLifeTimeMin, mLifeTimeMax);
}

// Sizing, gravity, the pull to a point, fades, air friction and the angle tracker.
void PS::ReadMotionAndFades(RecordReader& in)
{
    const int32_t v = in.mVersion;
    in.SectionVersion();
    in.Bool(mDoSizing);
    in.Range(mSizingByMin, mSizingByMax);
    in.SectionVersion();
    in.Bool(mDoVectorGravity);
    in.Vector(mGravityVector);
    in.Bool(mUseSceneGravity);
    // Before version 35 two other floats stand here in place of the ratio. Both are stepped over
    // and the ratio keeps its current value.
    if (v >= 35)
        in.Float(mSceneGravityRatio);
    else
    {
        in.SkipFloat();
        in.SkipFloat();
    }
    // A ratio of exactly 1 changes nothing, so the flag marks only the cases where scene gravity
    // has to be multiplied.
    mSceneGravityScaled = mSceneGravityRatio != 1.0f;
    const int8_t gravitySection = in.SectionVersion();
    in.Bool(mDoGravityToPoint);
    in.Float(mGravityToPointPower);
    in.Vector(mGravityToPointPoint);
    if (gravitySection >= 1)
        in.Bool(mGravityToPointLinkPos);
    if (gravitySection >= 2)
        in.Bool(mGravityToPointLinkLineEnd);
    const int8_t fadeSection = in.SectionVersion();
    // The current form: minimum and maximum for each part of the fade. The stay between them came
    // with record version 65 and is 0 before that, so this branch depends on both the section
    // version and the record version.
    if (fadeSection == 1)
    {
        in.Bool(mDoFadeAlpha);
        in.Range(mFadeAlphaFadeInMin, mFadeAlphaFadeInMax);
        mFadeAlphaStayInMin = mFadeAlphaStayInMax = 0.0f;
        if (v >= 65)
            in.Range(mFadeAlphaStayInMin, mFadeAlphaStayInMax);
        in.Range(mFadeAlphaFadeOutMin, mFadeAlphaFadeOutMax);
    }
    else if (fadeSection == 0)
    {
        float fadeIn = 0.0f;
        float fadeOut = 0.0f;
        in.Bool(mDoFadeAlpha);
        in.Float(fadeIn);
        in.Float(fadeOut);
        // The older form holds one rate for each fade, and 255 divided by it gives the new value,
        // the same for minimum and maximum: a rate of 51 becomes 5. A rate of 0 gives 0 instead of
        // a division by zero.
        mFadeAlphaFadeInMin = mFadeAlphaFadeInMax = fadeIn != 0.0f ? 255.0f / fadeIn : 0.0f;
        mFadeAlphaFadeOutMin = mFadeAlphaFadeOutMax = fadeOut != 0.0f ? 255.0f / fadeOut : 0.0f;
    }
    in.SectionVersion();
    in.Bool(mDoAirFriction);
    in.Range(mAirFrictionCoefMin, mAirFrictionCoefMax);
    in.SectionVersion();
    in.Bool(mDoAngleTracker);
    in.Int(mAngleTrackerType);
    in.Float(mAngleTrackerPower);
    in.Int(mAngleTrackerStartIndex);
    in.Bool(mAngleTrackerRandomStartIndex);
    in.Bool(mDoUpdateStage9);
}

// Colour and alpha blinking.
void PS::ReadBlinking(RecordReader& in)
{
    const int32_t v = in.mVersion;
    in.SectionVersion();
    in.Bool(mDoColorBlink);
    in.Range(mColorBlinkIntervalMin, mColorBlinkIntervalMax);
    // The intervals of such old records are still read, to stay in step with the file, and then
    // replaced by 1. The alpha blink below does the same.
    if (v < 10)
        mColorBlinkIntervalMin = mColorBlinkIntervalMax = 1.0f;
    in.Bool(mColorBlinkColor1Random);
    in.Bool(mColorBlinkColor2Random);
    for (uint8_t* c : {&mColorBlinkColor1.mRed, &mColorBlinkColor1.mGreen, &mColorBlinkColor1.mBlue,
                       &mColorBlinkColor2.mRed, &mColorBlinkColor2.mGreen, &mColorBlinkColor2.mBlue})
        in.Byte(*c);
    in.SectionVersion();
    in.Bool(mDoAlphaBlink);
    in.Range(mAlphaBlinkIntervalMin, mAlphaBlinkIntervalMax);
    if (v < 10)
        mAlphaBlinkIntervalMin = mAlphaBlinkIntervalMax = 1.0f;
    in.Bool(mAlphaBlinkAlpha1Random);
    in.Bool(mAlphaBlinkAlpha2Random);
    in.Byte(mAlphaBlinkAlpha1);
    in.Byte(mAlphaBlinkAlpha2);
}

// Sound sets and the sound of each event.
void PS::ReadSounds(RecordReader& in)
{
    const int32_t v = in.mVersion;
    const std::string& legacyPrefix = in.mLegacyPrefix;
    // The old sets go first, so a read replaces them and does not add to them. As this happens
    // before the version test, a record older than 31 leaves the PS with no sound sets. The
    // selection is cleared too, since its index would point into the deleted list.
    mSoundSets.DeleteAll();
    mSoundSets.selected = -1;
    if (v >= 31)
        mSoundSets.Load(in.mFile, legacyPrefix);
    if (v >= 32)
    {
        in.Name(mSoundEventBoom);
        // This event came with version 76 but sits second in the group. Records of versions 32 to
        // 75 clear it, while the other events of the group are read as usual.
        mSoundEventBoomFail.clear();
        if (v >= 76)
            in.Name(mSoundEventBoomFail);
        in.Name(mSoundEventStartEmit);
        in.Name(mSoundEventStopEmit);
        in.Name(mSoundEventEmitOne);
    }
    if (v >= 33)
    {
        in.Name(mSoundEventBounce);
        in.Name(mSoundEventEmitLoop);
    }
    if (v >= 52)
        in.Name(mSoundEventBoomsEmitLoop);
}

// Scaling ratios, kept to what an editor can set, and heat.
void PS::ReadScalingAndHeat(RecordReader& in)
{
    const int32_t v = in.mVersion;
    if (v >= 34)
    {
        in.Float(mScalingRatio);
        if (v >= 36)
            in.Bool(mCopyScalingRatioFromParent);
        for (float* w : {&mScalingRatioSize, &mScalingRatioStartSpeed, &mScalingRatioEmitByTime,
                         &mScalingRatioBoomCount, &mScalingRatioStartSpeed, &mScalingRatioFadeAlpha,
                         &mScalingRatioAirFriction, &mScalingRatioWeight, &mScalingRatioRecoil})
            in.Float(*w);
        if (v >= 51)
            in.Float(mScalingRatioStretch);
        // Kept to what an editor can set: a file's -inf or 3.5e22 would turn
        // the particle counts they scale into undefined conversions.
        for (float* w : {&mScalingRatioSize, &mScalingRatioStartSpeed, &mScalingRatioEmitByTime,
                         &mScalingRatioBoomCount, &mScalingRatioSizing, &mScalingRatioFadeAlpha,
                         &mScalingRatioAirFriction, &mScalingRatioWeight, &mScalingRatioRecoil, &mScalingRatioStretch})
            *w = std::isfinite(*w) ? std::clamp(*w, -1000.0f, 1000.0f) : 0.0f;
        // The ratio itself may not be negative, unlike the separate ratios above: -5 becomes 0 and
        // 5000 becomes 1000.
        mScalingRatio = std::isfinite(mScalingRatio) ? std::clamp(mScalingRatio, 0.0f, 1000.0f) : 1.0f;
        // Called after all the clamping, so whatever it works out starts from values within their
        // limits.
        SetScalingRatio(mScalingRatio);
    }
    if (v >= 37)
    {
        in.Float(mHeatOnCollide);
        in.Float(mHeatOnFly);
    }
    // Both flags follow from the heat values and are set for every version. The test is for not
    // equal to 0, so a negative heat switches them on as well.
    mDoHeatOnCollide = mHeatOnCollide != 0.0f;
    mDoHeatOnFly = mHeatOnFly != 0.0f;
}

// How this PS answers its parent: bursts on the parent's particle events and
// booms, switching with it, and emitting from its particles.
void PS::ReadParentReactions(RecordReader& in)
{
    const int32_t v = in.mVersion;
    in.Bool(mBoomWhenParentParticleDies);
    in.Bool(mBoomWhenParentParticleDiesIncludeVelocity);
    // The three direction flags of version 42 are spread over the record, each behind the flags of
    // its own event, and therefore need a separate test each time.
    if (v >= 42)
        in.Bool(mBoomWhenParentParticleDiesSetPSDirByParticle);
    if (v >= 29)
    {
        in.Bool(mBoomWhenParentParticleBounces);
        in.Bool(mBoomWhenParentParticleBouncesIncludeVelocity);
    }
    if (v >= 42)
        in.Bool(mBoomWhenParentParticleBouncesSetPSDirByParticle);
    if (v >= 10)
    {
        in.Bool(mBoomWhenParentParticleCreated);
        in.Bool(mBoomWhenParentParticleCreatedIncludeVelocity);
    }
    if (v >= 42)
        in.Bool(mBoomWhenParentParticleCreatedSetPSDirByParticle);
    if (v >= 15)
    {
        in.Bool(mBoomWhenParentPSBooms);
        in.Bool(mBoomWhenParentPSBoomsCopyPSPosition);
    }
    if (v >= 20)
        in.Bool(mBoomWhenParentPSBoomsCopyPSLine);
    if (v >= 42)
        in.Bool(mBoomWhenParentPSBoomsSetPSDirByParent);
    if (v >= 18)
    {
        in.Bool(mBoomWhenParentMakesTrail);
        in.Bool(mBoomWhenParentMakesTrailMulSize);
        in.Bool(mBoomWhenParentMakesTrailIncludeVelocity);
        // Versions 18 to 22 have one more integer after the trail flags. It has no member any more
        // and is only stepped over.
        if (v <= 22)
            in.SkipInt();
    }
    // These versions store one flag for following the parent. It sets both "on with on" and "off
    // with off", and the two opposite reactions are cleared, so a stored true gives true, true,
    // false, false.
    if (v >= 23 && v <= 67)
    {
        bool b = false;
        in.Bool(b);
        mSwitchEmittingONWhenParentSwitchedON = mSwitchEmittingOFFWhenParentSwitchedOFF = b;
        mSwitchEmittingONWhenParentSwitchedOFF = mSwitchEmittingOFFWhenParentSwitchedON = false;
    }
    else if (v >= 68)
    {
        mSwitchEmittingONWhenParentBooms = false;
        if (v >= 80)
            in.Bool(mSwitchEmittingONWhenParentBooms);
        in.Bool(mSwitchEmittingONWhenParentSwitchedON);
        in.Bool(mSwitchEmittingOFFWhenParentSwitchedOFF);
        in.Bool(mSwitchEmittingONWhenParentSwitchedOFF);
        in.Bool(mSwitchEmittingOFFWhenParentSwitchedON);
    }
    if (v >= 23)
    {
        in.Bool(mEmitByTimeWhenParentPSCopyPos);
        in.Bool(mEmitByTimeWhenParentPSCopyLine);
        in.Bool(mEmitByTimeWhenParentPSCopyStartSpeed);
        in.Bool(mEmitByTimeWhenParentPSCopyStartDirection);
    }
    // Read without a test, because LoadRecord calls this method only from version 9 on, and all of
    // those records have both flags.
    in.Bool(mEmitByTimeOnEveryParentParticle);
    in.Bool(mEmitByTimeOnEveryParentParticleIncludeVelocity);
}

bool PS::LoadRecord(File& file, bool propsOnly, bool createChildren, int32_t depth)
{
    uint8_t versionByte = 0;
    if (!file.LoadByte(versionByte))
        return false;
    // A zero byte stands for an empty record: the PS stays as it was, without a Reset, and the
    // read counts as successful. False is returned only when there is no version byte to read.
    if (versionByte == 0)
        return true;
    // Signed: 85 to 127 read as the newest layout, 128 to 255 as the oldest.
    const int32_t v = std::max(1, int32_t(int8_t(versionByte)));
    // The prefix is looked up once for the whole record, and only for versions up to 54.
    RecordReader in(file, v, propsOnly, v <= 54 ? GetLegacyPathPrefix() : std::string());
    // The readers must run in this order, since each one starts where the one before it left the
    // file.
    ReadIdentity(in);
    ReadLooks(in);
    ReadLinkAndStart(in);
    ReadImpact(in);
    ReadGlow(in);
    ReadTrail(in);
    ReadEmission(in);
    ReadBounceAndSleep(in);
    ReadMotionAndFades(in);
    ReadBlinking(in);
    ReadSounds(in);
    ReadScalingAndHeat(in);
    // Records older than 9 end here: they have no reactions to a parent, no scene id and no
    // children, and the children the PS already has stay.
    if (v >= 9)
    {
        ReadParentReactions(in);
        mSceneID = -1;
        if (v >= 77)
            in.Int(mSceneID);
        // A read that makes no children keeps the ones the PS has: a paste
        // of the properties alone must not cost the tree.
        if (createChildren)
            DeleteAllChildPSs();
        LoadChildRecords(file, propsOnly, createChildren, depth);
    }
    // Each PS is reset at the end of its own record, so children are reset before their parent.
    Reset();
    return true;
}

void PS::LoadChildRecords(File& file, bool propsOnly, bool createChildren, int32_t depth)
{
    int32_t count = 0;
    // A count that cannot be read, or is zero or negative, means there are no children.
    if (!file.LoadInt(count) || count <= 0)
        return;
    // Each child record is at least its version byte.
    if (!file.IsXmlMode() && count > file.GetSize() - file.GetPosition())
    {
        SLVLogger::Error("PS::Load() - the child count " + std::to_string(count) +
                         " is larger than the record can hold; the children are not read");
        return;
    }
    // The root is at depth 0 and its children at 1, so a PS at depth 32 is still read, but
    // children of its own are not. This keeps a damaged file from driving the recursion too deep.
    if (depth + 1 > MaxTreeDepth)
    {
        SLVLogger::Error("PS::Load() - child PSs nest deeper than " + std::to_string(MaxTreeDepth) +
                         " levels; the children are not read");
        return;
    }
    const PS* root = GetRoot();
    // When no children are to be made, their records must still be read to move past them. One
    // scratch PS takes them all in turn, is made only when first needed, and goes away when the
    // method returns.
    std::unique_ptr<PS> scratch;
    for (int32_t i = 0; i < count; ++i)
    {
        // The count was only checked against one byte per child, so the data can still run out
        // midway. The children read up to then stay.
        if (!file.IsXmlMode() && file.GetPosition() >= file.GetSize())
        {
            SLVLogger::Error("File - load value");
            return;
        }
        if (createChildren)
        {
            PS* child = AddChildPS();
            if (!child)
                return;
            // On failure the child has read nothing, so it is deleted again rather than left in
            // the tree with default values. Its siblings read before it are kept.
            if (!child->LoadRecord(file, propsOnly, true, depth + 1))
            {
                DeleteChildPS(child);
                return;
            }
            // This has to wait until the record is read, because the child's layer comes from it.
            // The scene and the off-scene flag are taken from the root, which speaks for the whole
            // tree.
            if (!root->mOffScene && root->mScene)
                AddPSToSceneLayersForPS(root->mScene, child);
        }
        else
        {
            if (!scratch)
                scratch = std::make_unique<PS>();
            if (!scratch->LoadRecord(file, propsOnly, false, depth + 1))
                return;
        }
    }
}

File& PS::GetCachedStream()
{
    if (!mCachedStream)
        mCachedStream = std::make_unique<File>();
    // An empty stream counts as not yet written. Once filled, it is returned as it is, so the
    // bytes show the PS as it was at that save and not later changes.
    if (mCachedStream->GetSize() == 0)
        Save(*mCachedStream);
    // Saving leaves the position at the end, and an earlier reader may have left it anywhere, so
    // it is put back to the start. The PS owns the stream and all callers share its one position;
    // finish one read before asking for the stream again.
    mCachedStream->Seek(0);
    return *mCachedStream;
}

}  // namespace SLV
