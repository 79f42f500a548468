/*
 * Manages the storage and settings of a particle system: a pool of slots threaded into lists, one
 * array (column) per particle property, and a tree of child systems. A feature setter stores its
 * values, sizes or empties the columns it needs and, where the feature has an update stage,
 * rebuilds the stage list. Columns follow mSlots.count, so the pool has to be resized before them,
 * both when it grows and in Reset, which sends the current settings through the setters again.
 * Random values come from the system's own generator, so the order of draws affects the result for
 * a given seed.
 */
#include "particles/PS.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "audio/Sound.h"
#include "foundation/File.h"
#include "foundation/Pi.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "particles/PSLinks.h"
#include "particles/PSList.h"
#include "render/Texture.h"
#include "render/TextureMan.h"
#include "render/gl/GLMesh.h"

namespace SLV {

namespace {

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
    // Only the added tail is cleared. An emptied column has count 0, so switching a feature off
    // and on again zeroes its whole column, while a resize to the same count keeps the values.
    if (n > old)
        std::memset(static_cast<void*>(column.data + old), 0, size_t(n - old) * sizeof(T));
}

// Drops the elements but keeps the capacity, so a feature that comes back can reuse the storage.
// SizeColumns reads the resulting count of 0 as "feature off".
template <typename T>
void EmptyColumn(BasicArray<T>& column)
{
    if constexpr (AlignedColumn<T>)
        column.SetSizeAligned(0, column.capacity);
    else
        column.SetSize(0, column.capacity);
}

// Has to take the same aligned or plain path as ResizeColumn did for the type, because storage
// must be released by the counterpart of the call that allocated it.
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
    // The two halves meet at 0.5: E(0) = 0, E(0.5) = 0.5, E(1) = 1. Cosine is even, so a negative
    // x gives the value of -x; BuildDirectionTable passes values down to just above -0.5.
    if (x < 0.5f)
        return (1.0f - std::cos(Pi * x)) * 0.5f;
    return 1.0f - (1.0f - std::sin((2.0f * x - 1.0f) * Pi * 0.5f)) * 0.5f;
}

VectorF SinCos(float a)
{
    return {std::sin(a), std::cos(a)};
}

}  // namespace

// Takes the length from the pool, so mSlots must already have its new count when this runs.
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
    // The seed comes before Reset because the setters that Reset calls can draw random numbers.
    mRandomGenerator.SetSeed(1);
    mSoundSets.growStep = 0;
    Reset();
}

PS::~PS()
{
    if (mPSList)
        mPSList->Forget(this);
    ReleaseSounds();
    if (mScene && mReindexQueued)
    {
        UnqueuePSReindexForPS(mScene, this);
        mReindexQueued = false;
    }
    DeleteAllChildPSs();
    // Without a texture manager the pointers are only dropped.
    if (gTextureMan)
    {
        gTextureMan->ReleaseTexture(mParticleTexture);
        gTextureMan->ReleaseTexture(mGlowTexture);
        gTextureMan->ReleaseTexture(mTrailTexture);
    }
    mParticleTexture = mGlowTexture = mTrailTexture = nullptr;
    // The float and VectorF columns are freed by hand because they hold aligned storage; a new
    // column of either type has to join this list. mDirectionTable is a VectorF array too, but it
    // is sized with the plain SetSize.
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
    // Equal bounds return at once and take no number from the generator, so turning a fixed value
    // into a range shifts every later draw.
    return min != max ? mRandomGenerator.GetRandomF(min, max) : min;
}

// ---- Pool

void PS::DeleteAllParticles()
{
    // Chains all slots into the free list. Its end is marked by an mNext equal to the slot count,
    // not by -1: with 64 slots, slot 63 links to 64. GrowParticleArray searches for that value.
    for (int32_t i = 0; i < mSlots.count; ++i)
        mSlots.data[i] = {i + 1, i - 1};
    mFreeHead = 0;
    mLiveHead = mSleepingHead = -1;
    mLiveCount = mSleepingCount = 0;
    mLiveOrderKept = false;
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
    // A count above 0 stands for a feature that is on, so an empty column stays empty when the
    // pool grows. This also covers rate columns left empty because their min and max are equal.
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
    // The blink columns go by their flags, and SizeColumn reads mSlots.count, which
    // GrowParticleArray has already raised to n.
    SizeColumn(mColorBlinkFrom, mDoColorBlink);
    SizeColumn(mColorBlinkTo, mDoColorBlink);
    SizeColumn(mColorBlinkTimers, mDoColorBlink);
    SizeColumn(mColorBlinkPhases, mDoColorBlink);
    SizeColumn(mAlphaBlinkFrom, mDoAlphaBlink);
    SizeColumn(mAlphaBlinkTo, mDoAlphaBlink);
    SizeColumn(mAlphaBlinkTimers, mDoAlphaBlink);
    SizeColumn(mAlphaBlinkPhases, mDoAlphaBlink);
}

