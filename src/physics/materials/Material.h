// A physics material: the physical values and resource shares of the bodies
// that use it, and the settings of every effect that contacts, particle
// impacts, breaking, burning and melting produce on them (decals, effect
// particle systems, shards and sound sets). The material only stores these
// and answers a few questions about them; the MO and the scene carry the
// effects out.
//
// Each PS list is a pair kept index for index: the names (what the record
// stores) and the pointers into the material manager's PS list (relinked by
// name after every load). The script interface comes in families over the
// effect slots' stems; MaterialScript.cpp defines each family once.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "audio/SoundSet.h"
#include "foundation/ObjectSerial.h"
#include "foundation/BasicArray.h"
#include "foundation/Interval.h"
#include "foundation/StringArray.h"
#include "foundation/Vector.h"

namespace SLV {

class File;
class Picture;
class PS;
class PSList;

// One decal of an effect slot.
class DecalSettings
{
public:
    DecalSettings() = default;

    // Back to texture "", grid (1, 1), size (20, 20), opacity (1, 1), no picture.
    void Reset();
    void Save(File& file) const;
    // Reads one decal record; columns and rows are taken as stored.
    void Load(File& file);
    // Grid of cells; values below 1 become 1, the cell size follows.
    void SetMultiTexture(VectorI grid);
    // A new texture name: the cached picture is forgotten and may be loaded again.
    void SetTexture(const std::string& name);
    // "", grid (1, 1) and cell (1, 1); size, opacity and the cached picture stay.
    void Clear();
    // The picture "Textures\" + texture, loaded once; null when it is missing,
    // when the texture is empty, or when the name leaves the textures folder.
    Picture* GetPicture();

