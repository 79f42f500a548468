#include "particles/PS.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "audio/Sound.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "particles/PSLinks.h"
#include "particles/PSList.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "render/gl/GLMesh.h"

namespace SLV {

namespace {

constexpr float Pi = 3.14159265358979f;

// Float and point columns keep the aligned storage the point kernels want.
template <typename T>
constexpr bool AlignedColumn = std::is_same_v<T, float> || std::is_same_v<T, VectorF>;

// Resizes a column to n elements (keeping a larger capacity); new elements are zeroed.
template <typename T>
void ResizeColumn(BasicArray<T>& column, int32_t n)
{
    const int32_t old = column.count;
    const int32_t capacity = std::max(column.capacity, n);
    if constexpr (AlignedColumn<T>)
        column.SetSizeAligned(n, capacity);
    else
        column.SetSize(n, capacity);
    if (n > old)
        std::memset(static_cast<void*>(column.data + old), 0, size_t(n - old) * sizeof(T));
}

template <typename T>
void EmptyColumn(BasicArray<T>& column)
{
    if constexpr (AlignedColumn<T>)
        column.SetSizeAligned(0, column.capacity);
    else
        column.SetSize(0, column.capacity);
}

template <typename T>
void FreeColumn(BasicArray<T>& column)
{
    if constexpr (AlignedColumn<T>)
        column.FreeAligned();
    else
        column.Free();
}

// E(x) of the angle tracker's eased tables.
float Ease(float x)
{
    if (x < 0.5f)
        return (1.0f - std::cos(Pi * x)) * 0.5f;
    return 1.0f - (1.0f - std::sin((2.0f * x - 1.0f) * Pi * 0.5f)) * 0.5f;
}

VectorF SinCos(float a)
{
    return {std::sin(a), std::cos(a)};
}

}  // namespace

template <typename T>
void PS::SizeColumn(BasicArray<T>& column, bool on)
{
    if (on)
        ResizeColumn(column, mSlots.count);
    else
        EmptyColumn(column);
}

PS::PS()
{
    mRandomGenerator.SetSeed(1);
    mSoundSets.growStep = 0;
    Reset();
}

PS::~PS()
{
    ReleaseOwnerSounds(mAttachedSounds, true);
    if (mScene && mReindexQueued)
    {
        UnqueuePSReindexForPS(mScene, this);
        mReindexQueued = false;
    }
    StopSoundLoop(mEmitLoopSound);
    StopSoundLoop(mBoomsLoopSound);
    DeleteAllChildPSs();
    if (gTextureMan)
    {
        gTextureMan->ReleaseTexture(mParticleTexture);
        gTextureMan->ReleaseTexture(mGlowTexture);
        gTextureMan->ReleaseTexture(mTrailTexture);
    }
    mParticleTexture = mGlowTexture = mTrailTexture = nullptr;
    FreeColumn(mPositions);
    FreeColumn(mSizes);
    FreeColumn(mVelocities);
    FreeColumn(mMOVelocities);
    FreeColumn(mLaserEnds);
    FreeColumn(mAngles);
    FreeColumn(mAngularSpeeds);
    FreeColumn(mGlowSizes);
    FreeColumn(mGlowAngles);
    FreeColumn(mGlowAngularSpeeds);
    FreeColumn(mSizingRates);
    FreeColumn(mLifeTimes);
    FreeColumn(mAirFrictionCoefs);
}

PS* PS::GetRoot()
{
    PS* ps = this;
    while (ps->mParentPS)
        ps = ps->mParentPS;
    return ps;
}

const PS* PS::GetRoot() const
{
    const PS* ps = this;
    while (ps->mParentPS)
        ps = ps->mParentPS;
    return ps;
}

float PS::Draw(float min, float max)
{
    return min != max ? mRandomGenerator.GetRandomF(min, max) : min;
}

// ---- Pool

void PS::DeleteAllParticles()
{
    for (int32_t i = 0; i < mSlots.count; ++i)
        mSlots.data[i] = {i + 1, i - 1};
    mFreeHead = 0;
    mLiveHead = mSleepingHead = -1;
    mLiveCount = mSleepingCount = 0;
    mBoundsValid = 0;
    for (int32_t i = 0; i < mChildPSs.count; ++i)
        mChildPSs.data[i]->DeleteAllParticles();
}

void PS::SizeColumns(int32_t n)
{
    ResizeColumn(mPositions, n);
    ResizeColumn(mSizes, n);
    ResizeColumn(mColors, n);
    ResizeColumn(mVelocities, n);
    auto grow = [n](auto& column) {
        if (column.count > 0)
            ResizeColumn(column, n);
    };
    grow(mMOVelocities);
    grow(mLaserEnds);
    grow(mFrameRects);
    grow(mAngles);
    grow(mAngularSpeeds);
    grow(mSleepCounters);
    grow(mPenetrations);
    grow(mGlowSizes);
    grow(mGlowColors);
    grow(mGlowAngles);
    grow(mGlowAngularSpeeds);
    grow(mTrails);
    grow(mTrailMarks);
    grow(mFrameAnimTimers);
    grow(mSizingRates);
    grow(mLifeTimes);
    grow(mFades);
    grow(mAirFrictionCoefs);
    grow(mAngleTrackerIndices);
    SizeColumn(mColorBlinkFrom, mDoColorBlink);
    SizeColumn(mColorBlinkTo, mDoColorBlink);
    SizeColumn(mColorBlinkTimers, mDoColorBlink);
    SizeColumn(mColorBlinkPhases, mDoColorBlink);
    SizeColumn(mAlphaBlinkFrom, mDoAlphaBlink);
    SizeColumn(mAlphaBlinkTo, mDoAlphaBlink);
    SizeColumn(mAlphaBlinkTimers, mDoAlphaBlink);
    SizeColumn(mAlphaBlinkPhases, mDoAlphaBlink);
}

bool PS::GrowParticleArray()
{
    if (mGrowStep < 16)
        mGrowStep = 16;
    const int32_t old = mSlots.count;
    const int32_t capacity = old + mGrowStep;
    if (old == 0)
    {
        mFreeHead = 0;
        mLiveHead = mSleepingHead = -1;
        mLiveCount = mSleepingCount = 0;
    }
    mSlots.SetSize(capacity, std::max(mSlots.capacity, capacity));
    for (int32_t i = old; i < capacity; ++i)
        mSlots.data[i] = {i + 1, i - 1};
    mSlots.data[old].mPrev = -1;
    if (mFreeHead >= 0 && mFreeHead < old)
    {
        int32_t found = -1;
        for (int32_t i = old - 1; i >= 0; --i)
            if (mSlots.data[i].mNext == old)
            {
                found = i;
                break;
            }
        if (found < 0)
            LogLine("PS::GrowParticleArray error 1");
        else
        {
            mSlots.data[found].mNext = capacity;
            mSlots.data[mFreeHead].mPrev = capacity - 1;
            mSlots.data[capacity - 1].mNext = mFreeHead;
            mFreeHead = old;
        }
    }
    SizeColumns(capacity);
    return true;
}

void PS::ClearCollidedLists()
{
    mCollidedMOs.count = 0;
    mCollidedAssemblies.count = 0;
    for (int32_t i = 0; i < mChildPSs.count; ++i)
        mChildPSs.data[i]->ClearCollidedLists();
}

void PS::Reset()
{
    mInitialCapacity = std::max(1, mInitialCapacity);
    mGrowStep = std::max(1, mGrowStep);
    mSlots.SetSize(mInitialCapacity, std::max(mSlots.capacity, mInitialCapacity));
    DeleteAllParticles();
    mReportCollidedMOs = false;
    mCollidedMOs.SetSize(0, std::max(32, mCollidedMOs.capacity));
    mCollidedMOs.growStep = 32;
    mCollidedAssemblies.SetSize(0, std::max(32, mCollidedAssemblies.capacity));
    mCollidedAssemblies.growStep = 32;
    ResizeColumn(mPositions, mSlots.count);
    ResizeColumn(mSizes, mSlots.count);
    ResizeColumn(mColors, mSlots.count);
    ResizeColumn(mVelocities, mSlots.count);

    mResettingGuard = true;
    SetExcludeMOVelocityForRotation(mExcludeMOVelocityForRotation);
    SetIsLaser(mIsLaser);
    SetMultiTexture(mMultiTexture[0], mMultiTexture[1]);
    SetGlowRenderFlags(mGlowRenderInScene, mGlowRenderInLightMap, mGlowRenderAboveAll);
    SetGlowRotationStyle(mGlowRotationStyle);
    SetAllowTrail(mAllowTrail);
    SetAllowTrailByDistance(mAllowTrailByDistance);
    SetAllowSleepingParticles(mAllowSleepingParticles);
    SetDoFrameAnim(mDoFrameAnim);
    SetLifeTime(mLifeTimeMin, mLifeTimeMax);
    SetSizingBy(mDoSizing, mSizingByMin, mSizingByMax);
    SetDoFadeAlpha(mDoFadeAlpha);
    SetDoAirFriction(mDoAirFriction, mAirFrictionCoefMin, mAirFrictionCoefMax);
    BuildDirectionTable(mDoAngleTracker);
    SetDoColorBlink(mDoColorBlink);
    SetDoAlphaBlink(mDoAlphaBlink);
    SetParticleRotationStyle(mParticleRotationStyle);
    SetPenetratingParticles(mPenetratingParticles);
    mResettingGuard = false;
    RebuildUpdateStages();
    if (!mParentPS)
        ApplySwitchEmittingONOnSpawn();
}

void PS::RebuildUpdateStages()
{
    if (mResettingGuard)
        return;
    mUpdateStages.SetSize(0, std::max(32, mUpdateStages.capacity));
    mUpdateStages.Add(StageMove);
    const std::pair<bool, int32_t> stages[] = {
        {mDoLifeTime, StageLifeTime},         {mDoFrameAnim, StageFrameAnim},
        {mDoSizing, StageSizing},             {mDoFadeAlpha, StageFade},
        {mDoVectorGravity, StageVectorGravity}, {mDoGravityToPoint, StageGravityToPoint},
        {mDoAirFriction, StageAirFriction},   {mDoAngleTracker, StageAngleTracker},
        {mDoUpdateStage9, StageNine},         {mDoColorBlink, StageColorBlink},
        {mDoAlphaBlink, StageAlphaBlink}};
    for (const auto& [on, stage] : stages)
        if (on)
            mUpdateStages.Add(stage);
    mUpdateStages.ShrinkToFit();
}

void PS::SetTimeStep(float dt)
{
    if (!std::isfinite(dt))
    {
        SLVLogger::Warning("PS::SetTimeStep - invalid number!");
        dt = 0.0f;
    }
    mTimeStep = dt;
    mTimeStepInv = dt != 0.0f ? 1.0f / dt : 0.0f;
    mTimeStepSqHalf = dt * dt * 0.5f;
    for (int32_t i = 0; i < mChildPSs.count; ++i)
        mChildPSs.data[i]->SetTimeStep(dt);
}

void PS::SetSceneGravity(const VectorF& gravity)
{
    mSceneGravity = gravity * mSceneGravityRatio;
    for (int32_t i = 0; i < mChildPSs.count; ++i)
        mChildPSs.data[i]->SetSceneGravity(gravity);
}

void PS::SetName(const std::string& name)
{
    mName = MakeCleanName(name);
}

std::u16string PS::GetNameW() const
{
    return StringToWString(mName);
}

void PS::LoadSoundSets()
{
    for (int32_t i = mSoundSets.count - 1; i >= 0; --i)
        mSoundSets.data[i]->LoadSounds();
    for (int32_t i = 0; i < mChildPSs.count; ++i)
        mChildPSs.data[i]->LoadSoundSets();
}

// ---- Feature setters

void PS::SetLifeTime(float min, float max)
{
    mLifeTimeMin = std::max(0.0f, min);
    mLifeTimeMax = std::max(0.0f, max);
    mDoLifeTime = mLifeTimeMin > 0.0f || mLifeTimeMax > 0.0f;
    SizeColumn(mLifeTimes, mDoLifeTime);
    RebuildUpdateStages();
}

void PS::SetSizingBy(bool on, float min, float max)
{
    mDoSizing = on;
    mSizingByMin = min;
    mSizingByMax = max;
    SizeColumn(mSizingRates, on && min != max);
    RebuildUpdateStages();
}

void PS::SetDoFadeAlpha(bool on)
{
    mDoFadeAlpha = on;
    float* bounds[] = {&mFadeAlphaFadeInMin, &mFadeAlphaFadeInMax, &mFadeAlphaStayInMin,
                       &mFadeAlphaStayInMax, &mFadeAlphaFadeOutMin, &mFadeAlphaFadeOutMax};
    for (float* b : bounds)
        *b = std::max(0.0f, *b);
    auto rate = [](float t) { return t > 0.0f ? 255.0f / t : 0.0f; };
    mFadeInRateMin = rate(mFadeAlphaFadeInMin);
    mFadeInRateMax = rate(mFadeAlphaFadeInMax);
    mFadeOutRateMin = rate(mFadeAlphaFadeOutMin);
    mFadeOutRateMax = rate(mFadeAlphaFadeOutMax);
    mFadeInEnabled = mFadeAlphaFadeInMin > 0.0f || mFadeAlphaFadeInMax > 0.0f;
    mFadeStayEnabled = mFadeAlphaStayInMin > 0.0f || mFadeAlphaStayInMax > 0.0f;
    mFadeOutEnabled = mFadeAlphaFadeOutMin > 0.0f || mFadeAlphaFadeOutMax > 0.0f;
    if (on && (mFadeInEnabled || mFadeOutEnabled))
    {
        ResizeColumn(mFades, mSlots.count);
        for (int32_t i = 0; i < mSlots.count; ++i)
        {
            ParticleFade& fade = mFades.data[i];
            fade.mAlpha = mColors.data[i].mAlpha;
            if (mFadeInEnabled)
                fade.mRate = Draw(mFadeInRateMin, mFadeInRateMax);
            else if (mFadeStayEnabled)
                fade.mRate = Draw(mFadeAlphaStayInMin, mFadeAlphaStayInMax);
            else
                fade.mRate = Draw(mFadeOutRateMin, mFadeOutRateMax);
            fade.mFadingIn = mFadeInEnabled;
            fade.mStaying = mFadeStayEnabled && !mFadeInEnabled;
        }
    }
    else
        EmptyColumn(mFades);
    RebuildUpdateStages();
}

void PS::BuildDirectionTable(bool on)
{
    mDoAngleTracker = on;
    if (!on)
    {
        EmptyColumn(mAngleTrackerIndices);
        mDirectionTable.SetSize(0, mDirectionTable.capacity);
        RebuildUpdateStages();
        return;
    }
    ResizeColumn(mAngleTrackerIndices, mSlots.count);
    std::memset(mAngleTrackerIndices.data, 0, size_t(mAngleTrackerIndices.count) * sizeof(int32_t));
    const float p = mAngleTrackerPower;
    BasicArray<VectorF>& table = mDirectionTable;
    table.SetSize(0, std::max(table.capacity, 1024));
    constexpr int32_t Size = 1024;
    auto runs = [&](int32_t threshold, int32_t index, int32_t base, auto entry) {
        while (table.count < Size)
        {
            int32_t n = Size - table.count;
            if (n > threshold)
                n = 2 * mRandomGenerator.GetRandomIndex(index) + base;
            for (int32_t j = 0; j < n; ++j)
                table.Add(SinCos(entry(j, n)));
        }
    };
    switch (mAngleTrackerType)
    {
    case 0:
        for (int32_t i = 0; i < 16; ++i)
            table.Add(SinCos(i < 8 ? 0.3f * p : -0.3f * p));
        break;
    case 1:
        runs(222, 55, 88, [p](int32_t j, int32_t n) { return j < n / 2 ? 0.055f * p : -0.055f * p; });
        break;
    case 2:
        runs(55, 19, 18, [p](int32_t j, int32_t n) { return j < n / 2 ? 0.055f * p : -0.055f * p; });
        break;
    case 3:
        for (int32_t i = 0; i < Size; ++i)
        {
            float x = float(i) / Size;
            if (i > 512)
                x = 0.5f - float(i) / Size;
            table.Add(SinCos((Ease(x) + 1.0f) * 0.01f * p));
        }
        break;
    case 4:
        runs(222, 55, 88, [p](int32_t j, int32_t n) {
            float d = float(j) / n;
            if (j > n / 2)
                d = 0.5f - float(j) / n;
            return Ease(d) * 0.03f * p;
        });
        break;
    case 5:
    {
        float sign = -1.0f;
        for (int32_t c = 0; c < Size; ++c)
        {
            if (c & 4)
                table.Add(VectorF(0.0f, 1.0f));
            else
            {
                table.Add(SinCos(sign * p));
                sign = -sign;
            }
        }
        break;
    }
    case 6:
    default:
    {
        int32_t k = 0;
        while (table.count < Size)
        {
            int32_t n = Size - table.count;
            if (n > 55)
                n = 2 * mRandomGenerator.GetRandomIndex(17) + 20;
            ++k;
            if (k >= 2 && mRandomGenerator.GetRandomBool())
            {
                const float r = mRandomGenerator.GetRandom();
                const bool s = mRandomGenerator.GetRandomBool();
                float a = (r + 0.5f) / float(n) * p;
                if (s)
                    a = -a;
                for (int32_t j = 0; j < n; ++j)
                    table.Add(SinCos(a));
                k = 0;
            }
            else
            {
                const float r = mRandomGenerator.GetRandom();
                const float a = (0.025f * r + 0.05f) * p;
                for (int32_t j = 0; j < n; ++j)
                    table.Add(SinCos(j < n / 2 ? a : -a));
            }
        }
        break;
    }
    }
    RebuildUpdateStages();
}

void PS::SetDoColorBlink(bool on)
{
    mDoColorBlink = on;
    SizeColumn(mColorBlinkFrom, on);
    SizeColumn(mColorBlinkTo, on);
    SizeColumn(mColorBlinkTimers, on);
    SizeColumn(mColorBlinkPhases, on);
    if (on)
    {
        auto init = [this](int32_t head) {
            for (int32_t s = head; s >= 0; s = mSlots.data[s].mNext)
            {
                mColorBlinkFrom.data[s] = mColorBlinkTo.data[s] = mColorBlinkColor1;
                mColorBlinkPhases.data[s] = 1;
                Timer& t = mColorBlinkTimers.data[s];
                t = Timer{};
                t.mTimeLimit = Draw(mColorBlinkIntervalMin, mColorBlinkIntervalMax);
                t.mHasLimit = t.mTimeLimit > 0.0f;
            }
        };
        init(mLiveHead);
        if (mAllowSleepingParticles)
            init(mSleepingHead);
    }
    RebuildUpdateStages();
}

void PS::SetColorBlink(bool on, float interval, bool color1Random, bool color2Random, const ColorRGB& color1,
                       const ColorRGB& color2)
{
    mColorBlinkIntervalMin = mColorBlinkIntervalMax = interval;
    mColorBlinkColor1Random = color1Random;
    mColorBlinkColor2Random = color2Random;
    mColorBlinkColor1 = color1;
    mColorBlinkColor2 = color2;
    SetDoColorBlink(on);
}

void PS::SetDoAlphaBlink(bool on)
{
    mDoAlphaBlink = on;
    SizeColumn(mAlphaBlinkFrom, on);
    SizeColumn(mAlphaBlinkTo, on);
    SizeColumn(mAlphaBlinkTimers, on);
    SizeColumn(mAlphaBlinkPhases, on);
    if (on)
    {
        auto init = [this](int32_t head) {
            for (int32_t s = head; s >= 0; s = mSlots.data[s].mNext)
            {
                mAlphaBlinkFrom.data[s] = mAlphaBlinkTo.data[s] = mAlphaBlinkAlpha1;
                mAlphaBlinkPhases.data[s] = 1;
                Timer& t = mAlphaBlinkTimers.data[s];
                t = Timer{};
                t.mTimeLimit = Draw(mAlphaBlinkIntervalMin, mAlphaBlinkIntervalMax);
                t.mHasLimit = t.mTimeLimit > 0.0f;
            }
        };
        init(mLiveHead);
        if (mAllowSleepingParticles)
            init(mSleepingHead);
    }
    RebuildUpdateStages();
}

void PS::SetParticleRotationStyle(int32_t style)
{
    mParticleRotationStyle = style;
    if (style < 0 || style > 6)
        return;
    SizeColumn(mAngles, style == 1);
    SizeColumn(mAngularSpeeds, style == 1);
}

void PS::SetPenetratingParticles(bool on)
{
    mPenetratingParticles = on;
    SizeColumn(mPenetrations, on);
    if (!on)
        mAllowEntryWoundOnly = true;
    for (int32_t i = 0; i < mPenetrations.count; ++i)
    {
        mPenetrations.data[i] = ParticlePenetration{};
        mPenetrations.data[i].mMOID = -1;
    }
}

void PS::SetFrameAnimDelay(float seconds)
{
    mFrameAnimDelay = seconds;
    if (mFrameAnimTimers.count == 0 || mFrameAnimLoopType != 0)
        return;
    float f = Draw(mFrameAnimFPSMin, mFrameAnimFPSMax);
    if (f <= 0.0f)
        f = 1.0f;
    const float limit = float(mMultiTexture[0] * mMultiTexture[1]) / f + seconds;
    for (int32_t head : {mLiveHead, mSleepingHead})
        for (int32_t s = head; s >= 0; s = mSlots.data[s].mNext)
            mFrameAnimTimers.data[s].mTimeLimit = limit;
}

void PS::SetIsLaser(bool on)
{
    mIsLaser = on;
    SizeColumn(mLaserEnds, on && mSlots.count > 0);
}

void PS::SetMultiTexture(int32_t columns, int32_t rows)
{
    mMultiTexture[0] = std::max(1, columns);
    mMultiTexture[1] = std::max(1, rows);
    if (mMultiTexture[0] == 1 && mMultiTexture[1] == 1)
        EmptyColumn(mFrameRects);
    else
    {
        ResizeColumn(mFrameRects, mSlots.count);
        std::memset(static_cast<void*>(mFrameRects.data), 0, size_t(mFrameRects.count) * sizeof(FrameRect));
        if (!mResettingGuard)
            GetRoot()->DeleteAllParticles();
    }
}

void PS::SetGlowRenderFlags(bool inScene, bool inLightMap, bool aboveAll)
{
    mGlowRenderInScene = inScene;
    mGlowRenderInLightMap = inLightMap;
    mGlowRenderAboveAll = aboveAll;
    SizeColumn(mGlowSizes, AnyGlowRender());
    SizeColumn(mGlowColors, AnyGlowRender());
}

void PS::SetGlowRotationStyle(int32_t style)
{
    mGlowRotationStyle = style;
    if (style == 0 || style == 2 || style == 3)
    {
        EmptyColumn(mGlowAngles);
        EmptyColumn(mGlowAngularSpeeds);
    }
    else if (style == 1)
    {
        ResizeColumn(mGlowAngles, mSlots.count);
        ResizeColumn(mGlowAngularSpeeds, mSlots.count);
    }
}

void PS::SetAllowTrail(bool on)
{
    mAllowTrail = on;
    if (!on)
    {
        mTrails.Free();
        return;
    }
    mTrailLength = std::max(0.0f, mTrailLength);
    ResizeColumn(mTrails, mSlots.count);
    for (int32_t i = 0; i < mTrails.count; ++i)
    {
        TrailRing& ring = mTrails.data[i];
        ring.mLength = 0.0f;
        ring.mPointCount = ring.mWriteIndex = ring.mValidPoints = ring.mDyingCountdown = 0;
    }
}

void PS::SetTrailByDistance(float min, float max)
{
    auto clamp = [](float v) {
        if (!std::isfinite(v))
        {
            SLVLogger::Warning("PS::SetTrailByDistance - invalid number!");
            v = 0.0f;
        }
        return std::clamp(v, 0.01f, 1e9f);
    };
    mTrailByDistanceMin = clamp(min);
    mTrailByDistanceMax = clamp(max);
}

void PS::SetAllowTrailByDistance(bool on)
{
    mAllowTrailByDistance = on;
    if (!on)
    {
        EmptyColumn(mTrailMarks);
        return;
    }
    SetTrailByDistance(mTrailByDistanceMin, mTrailByDistanceMax);
    ResizeColumn(mTrailMarks, mSlots.count);
    for (int32_t i = 0; i < mTrailMarks.count; ++i)
        mTrailMarks.data[i] = {mPositions.data[i], Draw(mTrailByDistanceMin, mTrailByDistanceMax)};
}

void PS::SetExcludeMOVelocityForRotation(bool on)
{
    mExcludeMOVelocityForRotation = on;
    SizeColumn(mMOVelocities, on);
}

void PS::SetAllowSleepingParticles(bool on)
{
    mAllowSleepingParticles = on;
    SizeColumn(mSleepCounters, on);
}

void PS::SetDoFrameAnim(bool on)
{
    mDoFrameAnim = on;
    SizeColumn(mFrameAnimTimers, on);
    RebuildUpdateStages();
}

void PS::SetDoAirFriction(bool on, float min, float max)
{
    mDoAirFriction = on;
    mAirFrictionCoefMin = min;
    mAirFrictionCoefMax = max;
    SizeColumn(mAirFrictionCoefs, on && min != max);
    RebuildUpdateStages();
}

void PS::SetEmittingInterval(float min, float max)
{
    mEmittingIntervalMin = std::max(0.001f, std::isfinite(min) ? min : 0.0f);
    mEmittingIntervalMax = std::max(0.001f, std::isfinite(max) ? max : 0.0f);
}

void PS::SetDoVectorGravity(bool on)
{
    mDoVectorGravity = on;
    RebuildUpdateStages();
}

void PS::SetDoGravityToPoint(bool on)
{
    mDoGravityToPoint = on;
    RebuildUpdateStages();
}

void PS::SetScalingRatio(float ratio)
{
    if (!(ratio > 0.0f))
        return;
    mScalingRatio = ratio;
    const float weights[ScaleCount] = {mScalingRatioSize,       mScalingRatioStartSpeed, mScalingRatioEmitByTime,
                                       mScalingRatioBoomCount,  mScalingRatioSizing,     mScalingRatioFadeAlpha,
                                       mScalingRatioAirFriction, mScalingRatioWeight,     mScalingRatioRecoil,
                                       mScalingRatioStretch};
    for (int32_t i = 0; i < ScaleCount; ++i)
    {
        const float w = weights[i];
        float f = 1.0f;
        if (w >= 1.0f)
            f = w * ratio;
        else if (w >= 0.0f)
            f = (ratio - 1.0f) * w + 1.0f;
        else
            f = 1.0f / (1.0f - w * ratio);
        mScaling[i] = f;
        mScalingUsed[i] = f != 1.0f;
    }
}

void PS::SetStartSpeed(float speed)
{
    mStartSpeed = std::isfinite(speed) ? speed : 0.0f;
    mStartMoveVectorValid = false;
}

void PS::SetStartDirection(float direction)
{
    mStartDirection = std::isfinite(direction) ? direction : 0.0f;
    mStartMoveVectorValid = false;
}

void PS::SetStartSpeedMul(float min, float max)
{
    mStartSpeedMulMin = min;
    mStartSpeedMulMax = max;
    mStartSpeedMulRange = min != 1.0f || max != 1.0f;
}

bool PS::SetTexture(const std::string& name)
{
    mTextureName = name;
    if (!gTextureMan)
        return false;
    mParticleTexture = gTextureMan->AcquireTextureUtf8(name, mParticleTexture);
    mParticleMesh.SetTexture(mParticleTexture);
    return mParticleTexture != nullptr;
}

// ---- Tree

namespace {

PS* FindInTree(PS* ps, int& index)
{
    if (index == 0)
        return ps;
    --index;
    for (int i = 0; i < ps->mChildPSs.count; ++i)
        if (PS* found = FindInTree(ps->mChildPSs.data[i], index))
            return found;
    return nullptr;
}

}  // namespace

PS* PS::GetPSInTree(PS* root, int index)
{
    if (!root || index < 0)
        return nullptr;
    return FindInTree(root, index);
}

void PS::CountDescendants(int32_t& counter) const
{
    for (int32_t i = 0; i < mChildPSs.count; ++i)
    {
        ++counter;
        mChildPSs.data[i]->CountDescendants(counter);
    }
}

PS* PS::AddChildPS()
{
    PS* child = mChildPSs.AddNew();
    if (!child)
        return nullptr;
    const int32_t selected = mSelectedChildPS - 1;
    if (selected >= 0 && selected < mChildPSs.count - 1)
        child->mName = IncrementNameNumber(mChildPSs.data[selected]->mName);
    else
        child->mName = "child PS 1";
    child->mScene = mScene;
    child->mPSList = mPSList;
    if (mPSList)
        mPSList->AddToTable(child);
    child->mParentPS = this;
    child->mOffScene = mOffScene;
    mRandomGenerator.GetRandom();  // one Park-Miller step
    child->mRandomGenerator.SetSeed(mRandomGenerator.GetState() / 2);
    child->SetTimeStep(mTimeStep);
    child->mSceneGravityRatio = mSceneGravityRatio;
    child->mSceneGravityScaled = mSceneGravityScaled;
    child->SetSceneGravity(mSceneGravityRatio != 0.0f ? mSceneGravity / mSceneGravityRatio : mSceneGravity);
    child->mLayer = mLayer;
    return child;
}

void PS::DeleteAllChildPSs()
{
    for (int32_t i = mChildPSs.count - 1; i >= 0; --i)
    {
        PS* child = mChildPSs.data[i];
        if (child->mPSList && child->mID >= 0 && child->mID < child->mPSList->mPSTable.count &&
            child->mPSList->mPSTable.data[child->mID] == child)
            child->mPSList->mPSTable.data[child->mID] = nullptr;
        mChildPSs.Delete(i);
    }
}

// ---- Stream

namespace {

// The record's version byte; the record itself is completed with the stream.
constexpr int8_t StreamVersion = 84;

}  // namespace

void PS::Save(File& file)
{
    CleanName(mName);
    file.SaveChar(StreamVersion);
    file.SaveInt(mLayer);
    file.SaveName(mName);
    file.SaveInt(mSceneID);
    file.SaveInt(mChildPSs.count);
    for (int32_t i = 0; i < mChildPSs.count; ++i)
        mChildPSs.data[i]->Save(file);
}

void PS::Load(File& file, bool propsOnly, bool createChildren)
{
    uint8_t version = 0;
    if (!file.LoadByte(version) || version == 0)
        return;
    int32_t layer = 0;
    std::string name;
    file.LoadInt(layer);
    file.LoadName(name);
    if (!propsOnly)
    {
        mLayer = layer;
        SetName(name);
    }
    file.LoadInt(mSceneID);
    int32_t children = 0;
    if (!file.LoadInt(children) || children < 0)
        children = 0;
    for (int32_t i = 0; i < children; ++i)
    {
        if (createChildren)
        {
            PS* child = AddChildPS();
            if (!child)
                break;
            child->Load(file, propsOnly, true);
        }
        else
        {
            PS dropped;
            dropped.Load(file, true, false);
        }
    }
    mIncludeInScene = false;
    Reset();
}

// ---- Drawing

int32_t PS::GetDrawnCount() const
{
    return std::max(0, mLiveCount + mSleepingCount);
}

void PS::ComputeBounds(PS* ps)
{
    if (!ps)
        return;
    RectF bounds;
    bool first = true;
    for (int32_t head : {ps->mLiveHead, ps->mSleepingHead})
        for (int32_t s = head; s >= 0; s = ps->mSlots.data[s].mNext)
        {
            const float h = ps->mSizes.data[s] * 0.5f * std::max(1.0f, ps->mGlowScale);
            const VectorF p = ps->mPositions.data[s];
            if (first)
                bounds = RectF(p - VectorF(h, h), p + VectorF(h, h));
            first = false;
            bounds.mP1.mX = std::min(bounds.mP1.mX, p.mX - h);
            bounds.mP1.mY = std::min(bounds.mP1.mY, p.mY - h);
            bounds.mP2.mX = std::max(bounds.mP2.mX, p.mX + h);
            bounds.mP2.mY = std::max(bounds.mP2.mY, p.mY + h);
        }
    ps->mBounds = bounds;
    ps->mBoundsValid = 1;
}

int32_t PS::WriteQuads(const Texture* texture, bool glow, VectorF* positions, ColorRGBA* colors, VectorF* uvs,
                       const float* sinCos, float alpha) const
{
    const float s = sinCos ? sinCos[0] : 0.0f;
    const float c = sinCos ? sinCos[1] : 1.0f;
    const float sizeScale = glow ? mGlowScale : 1.0f;
    const VectorF corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    int32_t i = 0;
    for (int32_t head : {mLiveHead, mSleepingHead})
        for (int32_t slot = head; slot >= 0; slot = mSlots.data[slot].mNext, ++i)
        {
            const float h = mSizes.data[slot] * 0.5f * sizeScale;
            ColorRGBA color = mColors.data[slot];
            color.mAlpha = uint8_t(std::clamp(float(color.mAlpha) * alpha, 0.0f, 255.0f));
            for (int k = 0; k < 4; ++k)
            {
                // Turned with the view, so particles face the screen.
                const VectorF d = corners[k] * h;
                positions[4 * i + k] = mPositions.data[slot] + VectorF(d.mX * c - d.mY * s, d.mX * s + d.mY * c);
                colors[4 * i + k] = color;
                uvs[4 * i + k] = texture->mUVCorners[k];
            }
        }
    return i;
}

bool PS::BuildParticleQuads(PS* ps, VectorF* positions, ColorRGBA* colors, VectorF* uvs, int32_t, int32_t, int32_t,
                            int32_t& quads, const float* sinCos, float alpha)
{
    quads = 0;
    if (!ps || !ps->mParticleTexture || !positions || !colors || !uvs)
        return false;
    quads = ps->WriteQuads(ps->mParticleTexture, false, positions, colors, uvs, sinCos, alpha);
    return quads > 0;
}

bool PS::BuildGlowQuads(PS* ps, VectorF* positions, ColorRGBA* colors, VectorF* uvs, int32_t, int32_t, int32_t,
                        int32_t& quads, const float* sinCos, float alpha)
{
    quads = 0;
    if (!ps || !ps->mGlowTexture || !positions || !colors || !uvs)
        return false;
    quads = ps->WriteQuads(ps->mGlowTexture, true, positions, colors, uvs, sinCos, alpha);
    return quads > 0;
}

bool PS::FillIndexed(const Texture* texture, bool glow, GLMeshState& state, float alpha) const
{
    const int32_t n = GetDrawnCount();
    if (!texture || n <= 0)
        return false;
    state.mIs3D = 0;
    state.mPositions3D.count = 0;
    if (!state.mPositions2D.SetSizeAligned(4 * n, std::max(state.mPositions2D.capacity, 4 * n)) ||
        !state.mUVs.SetSizeAligned(4 * n, std::max(state.mUVs.capacity, 4 * n)) ||
        !state.mColors.SetSize(4 * n, std::max(state.mColors.capacity, 4 * n)) ||
        !state.mTriangles.SetSize(0, std::max(state.mTriangles.capacity, 2 * n)))
        return false;
    WriteQuads(texture, glow, state.mPositions2D.data, state.mColors.data, state.mUVs.data, nullptr, alpha);
    for (int32_t q = 0; q < n; ++q)
    {
        const int32_t v = 4 * q;
        state.mTriangles.Add({v, v + 1, v + 2});
        state.mTriangles.Add({v + 2, v + 3, v});
    }
    state.mQuadPatternCount = -1;
    return true;
}

bool PS::BuildTrailMesh(PS*, GLMeshState&, BasicArray<ColorRGBA>&, BasicArray<VectorF>&, BasicArray<MeshTriangle>&,
                        float)
{
    // Trail drawing comes with the vertex builders; nothing is drawn yet.
    return false;
}

bool PS::BuildParticleMeshIndexed(PS* ps, GLMeshState& state, BasicArray<ColorRGBA>&, BasicArray<VectorF>&,
                                  BasicArray<MeshTriangle>&, float alpha)
{
    return ps && ps->FillIndexed(ps->mParticleTexture, false, state, alpha);
}

bool PS::BuildGlowMeshIndexed(PS* ps, GLMeshState& state, BasicArray<ColorRGBA>&, BasicArray<VectorF>&,
                              BasicArray<MeshTriangle>&, float alpha)
{
    return ps && ps->FillIndexed(ps->mGlowTexture, true, state, alpha);
}

int32_t PS::AddParticle(const VectorF& position, float size, const ColorRGBA& color)
{
    const int32_t s = TakeFreeSlot();
    if (s < 0)
        return -1;
    mPositions.data[s] = position;
    mSizes.data[s] = size;
    mColors.data[s] = color;
    mVelocities.data[s] = VectorF();
    if (mSleepCounters.count > 0)
        mSleepCounters.data[s] = 21;
    mBoundsValid = 0;
    return s;
}

}  // namespace SLV