// Appends at least 16 slots, so the indices of existing particles stay valid, and puts the new
// slots at the front of the free list. Growing 64 slots by 128 adds slots 64 to 191: the free
// tail, which linked to 64, now links to 192, slot 191 links to the old free head, and mFreeHead
// becomes 64.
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
        mLiveOrderKept = false;
    }
    mSlots.SetSize(capacity, std::max(mSlots.capacity, capacity));
    for (int32_t i = old; i < capacity; ++i)
        mSlots.data[i] = {i + 1, i - 1};
    mSlots.data[old].mPrev = -1;
    // When mFreeHead equals the old count, the free list was empty and its head already names the
    // first new slot, so no splice is needed. A pool that starts from zero slots takes the same
    // way.
    if (mFreeHead >= 0 && mFreeHead < old)
    {
        int32_t found = -1;
        // The live and sleeping lists end at a negative index, and no slot had the index old, so
        // only the tail of the free list can match.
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

// Returns the pool to mInitialCapacity slots without particles and applies the current settings
// again; the settings are not set back to defaults. The particles of all descendants go too,
// through DeleteAllParticles, but the children's own pools and columns are not resized.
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
    // These columns must have their size before the setters run: SetDoFadeAlpha reads mColors and
    // SetAllowTrailByDistance reads mPositions for every slot.
    ResizeColumn(mPositions, mSlots.count);
    ResizeColumn(mSizes, mSlots.count);
    ResizeColumn(mColors, mSlots.count);
    ResizeColumn(mVelocities, mSlots.count);

    // While the guard is up, RebuildUpdateStages returns at once and SetMultiTexture does not
    // clear the whole tree from the root. The stage list is therefore built once, after the guard
    // is lowered.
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
    // The order of this table, not the numeric value of the stages, sets the order of the list.
    // With life time and sizing on, the list becomes 0, 5, 2.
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
    // A zero step, which also replaces NaN and infinity, gets an inverse of 0 instead of a
    // division by zero. A step of 0.02 gives an inverse of 50 and a half square of 0.0002.
    mTimeStepInv = dt != 0.0f ? 1.0f / dt : 0.0f;
    mTimeStepSqHalf = dt * dt * 0.5f;
    for (int32_t i = 0; i < mChildPSs.count; ++i)
        mChildPSs.data[i]->SetTimeStep(dt);
}

void PS::SetSceneGravity(const VectorF& gravity)
{
    // The stored vector already contains this system's ratio. Children receive the unscaled
    // argument, so each applies its own ratio exactly once.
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
    // One positive bound is enough: (0, 3) switches the feature on, (0, 0) or two negative bounds
    // switch it off.
    mDoLifeTime = mLifeTimeMin > 0.0f || mLifeTimeMax > 0.0f;
    SizeColumn(mLifeTimes, mDoLifeTime);
    RebuildUpdateStages();
}

