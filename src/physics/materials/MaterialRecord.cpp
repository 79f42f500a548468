// The material record: version 32 is written; every version from 1 is read,
// each field behind the version that brought it. The record arrives inside
// downloaded blueprints (private materials of MOs), so every count is checked
// against the bytes that are left before anything loops over it.
#include "physics/materials/Material.h"

#include <cmath>
#include <string>
#include <utility>

#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"

namespace SLV {

namespace {

// Version 2 brought the texture grid; DecalSettings::Load reads it only from that version on.
constexpr int DecalRecordVersion = 2;

// The lower bound goes first, in both overloads; LoadInterval relies on that order.
void SaveInterval(File& file, const IntervalF& range)
{
    file.SaveFloat(range.mMinValue);
    file.SaveFloat(range.mMaxValue);
}

void SaveInterval(File& file, const IntervalI& range)
{
    file.SaveInt(range.mMinValue);
    file.SaveInt(range.mMaxValue);
}

void LoadInterval(File& file, IntervalF& range)
{
    file.LoadFloat(range.mMinValue);
    file.LoadFloat(range.mMaxValue);
}

void LoadInterval(File& file, IntervalI& range)
{
    file.LoadInt(range.mMinValue);
    file.LoadInt(range.mMaxValue);
}

// A value read as "nan" or "1e999" is reported and replaced by the field's default.
void KeepFiniteValues(Material& m)
{
    // Built once, on the first call, and kept for the rest of the run. The fallbacks therefore
    // come from the member initializers and the constructor, and a changed default needs no second
    // edit here.
    static const Material* const defaults = new Material;
    // Only NaN and the infinities are replaced. A finite value passes whatever its sign or size,
    // so this is no range check.
    auto keep = [&](float& value, float fallback, const std::string& field) {
        if (std::isfinite(value))
            return;
        SLVLogger::Error("Material " + m.mName + ": " + field + " is not a finite number; its default is used");
        value = fallback;
    };
    using F = float Material::*;
    // Pairs the name used in the error message with the member to test. A float added to the
    // record needs a row here too, or a non-finite value in it would stay in the material.
    static const std::pair<const char*, F> floats[] = {
        {"density", &Material::mDensity},
        {"friction", &Material::mFriction},
        {"metals", &Material::mResMetals},
        {"carbon", &Material::mResCarbon},
        {"water", &Material::mResWater},
        {"silicon", &Material::mResSilicon},
        {"surface deform resistance", &Material::mSurfaceDeformResistance},
        {"aurium charge per kg", &Material::mAuriumChargePerKG},
        {"entry hole particle power", &Material::mEntryHoleParticlePowerMin},
        {"entry hole slow down", &Material::mEntryHoleParticleSlowDown},
        {"exit hole particle power", &Material::mExitHoleParticlePowerMin},
        {"exit hole slow down", &Material::mExitHoleParticleSlowDown},
        {"grind minimum impulse", &Material::mGrindMinImpulse},
        {"grind delay", &Material::mGrindDelay},
        {"hit minimum impulse", &Material::mHitMinImpulse},
        {"hit delay", &Material::mHitDelay},
        {"temperature normalize speed", &Material::mTemperatureNormalizeSpeed},
        {"burn time", &Material::mBurnTime},
        {"burn start temperature", &Material::mBurnStartTemperature},
        {"burn stop temperature", &Material::mBurnStopTemperature},
        {"burning warm-up", &Material::mBurningWarmUpTriangle},
        {"frozen temperature", &Material::mTemperatureFrozen},
        {"shatter temperature", &Material::mTemperatureShatter},
        {"melt speed", &Material::mMeltSpeed},
        {"wheel minimum velocity", &Material::mWheelMinVelocity},
        {"wheel full volume velocity", &Material::mWheelFullVolumeAtVelocity},
        {"wheel pitch", &Material::mWheelPitch},
        {"wheel pitch velocity", &Material::mWheelPitchAtVelocity},
    };
    for (const auto& [field, member] : floats)
        keep(m.*member, defaults->*member, field);
    using I = IntervalF Material::*;
    static const std::pair<const char*, I> intervals[] = {
        {"grind scaling impulse", &Material::mGrindScalingImpulse},
        {"grind scaling scale", &Material::mGrindScalingScale},
        {"hit scaling impulse", &Material::mHitScalingImpulse},
        {"hit scaling scale", &Material::mHitScalingScale},
        {"break decals distance", &Material::mBreakDecalsDistance},
        {"break edge decals distance", &Material::mBreakEdgeDecalsDistance},
    };
    // Each bound is tested alone and falls back to its own default, so a finite bound survives
    // when its partner is replaced. Break decals distance read as (0.5, nan) becomes (0.5, 0.2).
    for (const auto& [field, member] : intervals)
    {
        keep((m.*member).mMinValue, (defaults->*member).mMinValue, field);
        keep((m.*member).mMaxValue, (defaults->*member).mMaxValue, field);
    }
    using D = DecalSettings Material::*;
    static const std::pair<const char*, D> decals[] = {
        {"dent decal", &Material::mDentDecal},         {"entry hole decal", &Material::mEntryHoleDecal},
        {"exit hole decal", &Material::mExitHoleDecal}, {"grind decal", &Material::mGrindDecal},
        {"hit decal", &Material::mHitDecal},           {"break decal", &Material::mBreakDecal},
        {"break edge decal", &Material::mBreakEdgeDecal}, {"burn decal", &Material::mBurnDecal},
        {"melt decal", &Material::mMeltDecal},
    };
    // Size and opacity are the only floats a decal stores. The cell size is not tested here, as
    // DecalSettings::Load derives it from the integer grid.
    for (const auto& [field, member] : decals)
        for (auto range : {&DecalSettings::mSize, &DecalSettings::mOpacity})
        {
            keep(((m.*member).*range).mMinValue, ((defaults->*member).*range).mMinValue, field);
            keep(((m.*member).*range).mMaxValue, ((defaults->*member).*range).mMaxValue, field);
        }
    // The fallback 0 is also the initial value of these thresholds, in the impulse tables and in
    // the break table below.
    for (int i = 0; i < Material::ImpulseSoundLevels; ++i)
    {
        keep(m.mGrindSoundMinImpulses[i], 0.0f, "grind sound impulse");
        keep(m.mHitSoundMinImpulses[i], 0.0f, "hit sound impulse");
    }
    for (int i = 0; i < Material::BreakSoundLevels; ++i)
        keep(m.mBreakSoundMinLineLengths[i], 0.0f, "break sound line length");
}

// A damaged count ends the record's reading: every later read meets the end
// of the data and reports "File - load value", and nothing loops over it.
void StopReading(File& file)
{
    SLVLogger::Error("File - load value");
    // With the position at the end, the binary loops that compare GetPosition with GetSize stop at
    // once.
    file.Seek(file.GetSize());
}

// Binary form: the stored count when the bytes left can hold that many items
// of at least minItemBytes each; negative counts are handed back as they are.
bool ReadCount(File& file, int minItemBytes, int& count)
{
    if (file.IsXmlMode())
        return file.LoadListCount(count);
    int32_t stored = 0;
    if (!file.LoadInt(stored))
        return false;
    // Dividing the bytes left, instead of multiplying the count, keeps a huge stored count from
    // overflowing the test. With 100 bytes left and items of at least 8 bytes, 12 is accepted and
    // 13 ends the reading.
    if (stored > (file.GetSize() - file.GetPosition()) / minItemBytes)
    {
        StopReading(file);
        return false;
    }
    count = stored;
    return true;
}

// The count comes first and the selected index last, in both file forms. LoadPSNames reads them
// back in that order. The PS pointers are not written; RelinkPSs finds them again from the names.
void SavePSNames(File& file, StringArray& names)
{
    if (file.IsXmlMode())
        file.BeginXmlList(names.count);
    else
        file.SaveInt(names.count);
    for (int i = 0; i < names.count; ++i)
        file.SaveName(names.strings[size_t(i)]);
    if (file.IsXmlMode())
        file.EndXmlList();
    file.SaveInt(names.selected);
}

void LoadPSNames(File& file, StringArray& names)
{
    // Starts negative, which means that no usable count was read and the present names are kept.
    int n = -1;
    // A name takes at least its marker and its length.
    if (!ReadCount(file, 8, n))
    {
        // The XML list is left on failure as well, so that the fields after it are read from the
        // right level.
        if (file.IsXmlMode())
            file.LeaveXmlList();
        return;
    }
    // A negative count skips this step, so in binary form the list keeps its names and only the
    // selection is read anew. A count of 0 starts an empty list.
    if (n >= 0)
    {
        names.SetSize(0, n);
        names.selected = -1;
    }
    if (file.IsXmlMode())
    {
        // In XML form the items present decide how many names are read; the count only sized the
        // list.
        while (file.XmlListHasItem())
            names.Add(file.ReadName());
        file.LeaveXmlList();
    }
    else
    {
        // ReadCount tested the count against the smallest possible names. Longer ones can use up
        // the data sooner, so the position is tested at each step too.
        for (int i = 0; i < n && file.GetPosition() < file.GetSize(); ++i)
            names.Add(file.ReadName());
    }
    int32_t selected = -1;
    file.LoadInt(selected);
    // An index outside the names that were really read becomes -1. With 3 names, 2 is kept and 3
    // is dropped; a selection that could not be read is -1 already.
    names.selected = selected >= 0 && selected < names.count ? selected : -1;
}

// Records before version 22 hold a list of decals where one decal stands; the last one wins.
void LoadOldDecalList(File& file, DecalSettings& decal)
{
    int n = 0;
    // A decal record takes at least 21 bytes (version, empty texture, four floats).
    if (!ReadCount(file, 21, n))
    {
        if (file.IsXmlMode())
            file.LeaveXmlList();
        return;
    }
    if (file.IsXmlMode())
    {
        // Each DecalSettings::Load resets the decal first, so nothing of an earlier item mixes
        // into the last one. An empty list leaves the decal as it was.
        while (file.XmlListHasItem())
            decal.Load(file);
        file.LeaveXmlList();
    }
    else
    {
        for (int i = 0; i < n && file.GetPosition() < file.GetSize(); ++i)
            decal.Load(file);
    }
    // One more integer follows the items. It has no use here but must be consumed, or every later
    // field would be read from the wrong place.
    file.ReadInt();
}

// Picks the layout by version: one decal from 22 on, a list from since to 21, and nothing before
// since, which leaves the decal untouched. For the burn decal, since is 14, so version 30 reads
// one decal, version 18 a list and version 13 no bytes.
void LoadDecal(File& file, int version, int since, DecalSettings& decal)
{
    if (version >= 22)
        decal.Load(file);
    else if (version >= since)
        LoadOldDecalList(file, decal);
}

// Reads the shard count; records up to version 22 follow it with two floats no longer used.
void LoadShards(File& file, int version, IntervalI& shards)
{
    LoadInterval(file, shards);
    // The limit includes 22, while the decal lists end at 21. A version 22 record therefore has
    // single decals and still carries these two floats.
    if (version <= 22)
    {
        file.ReadFloat();
        file.ReadFloat();
    }
}

// An old set named after its table gets the first named level, unless a level keeps the old name.
void RenameOldSet(SoundSet& set, const std::string* levels, int levelCount, const std::string& oldName)
{
    if (set.mName != oldName)
        return;
    // A level that still asks for the old name would lose its set if the set were renamed.
    for (int i = 0; i < levelCount; ++i)
        if (levels[i] == oldName)
            return;
    // Takes the first level with a name, in table order. When all levels are empty, the set keeps
    // its old name.
    for (int i = 0; i < levelCount; ++i)
        if (!levels[i].empty())
        {
            set.mName = MakeCleanName(levels[i]);
            return;
        }
}

}  // namespace

// The cell size and the cached picture are left out: Load computes the first from the grid, and
// GetPicture finds the second from the texture name.
void DecalSettings::Save(File& file) const
{
    file.SaveChar(DecalRecordVersion);
    file.SaveString(mTexture);
    file.SaveInt(mMultiTexture.mX);
    file.SaveInt(mMultiTexture.mY);
    SaveInterval(file, mSize);
    SaveInterval(file, mOpacity);
}

void DecalSettings::Load(File& file)
{
    // The reset supplies what an old record lacks: a version 1 decal has no grid and keeps (1, 1).
    Reset();
    const int8_t version = int8_t(file.ReadByte());
    file.LoadString(mTexture);
    if (version >= 2)
    {
        file.LoadInt(mMultiTexture.mX);
        file.LoadInt(mMultiTexture.mY);
    }
    LoadInterval(file, mSize);
    LoadInterval(file, mOpacity);
    // The cell is the share of the texture that one grid cell covers: a grid of 4 by 2 gives 0.25
    // by 0.5. It must follow the grid reads above.
    mCellSize = VectorF(1.0f / float(mMultiTexture.mX), 1.0f / float(mMultiTexture.mY));
    // The picture belonged to the previous texture name. Clearing the failure mark as well lets
    // GetPicture try the new name.
    mPicture = nullptr;
    mPictureFailed = false;
}

// Fields are written one after another, and Load must read them in the same order with the same
// types. A new field needs a higher RecordVersion and a version test in Load, or older records
// would be read out of step.
void Material::Save(File& file)
{
    file.SaveChar(RecordVersion);
    file.SaveName(mName);
    file.SaveFloat(mDensity);
    file.SaveFloat(mFriction);
    file.SaveBool(mAllowSurfaceDeform);
    file.SaveFloat(mSurfaceDeformResistance);
    file.SaveBool(mAllowPenetratingParticles);
    file.SaveBool(mAllowMakingHoles);
    file.SaveBool(mAllowGrind);
    file.SaveBool(mAllowBurning);
    file.SaveBool(mAllowFreeze);
    file.SaveBool(mAllowMelting);
    file.SaveBool(mHardHits);
    file.SaveFloat(mResMetals);
    file.SaveFloat(mResCarbon);
    file.SaveFloat(mResWater);
    file.SaveFloat(mResSilicon);
    file.SaveFloat(mAuriumChargePerKG);
    SavePSNames(file, mAuriumChargePSNames);
    mSoundSets.Save(file);
    mBreakDecal.Save(file);
    SaveInterval(file, mBreakDecalsDistance);
    mBreakEdgeDecal.Save(file);
    SaveInterval(file, mBreakEdgeDecalsDistance);
    for (int i = 0; i < BreakSoundLevels; ++i)
    {
        file.SaveName(mBreakSounds[i]);
        file.SaveFloat(mBreakSoundMinLineLengths[i]);
    }
    mDentDecal.Save(file);
    SavePSNames(file, mDentPSNames);
    SaveInterval(file, mDentShardsCount);
    file.SaveName(mDentSound);
    file.SaveFloat(mEntryHoleParticlePowerMin);
    file.SaveFloat(mEntryHoleParticleSlowDown);
    mEntryHoleDecal.Save(file);
    SavePSNames(file, mEntryHolePSNames);
    SaveInterval(file, mEntryHoleShardsCount);
    file.SaveName(mEntryHoleSound);
    file.SaveFloat(mExitHoleParticlePowerMin);
    file.SaveFloat(mExitHoleParticleSlowDown);
    mExitHoleDecal.Save(file);
    SavePSNames(file, mExitHolePSNames);
    SaveInterval(file, mExitHoleShardsCount);
    file.SaveName(mExitHoleSound);
    file.SaveFloat(mGrindMinImpulse);
    mGrindDecal.Save(file);
    SavePSNames(file, mGrindPSNames);
    // Scale goes before impulse, here and in the hit slot. Both are float intervals, so a swap on
    // one side would raise no error and would only exchange their values.
    SaveInterval(file, mGrindScalingScale);
    SaveInterval(file, mGrindScalingImpulse);
    SaveInterval(file, mGrindShardsCount);
    for (int i = 0; i < ImpulseSoundLevels; ++i)
    {
        file.SaveName(mGrindSounds[i]);
        file.SaveFloat(mGrindSoundMinImpulses[i]);
    }
    file.SaveFloat(mHitMinImpulse);
    file.SaveFloat(mHitDelay);
    mHitDecal.Save(file);
    SavePSNames(file, mHitPSNames);
    SaveInterval(file, mHitScalingScale);
    SaveInterval(file, mHitScalingImpulse);
    SaveInterval(file, mHitShardsCount);
    for (int i = 0; i < ImpulseSoundLevels; ++i)
    {
        file.SaveName(mHitSounds[i]);
        file.SaveFloat(mHitSoundMinImpulses[i]);
    }
    file.SaveFloat(mBurnTime);
    file.SaveFloat(mBurnStartTemperature);
    file.SaveFloat(mBurnStopTemperature);
    file.SaveFloat(mBurningWarmUpTriangle);
    file.SaveFloat(mTemperatureNormalizeSpeed);
    SavePSNames(file, mBurnPSNames);
    SavePSNames(file, mAshPSNames);
    mBurnDecal.Save(file);
    file.SaveFloat(mTemperatureFrozen);
    file.SaveFloat(mTemperatureShatter);
    file.SaveFloat(mMeltSpeed);
    SavePSNames(file, mMeltPSNames);
    mMeltDecal.Save(file);
    file.SaveBool(mExplodeWhenBroken);
    SavePSNames(file, mExplosionPSNames);
    file.SaveFloat(mWheelMinVelocity);
    file.SaveFloat(mWheelFullVolumeAtVelocity);
    file.SaveFloat(mWheelPitch);
    file.SaveFloat(mWheelPitchAtVelocity);
}

// Reads the fields in the order of Save, skipping those that the record's version did not have
// yet. A skipped field mostly keeps what the material already held, so loading an old record into
// a used material can leave earlier values behind; only the aurium charge and the hit delay are
// set explicitly. The PS pointers are not touched, so RelinkPSs has to follow before they match
// the new names.
void Material::Load(File& file)
{
    // The byte is taken as signed, so a value above 127 turns negative and fails each "version >="
    // test below.
    int version = int8_t(file.ReadByte());
    // A record from a newer version is read with the version 32 layout, the latest one known here.
    if (version > RecordVersion)
        version = RecordVersion;
    file.LoadName(mName);
    file.LoadFloat(mDensity);
    file.LoadFloat(mFriction);
    file.LoadBool(mAllowSurfaceDeform);
    file.LoadFloat(mSurfaceDeformResistance);
    file.LoadBool(mAllowPenetratingParticles);
    file.LoadBool(mAllowMakingHoles);
    file.LoadBool(mAllowGrind);
    file.LoadBool(mAllowBurning);
    file.LoadBool(mAllowFreeze);
    if (version >= 20)
        file.LoadBool(mAllowMelting);
    if (version >= 30)
        file.LoadBool(mHardHits);
    file.LoadFloat(mResMetals);
    file.LoadFloat(mResCarbon);
    file.LoadFloat(mResWater);
    file.LoadFloat(mResSilicon);
    if (version >= 26)
        file.LoadFloat(mAuriumChargePerKG);
    else
        mAuriumChargePerKG = 0.0f;
    if (version >= 27)
        LoadPSNames(file, mAuriumChargePSNames);
    mSoundSets.Load(file, {});
    // A since of 1 means the decal stands in records of every version, as a list up to 21.
    LoadDecal(file, version, 1, mBreakDecal);
    LoadInterval(file, mBreakDecalsDistance);
    if (version >= 24)
    {
        mBreakEdgeDecal.Load(file);
        LoadInterval(file, mBreakEdgeDecalsDistance);
    }
    // The break sounds and the sounds of the dent and hole slots came with version 29. The grind
    // and hit tables further down are read for every version.
    if (version >= 29)
        for (int i = 0; i < BreakSoundLevels; ++i)
        {
            file.LoadName(mBreakSounds[i]);
            file.LoadFloat(mBreakSoundMinLineLengths[i]);
        }
    LoadDecal(file, version, 1, mDentDecal);
    LoadPSNames(file, mDentPSNames);
    LoadShards(file, version, mDentShardsCount);
    if (version >= 29)
        file.LoadName(mDentSound);
    file.LoadFloat(mEntryHoleParticlePowerMin);
    file.LoadFloat(mEntryHoleParticleSlowDown);
    LoadDecal(file, version, 1, mEntryHoleDecal);
    LoadPSNames(file, mEntryHolePSNames);
    LoadShards(file, version, mEntryHoleShardsCount);
    if (version >= 29)
        file.LoadName(mEntryHoleSound);
    file.LoadFloat(mExitHoleParticlePowerMin);
    file.LoadFloat(mExitHoleParticleSlowDown);
    LoadDecal(file, version, 1, mExitHoleDecal);
    LoadPSNames(file, mExitHolePSNames);
    LoadShards(file, version, mExitHoleShardsCount);
    if (version >= 29)
        file.LoadName(mExitHoleSound);
    file.LoadFloat(mGrindMinImpulse);
    LoadDecal(file, version, 1, mGrindDecal);
    LoadPSNames(file, mGrindPSNames);
    LoadInterval(file, mGrindScalingScale);
    LoadInterval(file, mGrindScalingImpulse);
    LoadShards(file, version, mGrindShardsCount);
    for (int i = 0; i < ImpulseSoundLevels; ++i)
    {
        file.LoadName(mGrindSounds[i]);
        file.LoadFloat(mGrindSoundMinImpulses[i]);
    }
    file.LoadFloat(mHitMinImpulse);
    // The delay is set in both branches, so an old record loaded into a used material does not
    // inherit that material's delay.
    if (version >= 32)
        file.LoadFloat(mHitDelay);
    else
        mHitDelay = 0.2f;
    LoadDecal(file, version, 1, mHitDecal);
    LoadPSNames(file, mHitPSNames);
    LoadInterval(file, mHitScalingScale);
    LoadInterval(file, mHitScalingImpulse);
    LoadShards(file, version, mHitShardsCount);
    for (int i = 0; i < ImpulseSoundLevels; ++i)
    {
        file.LoadName(mHitSounds[i]);
        file.LoadFloat(mHitSoundMinImpulses[i]);
    }
    if (version >= 12)
    {
        file.LoadFloat(mBurnTime);
        // Versions 12 to 15 hold another float after the burn time; it is read only to move past
        // it.
        if (version <= 15)
            file.ReadFloat();
    }
    // From here on the version tests do not rise steadily (15, 18, 17, 11, 13, 14), because the
    // reads follow each field's place in the record, not its age. Sorting them by version would
    // break the reading.
    if (version >= 15)
    {
        file.LoadFloat(mBurnStartTemperature);
        file.LoadFloat(mBurnStopTemperature);
    }
    if (version >= 18)
        file.LoadFloat(mBurningWarmUpTriangle);
    if (version >= 17)
        file.LoadFloat(mTemperatureNormalizeSpeed);
    if (version >= 11)
        LoadPSNames(file, mBurnPSNames);
    if (version >= 13)
        LoadPSNames(file, mAshPSNames);
    LoadDecal(file, version, 14, mBurnDecal);
    if (version >= 21)
        file.LoadFloat(mTemperatureFrozen);
    if (version >= 28)
        file.LoadFloat(mTemperatureShatter);
    if (version >= 19)
    {
        file.LoadFloat(mMeltSpeed);
        LoadPSNames(file, mMeltPSNames);
    }
    // The melt decal arrived together with the speed and the PS names above, in version 19, so
    // versions 19 to 21 hold it as a list.
    LoadDecal(file, version, 19, mMeltDecal);
    if (version >= 25)
    {
        file.LoadBool(mExplodeWhenBroken);
        LoadPSNames(file, mExplosionPSNames);
    }
    if (version >= 31)
    {
        file.LoadFloat(mWheelMinVelocity);
        file.LoadFloat(mWheelFullVolumeAtVelocity);
        file.LoadFloat(mWheelPitch);
        file.LoadFloat(mWheelPitchAtVelocity);
    }
    // Has to wait until the sound sets and the grind and hit tables are read, since it looks at
    // all of them.
    if (version < 29)
        ApplyOldSoundDefaults();
    // Comes last so that it covers every float, whichever version branch set it.
    KeepFiniteValues(*this);
}

// Works in two steps whose order matters: first the empty slots and tables get their default
// names, then the old sound sets are renamed to match them. RenameOldSet looks at the tables, so
// it would find no name to give if it ran first.
void Material::ApplyOldSoundDefaults()
{
    if (mDentSound.empty())
        mDentSound = "Dent";
    if (mEntryHoleSound.empty())
        mEntryHoleSound = "Entry Hole";
    if (mExitHoleSound.empty())
        mExitHoleSound = "Exit Hole";

    // One name or one threshold other than 0 is enough for the table to count as set, and it is
    // then left whole; defaults are never mixed into a partly filled table.
    auto allEmpty = [](const std::string* names, const float* limits, int n)
    {
        for (int i = 0; i < n; ++i)
            if (!names[i].empty() || limits[i] != 0.0f)
                return false;
        return true;
    };
    if (allEmpty(mBreakSounds, mBreakSoundMinLineLengths, BreakSoundLevels))
    {
        const char* names[BreakSoundLevels] = {"Break Small", "Break Medium", "Break Large"};
        // Minimum line lengths in the order of the names: "Break Medium" is paired with 0.7 and
        // "Break Large" with 1.5.
        const float lengths[BreakSoundLevels] = {0.0f, 0.7f, 1.5f};
        for (int i = 0; i < BreakSoundLevels; ++i)
        {
            mBreakSounds[i] = names[i];
            mBreakSoundMinLineLengths[i] = lengths[i];
        }
    }
    // Fills levels 0, 2 and 4 and leaves 1 and 3 without a name and with threshold 0. For the
    // prefix "Hit" this gives "Hit Light" at 300, "Hit Medium" at 1000 and "Hit Hard" at 2000.
    auto fillImpulseLevels = [&](std::string* names, float* limits, const std::string& prefix)
    {
        if (!allEmpty(names, limits, ImpulseSoundLevels))
            return;
        names[0] = prefix + " Light";
        limits[0] = 300.0f;
        names[2] = prefix + " Medium";
        limits[2] = 1000.0f;
        names[4] = prefix + " Hard";
        limits[4] = 2000.0f;
    };
    fillImpulseLevels(mGrindSounds, mGrindSoundMinImpulses, "Grind");
    fillImpulseLevels(mHitSounds, mHitSoundMinImpulses, "Hit");

    for (int i = 0; i < mSoundSets.count; ++i)
    {
        SoundSet& set = *mSoundSets.data[i];
        // These new names are the defaults given to the slots and the first break level above, so
        // the slots find their sets. They are fixed, unlike the grind and hit names, which depend
        // on what the tables hold.
        if (set.mName == "Entry Wound")
            set.mName = "Entry Hole";
        else if (set.mName == "Exit Wound")
            set.mName = "Exit Hole";
        else if (set.mName == "Break")
            set.mName = "Break Small";
        else
        {
            // With the default table, a set called "Grind" takes the cleaned form of "Grind
            // Light". If the record's own table still names "Grind" at some level, the set stays
            // as it is.
            RenameOldSet(set, mGrindSounds, ImpulseSoundLevels, "Grind");
            RenameOldSet(set, mHitSounds, ImpulseSoundLevels, "Hit");
        }
    }
}

}  // namespace SLV