    std::string mTexture;
    VectorI mMultiTexture{1, 1};
    IntervalF mSize{20.0f, 20.0f};
    IntervalF mOpacity{1.0f, 1.0f};
    VectorF mCellSize{1.0f, 1.0f};
    Picture* mPicture = nullptr;  // kept by the picture manager
    bool mPictureFailed = false;
};

// One effect's PS list: its names (what the record stores) and the systems
// they resolve to, index for index.
struct MaterialPSList
{
    StringArray* mNames;
    BasicArray<PS*>* mPSs;
};

// The stems of the script interface; each family below is written once over them.
#define SLV_MATERIAL_PS_STEMS(X) \
    X(AuriumCharge)              \
    X(Dent)                      \
    X(EntryHole)                 \
    X(ExitHole)                  \
    X(Grind)                     \
    X(Hit)                       \
    X(Burn)                      \
    X(Ash)                       \
    X(Melt)                      \
    X(Explosion)

#define SLV_MATERIAL_DECAL_STEMS(X) \
    X(Dent)                         \
    X(EntryHole)                    \
    X(ExitHole)                     \
    X(Break)                        \
    X(BreakEdge)                    \
    X(Grind)                        \
    X(Hit)                          \
    X(Burn)                         \
    X(Melt)

#define SLV_MATERIAL_SLOT_SOUND_STEMS(X) \
    X(Dent)                              \
    X(EntryHole)                         \
    X(ExitHole)

// Stem, member and type of the plain properties (stored unchanged).
#define SLV_MATERIAL_FLOAT_PROPERTIES(X)                          \
    X(Density, mDensity)                                          \
    X(Friction, mFriction)                                        \
    X(SurfaceDeformResistance, mSurfaceDeformResistance)          \
    X(EntryHoleParticlePowerMin, mEntryHoleParticlePowerMin)      \
    X(EntryHoleParticleSlowDown, mEntryHoleParticleSlowDown)      \
    X(ExitHoleParticlePowerMin, mExitHoleParticlePowerMin)        \
    X(ExitHoleParticleSlowDown, mExitHoleParticleSlowDown)        \
    X(GrindMinImpulse, mGrindMinImpulse)                          \
    X(GrindDelay, mGrindDelay)                                    \
    X(HitMinImpulse, mHitMinImpulse)                              \
    X(HitDelay, mHitDelay)                                        \
    X(BurnTime, mBurnTime)                                        \
    X(BurnStartTemperature, mBurnStartTemperature)                \
    X(BurnStopTemperature, mBurnStopTemperature)                  \
    X(TemperatureNormalizeSpeed, mTemperatureNormalizeSpeed)      \
    X(BurningWarmUpTriangle, mBurningWarmUpTriangle)              \
    X(TemperatureFrozen, mTemperatureFrozen)                      \
    X(TemperatureShatter, mTemperatureShatter)                    \
    X(MeltSpeed, mMeltSpeed)                                      \
    X(WheelMinVelocity, mWheelMinVelocity)                        \
    X(WheelFullVolumeAtVelocity, mWheelFullVolumeAtVelocity)      \
    X(WheelPitch, mWheelPitch)                                    \
    X(WheelPitchAtVelocity, mWheelPitchAtVelocity)

#define SLV_MATERIAL_BOOL_PROPERTIES(X)                       \
    X(AllowSurfaceDeform, mAllowSurfaceDeform)                \
    X(AllowPenetratingParticles, mAllowPenetratingParticles)  \
    X(AllowMakingHoles, mAllowMakingHoles)                    \
    X(AllowGrind, mAllowGrind)                                \
    X(AllowBurning, mAllowBurning)                            \
    X(AllowFreeze, mAllowFreeze)                              \
    X(AllowMelting, mAllowMelting)                            \
    X(HardHits, mHardHits)                                    \
    X(ExplodeWhenBroken, mExplodeWhenBroken)

#define SLV_MATERIAL_INTERVALI_PROPERTIES(X)      \
    X(DentShardsCount, mDentShardsCount)          \
    X(EntryHoleShardsCount, mEntryHoleShardsCount) \
    X(ExitHoleShardsCount, mExitHoleShardsCount)  \
    X(GrindShardsCount, mGrindShardsCount)        \
    X(HitShardsCount, mHitShardsCount)

#define SLV_MATERIAL_INTERVALF_PROPERTIES(X)             \
    X(BreakDecalsDistance, mBreakDecalsDistance)         \
    X(BreakEdgeDecalsDistance, mBreakEdgeDecalsDistance) \
    X(GrindScalingScale, mGrindScalingScale)             \
    X(GrindScalingImpulse, mGrindScalingImpulse)         \
    X(HitScalingScale, mHitScalingScale)                 \
    X(HitScalingImpulse, mHitScalingImpulse)

// Table stem, level count, name array, threshold array and the threshold's method stem.
#define SLV_MATERIAL_SOUND_TABLES(X)                                               \
    X(Break, 3, mBreakSounds, mBreakSoundMinLineLengths, BreakSoundMinLineLength) \
    X(Grind, 5, mGrindSounds, mGrindSoundMinImpulses, GrindSoundMinImpulse)        \
    X(Hit, 5, mHitSounds, mHitSoundMinImpulses, HitSoundMinImpulse)

class Material
{
public:
    static constexpr int32_t RecordVersion = 32;
    static constexpr int BreakSoundLevels = 3;
    static constexpr int ImpulseSoundLevels = 5;

    Material();
    ~Material() = default;
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    void Save(File& file);
    // Reads any record version into this material; see MaterialRecord.cpp.
    void Load(File& file);
    // Equal to other, name included, through the record: what the record does
    // not carry (grind delay, PS pointers, cached pictures) is not copied.
    void CopyFrom(const Material& other);
    // After one share was set (0 metals, 1 carbon, 2 water, 3 silicon): clamps
    // the shares to 0..1 and makes them add up to 1 by taking from or giving to
    // the shares that follow it.
    void NormalizeResources(int changedIndex);

    // The sound set to play, or "" when no level fits.
    std::string GetGrindSoundName(float impulse) const;
    std::string GetHitSoundName(float impulse) const;
    std::string GetBreakSoundName(float lineLength) const;
    std::string GetFootstepSoundName(float impulse) const;

    // Fills every PS pointer list from its names: the first PS of list by name.
    void RelinkPSs(const PSList& list);
    // The ten PS lists in record order (aurium charge first, explosion last).
    MaterialPSList GetPSList(int index);
    static constexpr int PSListCount = 10;
    // The nine decals in the order the picture loading walks them.
    DecalSettings* GetDecal(int index);
    static constexpr int DecalCount = 9;

    void SetBreakEdgeTextureToDefault();
    void SetBreakEdgeToDefault();
    // Fills empty sound slots and renames old sound sets for records before version 29.
    void ApplyOldSoundDefaults();