void PS::SetSizingBy(bool on, float min, float max)
{
    mDoSizing = on;
    mSizingByMin = min;
    mSizingByMax = max;
    // With equal bounds every draw would give the same value, so no column is kept although the
    // stage stays on. Code that reads mSizingRates has to test its count first.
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
    // Turns a duration into alpha per second, with 0 for no duration. Times of 0.5 and 2 seconds
    // give 510 and 127.5, so the "min" rate belongs to the shorter time and is the larger number.
    auto rate = [](float t) { return t > 0.0f ? 255.0f / t : 0.0f; };
    mFadeInRateMin = rate(mFadeAlphaFadeInMin);
    mFadeInRateMax = rate(mFadeAlphaFadeInMax);
    mFadeOutRateMin = rate(mFadeAlphaFadeOutMin);
    mFadeOutRateMax = rate(mFadeAlphaFadeOutMax);
    mFadeInEnabled = mFadeAlphaFadeInMin > 0.0f || mFadeAlphaFadeInMax > 0.0f;
    mFadeStayEnabled = mFadeAlphaStayInMin > 0.0f || mFadeAlphaStayInMax > 0.0f;
    mFadeOutEnabled = mFadeAlphaFadeOutMin > 0.0f || mFadeAlphaFadeOutMax > 0.0f;
    // A stay time alone does not create the column; a fade in or a fade out must be enabled as
    // well. Every slot is initialised, free ones included, so with unequal bounds this takes one
    // random number per slot.
    if (on && (mFadeInEnabled || mFadeOutEnabled))
    {
        ResizeColumn(mFades, mSlots.count);
        for (int32_t i = 0; i < mSlots.count; ++i)
        {
            ParticleFade& fade = mFades.data[i];
            fade.mAlpha = mColors.data[i].mAlpha;
            // Picks the first enabled phase in the order fade in, stay, fade out. For the stay
            // phase mRate holds seconds, for the two others alpha per second.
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

// Fills mDirectionTable with small turns, each stored as (sin, cos), in a pattern chosen by
// mAngleTrackerType and scaled by mAngleTrackerPower. Type 0 gives 16 entries, all other types
// 1024, so a reader must use the table's count. Types 1, 2, 4 and 6 draw random run lengths, so a
// rebuild changes the table and moves the generator on.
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
    // ResizeColumn clears only added elements; this also sends the particles that already had an
    // index back to entry 0.
    std::memset(mAngleTrackerIndices.data, 0, size_t(mAngleTrackerIndices.count) * sizeof(int32_t));
    const float p = mAngleTrackerPower;
    BasicArray<VectorF>& table = mDirectionTable;
    table.SetSize(0, std::max(table.capacity, 1024));
    constexpr int32_t Size = 1024;
    // Adds runs of n entries until the table holds exactly Size. While more than threshold entries
    // remain, the length is random and even; the last run takes the rest. For type 1, an index of
    // at most 55 gives at most 2 * 55 + 88 = 198 entries, below the threshold of 222, so a run
    // cannot overshoot.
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
        // Run lengths are even, the last one too because 1024 is even, so the two halves of a run
        // cancel and its net turn is zero.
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
            // Ease stays between 0 and 0.5 for these x, so the angles lie between 0.01 and 0.015
            // times p and all have the sign of p.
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
            // Each group of eight holds four turns of -p, +p, -p, +p and then four entries of (0,
            // 1), which is a turn by zero.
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
            // Counts the runs since the last one-way run. The first run, and the run after each
            // one-way run, is always two-way; from the second on, a random bool decides. The bool
            // is not drawn while k is 1.
            ++k;
            if (k >= 2 && mRandomGenerator.GetRandomBool())
            {
                const float r = mRandomGenerator.GetRandom();
                const bool s = mRandomGenerator.GetRandomBool();
                // Dividing by n makes the whole run turn by (r + 0.5) * p, however long it is.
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
        // Walks one list by its links and gives its particles a fresh blink state, so a feature
        // switched on late also works for particles that already exist. Free slots are not
        // initialised here. Both ends start at colour 1, and a limit of 0 leaves the timer without
        // one.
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
    // The values are stored before SetDoColorBlink because it reads the interval and colour 1 for
    // the existing particles. Equal interval bounds mean that no random number is drawn for them.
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
        // Follows the colour blink: live particles first, then sleeping ones, each with its own
        // drawn interval and both ends at alpha 1.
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
    // A style outside 0 to 6 is stored, but the angle columns stay as they are. Within the range,
    // only style 1 keeps an angle and a spin per particle.
    if (style < 0 || style > 6)
        return;
    SizeColumn(mAngles, style == 1);
    SizeColumn(mAngularSpeeds, style == 1);
}

void PS::SetPenetratingParticles(bool on)
{
    mPenetratingParticles = on;
    SizeColumn(mPenetrations, on);
    // Switching penetration off also puts the entry-wound flag back to its default of true.
    if (!on)
        mAllowEntryWoundOnly = true;
    for (int32_t i = 0; i < mPenetrations.count; ++i)
    {
        // Every record starts outside any MO. The id must be set to -1 explicitly, since the
        // value-initialised record holds 0. Calling this again while the feature is on forgets
        // entries already recorded.
        mPenetrations.data[i] = ParticlePenetration{};
        mPenetrations.data[i].mMOID = -1;
    }
}

void PS::SetFrameAnimDelay(float seconds)
{
    mFrameAnimDelay = seconds;
    // Existing timers are changed only for loop type 0; otherwise the new delay is just stored.
    if (mFrameAnimTimers.count == 0 || mFrameAnimLoopType != 0)
        return;
    float f = Draw(mFrameAnimFPSMin, mFrameAnimFPSMax);
    if (f <= 0.0f)
        f = 1.0f;
    // The limit is the time for one pass through all frames plus the delay: a 4 x 4 grid at 20
    // frames per second with a delay of 0.5 gives 16 / 20 + 0.5 = 1.3 seconds. One drawn rate
    // serves all particles, and a rate of zero or less counts as 1 to keep the division valid.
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
    mMultiTexture[0] = std::clamp(columns, 1, MaxFrameGridSide);
    mMultiTexture[1] = std::clamp(rows, 1, MaxFrameGridSide);
    UpdateQuadAngles();
    if (mMultiTexture[0] == 1 && mMultiTexture[1] == 1)
        EmptyColumn(mFrameRects);
    else
    {
        ResizeColumn(mFrameRects, mSlots.count);
        std::memset(static_cast<void*>(mFrameRects.data), 0, size_t(mFrameRects.count) * sizeof(FrameRect));
        // Clears the whole tree, not just this system, even when the grid did not change, because
        // the frame rectangles of existing particles were just zeroed. During Reset the particles
        // are already gone.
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
    // Colours left from before are cleared as well, since SizeColumn zeroes only added elements.
    if (mGlowColors.count > 0)
        std::memset(static_cast<void*>(mGlowColors.data), 0, size_t(mGlowColors.count) * sizeof(ColorRGBA));
    SetGlowRotationStyle(mGlowRotationStyle);
}

void PS::SetGlowRotationStyle(PSRotation style)
{
    mGlowRotationStyle = style;
    // Only the spin style needs an angle and a speed per glow. A number beyond the four styles
    // leaves both columns unchanged.
    if (style == PSRotationAlongMotion || style == PSRotationBehind || style == PSRotationAhead)
    {
        EmptyColumn(mGlowAngles);
        EmptyColumn(mGlowAngularSpeeds);
    }
    else if (style == PSRotationSpin)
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
        // Releases the storage instead of keeping the capacity as other columns do; each ring
        // holds 128 points per slot.
        mTrails.Free();
        return;
    }
    mTrailLength = std::max(0.0f, mTrailLength);
    ResizeColumn(mTrails, mSlots.count);
    for (int32_t i = 0; i < mTrails.count; ++i)
    {
        TrailRing& ring = mTrails.data[i];
        // Resetting the counters is enough to start an empty trail, so the old points and colour
        // stay in memory. This also runs when trails were already on and restarts all of them.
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
        // Bounds end up between 0.01 and 1e9. NaN and infinity become 0 first and so end at 0.01.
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
    // Passes the stored bounds through the limits again before distances are drawn from them.
    SetTrailByDistance(mTrailByDistanceMin, mTrailByDistanceMax);
    ResizeColumn(mTrailMarks, mSlots.count);
    // Each mark starts at the slot's current position, so distance is measured from here and not
    // from where the particle was created.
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
    // The interval never drops below 0.001; a NaN or infinite bound is treated as 0 and raised to
    // that floor.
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
    // Written as a negated comparison so that NaN is refused along with zero and negative ratios;
    // the previous factors then stay in force.
    if (!(ratio > 0.0f))
        return;
    mScalingRatio = ratio;
    // The order must match the PSScaling enum, because the loop index addresses both mScaling and
    // mScalingUsed.
    const float weights[ScaleCount] = {mScalingRatioSize,       mScalingRatioStartSpeed, mScalingRatioEmitByTime,
                                       mScalingRatioBoomCount,  mScalingRatioSizing,     mScalingRatioFadeAlpha,
                                       mScalingRatioAirFriction, mScalingRatioWeight,     mScalingRatioRecoil,
                                       mScalingRatioStretch};
    for (int32_t i = 0; i < ScaleCount; ++i)
    {
        // The weight chooses how strongly a quantity follows the ratio. At ratio 2, a weight of 1
        // gives 2, 0.5 gives 1.5, 0 gives 1, and -1 gives the inverse form 1 / (1 + 2), about
        // 0.33. A NaN weight fails both comparisons, and its result is replaced by 1 below.
        const float w = weights[i];
        float f = 1.0f;
        if (w >= 1.0f)
            f = w * ratio;
        else if (w >= 0.0f)
            f = (ratio - 1.0f) * w + 1.0f;
        else
            f = 1.0f / (1.0f - w * ratio);
        // The counts and sizes these scale stay convertible whatever a record held.
        f = std::isfinite(f) ? std::clamp(f, 0.0f, 1.0e6f) : 1.0f;
        mScaling[i] = f;
        mScalingUsed[i] = f != 1.0f;
    }
}

void PS::SetStartSpeed(float speed)
{
    mStartSpeed = std::isfinite(speed) ? speed : 0.0f;
    // The cached start vector depends on speed and direction, so both setters mark it stale
    // instead of computing it again.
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
    // The name is kept even when there is no texture manager or no texture is found, so the
    // texture can be taken by name later.
    mTextureName = name;
    if (!gTextureMan)
        return false;
    mParticleTexture = gTextureMan->AcquireTextureUtf8(name, mParticleTexture);
    // Must follow the acquisition, since the quad angles depend on the shape of the texture's
    // frame.
    UpdateQuadAngles();
    mParticleMesh.SetTexture(mParticleTexture);
    return mParticleTexture != nullptr;
}

// ---- Tree

namespace {

PS* FindInTree(PS* ps, int& index)
{
    // The index is shared by reference and counts down through the whole depth-first walk. For a
    // root with children A and B, where A has one child, 0 is the root, 1 is A, 2 is A's child and
    // 3 is B. An index past the last system gives null.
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
        // Adds to the caller's counter without clearing it and does not count the system it is
        // called on.
        ++counter;
        mChildPSs.data[i]->CountDescendants(counter);
    }
}

PS* PS::AddChildPS()
{
    PS* child = mChildPSs.AddNew();
    if (!child)
        return nullptr;
    if (mChildPSs.count == 1)
        mSelectedChildPS = 0;
    const int32_t source = mSelectedChildPS - 1;
    if (source >= 0 && source < mChildPSs.count - 1)
        child->mName = IncrementNameNumber(mChildPSs.data[source]->mName);
    else
        child->mName = "child PS 1";
    child->mScene = mScene;
    child->mPSList = mPSList;
    child->mLinks = mLinks;
    if (mPSList)
        mPSList->AddToTable(child);
    child->mParentPS = this;
    child->mOffScene = mOffScene;
    // Advancing the parent's generator gives each new child a different seed; without it, children
    // created in a row would start with the same sequence. The seeds still repeat for the same
    // parent state.
    mRandomGenerator.GetRandom();  // one Park-Miller step
    child->mRandomGenerator.SetSeed(mRandomGenerator.GetState() / 2);
    child->SetTimeStep(mTimeStep);
    child->mSceneGravityRatio = mSceneGravityRatio;
    child->mSceneGravityScaled = mSceneGravityScaled;
    // The parent's stored gravity contains its ratio, and SetSceneGravity multiplies by the
    // child's, which was copied just above. Dividing first avoids applying it twice: 20 stored at
    // ratio 2 is passed on as 10 and becomes 20 again. A ratio of 0 cannot be divided out, so the
    // stored vector is passed as it is.
    child->SetSceneGravity(mSceneGravityRatio != 0.0f ? mSceneGravity / mSceneGravityRatio : mSceneGravity);
    child->mLayer = mLayer;
    return child;
}

// ---- Drawing

int32_t PS::GetDrawnCount() const
{
    return std::max(0, mLiveCount + mSleepingCount);
}

int32_t PS::AddParticle(const VectorF& position, float size, const ColorRGBA& color)
{
    const int32_t s = TakeFreeSlot();
    if (s < 0)
        return -1;
    mPositions.data[s] = position;
    mSizes.data[s] = size;
    mColors.data[s] = color;
    // A reused slot still holds the velocity of its previous particle, so it is cleared here.
    mVelocities.data[s] = VectorF();
    if (mSleepCounters.count > 0)
        mSleepCounters.data[s] = 21;
    // The new particle may lie outside the stored bounds, so they are marked for recomputing.
    mBoundsValid = 0;
    return s;
}

}  // namespace SLV