    // --- Script interface (families over the stems above) ---
#define SLV_DECLARE_FLOAT(P, m) \
    float Get##P() const { return m; } \
    void Set##P(float value) { m = value; }
#define SLV_DECLARE_BOOL(P, m) \
    bool Get##P() const { return m; } \
    void Set##P(bool value) { m = value; }
#define SLV_DECLARE_INTERVALI(P, m) \
    IntervalI Get##P() const { return m; } \
    void Set##P(const IntervalI& value) { m = value; }
#define SLV_DECLARE_INTERVALF(P, m) \
    IntervalF Get##P() const { return m; } \
    void Set##P(const IntervalF& value) { m = value; }
    SLV_MATERIAL_FLOAT_PROPERTIES(SLV_DECLARE_FLOAT)
    SLV_MATERIAL_BOOL_PROPERTIES(SLV_DECLARE_BOOL)
    SLV_MATERIAL_INTERVALI_PROPERTIES(SLV_DECLARE_INTERVALI)
    SLV_MATERIAL_INTERVALF_PROPERTIES(SLV_DECLARE_INTERVALF)
#undef SLV_DECLARE_FLOAT
#undef SLV_DECLARE_BOOL
#undef SLV_DECLARE_INTERVALI
#undef SLV_DECLARE_INTERVALF

    const std::string& GetName() const { return mName; }
    float GetAuriumChargePerKG() const { return mAuriumChargePerKG; }
    // Stores the value when it is >= 0 and finite, else 0.
    void SetAuriumChargePerKG(float value);
    float GetResMetals() const { return mResMetals; }
    float GetResCarbon() const { return mResCarbon; }
    float GetResWater() const { return mResWater; }
    float GetResSilicon() const { return mResSilicon; }
    void SetResMetals(float value);
    void SetResCarbon(float value);
    void SetResWater(float value);
    void SetResSilicon(float value);

#define SLV_DECLARE_PS_FAMILY(S)                   \
    bool Add##S##PS();                             \
    void Del##S##PS(int index);                    \
    int Get##S##PSSelectedIndex() const;           \
    void Select##S##PS(int index);                 \
    std::string Get##S##PSListArray() const;       \
    std::string Get##S##PSName() const;            \
    void Set##S##PSName(const std::string& name);
    SLV_MATERIAL_PS_STEMS(SLV_DECLARE_PS_FAMILY)
#undef SLV_DECLARE_PS_FAMILY

#define SLV_DECLARE_DECAL_FAMILY(S)                        \
    void Clear##S##Decal();                                \
    std::string Get##S##DecalTexture() const;              \
    void Set##S##DecalTexture(const std::string& name);    \
    void Set##S##DecalTextureFromLib();                    \
    IntervalF Get##S##DecalSize() const;                   \
    void Set##S##DecalSize(const IntervalF& value);        \
    IntervalF Get##S##DecalOpacity() const;                \
    void Set##S##DecalOpacity(const IntervalF& value);     \
    VectorI Get##S##DecalMultiTexture() const;             \
    void Set##S##DecalMultiTexture(const VectorI& value);
    SLV_MATERIAL_DECAL_STEMS(SLV_DECLARE_DECAL_FAMILY)
#undef SLV_DECLARE_DECAL_FAMILY

#define SLV_DECLARE_SLOT_SOUND(S)        \
    std::string Get##S##Sound() const;   \
    void Set##S##Sound(const std::string& name);
    SLV_MATERIAL_SLOT_SOUND_STEMS(SLV_DECLARE_SLOT_SOUND)
#undef SLV_DECLARE_SLOT_SOUND

#define SLV_DECLARE_SOUND_TABLE(T, n, names, limits, L) \
    std::string Get##T##Sound(int index) const;          \
    void Set##T##Sound(int index, const std::string& name); \
    float Get##L(int index) const;                       \
    void Set##L(int index, float value);
    SLV_MATERIAL_SOUND_TABLES(SLV_DECLARE_SOUND_TABLE)
#undef SLV_DECLARE_SOUND_TABLE

    SoundSetMan* GetSoundSets() { return &mSoundSets; }

    ObjectSerial mSerial;  // what script references check the object against
    std::string mName;
    float mDensity = 1.0f;
    float mFriction = 0.0f;
    float mResMetals = 1.0f;
    float mResCarbon = 0.0f;
    float mResWater = 0.0f;
    float mResSilicon = 0.0f;
    bool mAllowSurfaceDeform = true;
    float mSurfaceDeformResistance = 1.0f;
    bool mAllowPenetratingParticles = true;
    bool mAllowMakingHoles = true;
    bool mAllowGrind = false;
    bool mAllowBurning = false;
    bool mAllowFreeze = false;
    bool mAllowMelting = true;
    bool mHardHits = false;
    SoundSetMan mSoundSets;
    float mAuriumChargePerKG = 0.0f;
    StringArray mAuriumChargePSNames;
    BasicArray<PS*> mAuriumChargePSs;
    DecalSettings mDentDecal;
    StringArray mDentPSNames;
    BasicArray<PS*> mDentPSs;
    IntervalI mDentShardsCount{1, 3};
    std::string mDentSound;
    float mEntryHoleParticlePowerMin = 0.0f;
    float mEntryHoleParticleSlowDown = 0.9f;
    DecalSettings mEntryHoleDecal;
    StringArray mEntryHolePSNames;
    BasicArray<PS*> mEntryHolePSs;
    IntervalI mEntryHoleShardsCount{1, 3};
    std::string mEntryHoleSound;
    float mExitHoleParticlePowerMin = 0.0f;
    float mExitHoleParticleSlowDown = 0.9f;
    DecalSettings mExitHoleDecal;
    StringArray mExitHolePSNames;
    BasicArray<PS*> mExitHolePSs;
    IntervalI mExitHoleShardsCount{1, 3};
    std::string mExitHoleSound;
    float mGrindMinImpulse = 100000.0f;
    float mGrindDelay = 0.2f;
    DecalSettings mGrindDecal;
    StringArray mGrindPSNames;
    BasicArray<PS*> mGrindPSs;
    IntervalF mGrindScalingImpulse{0.0f, 0.0f};
    IntervalF mGrindScalingScale{0.0f, 0.0f};
    IntervalI mGrindShardsCount{0, 0};
    std::string mGrindSounds[ImpulseSoundLevels];
    float mGrindSoundMinImpulses[ImpulseSoundLevels] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float mHitMinImpulse = 100000.0f;
    float mHitDelay = 0.2f;
    DecalSettings mHitDecal;
    StringArray mHitPSNames;
    BasicArray<PS*> mHitPSs;
    IntervalF mHitScalingImpulse{0.0f, 0.0f};
    IntervalF mHitScalingScale{0.0f, 0.0f};
    IntervalI mHitShardsCount{0, 0};
    std::string mHitSounds[ImpulseSoundLevels];
    float mHitSoundMinImpulses[ImpulseSoundLevels] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    DecalSettings mBreakDecal;
    IntervalF mBreakDecalsDistance{0.1f, 0.2f};
    DecalSettings mBreakEdgeDecal;
    IntervalF mBreakEdgeDecalsDistance{0.1f, 0.1f};
    std::string mBreakSounds[BreakSoundLevels];
    float mBreakSoundMinLineLengths[BreakSoundLevels] = {0.0f, 0.0f, 0.0f};
    float mTemperatureNormalizeSpeed = 0.001f;
    float mBurnTime = 1.0f;
    float mBurnStartTemperature = 0.8f;
    float mBurnStopTemperature = 0.7f;
    float mBurningWarmUpTriangle = 0.1f;
    StringArray mBurnPSNames;
    BasicArray<PS*> mBurnPSs;
    StringArray mAshPSNames;
    BasicArray<PS*> mAshPSs;
    DecalSettings mBurnDecal;
    float mTemperatureFrozen = -0.7f;
    float mTemperatureShatter = -0.99f;
    float mMeltSpeed = 1.0f;
    StringArray mMeltPSNames;
    BasicArray<PS*> mMeltPSs;
    DecalSettings mMeltDecal;
    bool mExplodeWhenBroken = false;
    StringArray mExplosionPSNames;
    BasicArray<PS*> mExplosionPSs;
    float mWheelMinVelocity = 2.0f;
    float mWheelFullVolumeAtVelocity = 10.0f;
    float mWheelPitch = 1.5f;
    float mWheelPitchAtVelocity = 40.0f;
};

// "Material, name: "..."; metals: ..; carbon: ..; water: ..; silicon: .."
std::ostream& operator<<(std::ostream& out, const Material& material);

}  // namespace SLV
