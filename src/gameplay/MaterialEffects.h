// What bodies show and sound like according to their materials: dents,
// wounds, grinding and hits at contacts, break lines, explosions, burning,
// ash, melting and Aurium charge. Effects copy the material's particle
// systems to the contact, paint its decals into the MO's texture, throw
// shards and play the sound set the impulse or break length chooses.
//
// Every random draw comes from the scene's generator, in a fixed order, so
// a seeded scene repeats an effect exactly. Nothing here reports an error:
// a missing material, system, decal picture or sound set skips that piece.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/Color.h"
#include "foundation/StringArray.h"
#include "foundation/Vector.h"
#include "physics/SceneLinks.h"

namespace SLV {

class DecalSettings;
class IntervalF;
class IntervalI;
class Material;
class MO;
class PS;
class SceneContent;
class SceneSounds;
struct SceneCore;
struct SceneStep;
struct SceneEditMode;
struct SceneLists;
struct BlueprintEditLists;
class TO;
struct MOContact;
template <typename T>
struct BasicArray;

class MaterialEffects
{
public:
    MaterialEffects(SceneCore& core, SceneContent& content, SceneSounds& sounds);
    ~MaterialEffects();
    MaterialEffects(const MaterialEffects&) = delete;
    MaterialEffects& operator=(const MaterialEffects&) = delete;

    void DentMO(MO* mo, VectorF point, VectorF velocity, VectorF normal, float decalSize, int32_t pointIndex);
    void DentTO(TO* to, VectorF point, VectorF velocity, VectorF normal);
    // The particle's velocity comes back slowed down by the material.
    void EntryWoundMO(MO* mo, int32_t triangle, VectorF point, VectorF& velocity, float weight, float decalSize,
                      int32_t pointIndex);
    void ExitWoundMO(MO* mo, int32_t triangle, VectorF point, VectorF& velocity, float decalSize,
                     int32_t pointIndex);
    void BreakMOEffects(MO* mo, int32_t firstPoint, int32_t count, bool playSound);
    void PaintDecalsAlongOutline(DecalSettings* decal, MO* mo, int32_t firstPoint, int32_t count,
                                 const IntervalF& spacing, uint8_t kind);

    // The per-MO passes of the physics step, run on this owner.
    MOStepHooks StepHooks();
    void TriggerMaterialEffects(MO* mo);
    // Whether a contact of the MO passes the first tests of the grind or hit
    // effects (a material on either side, the speed at the point): false only
    // when TriggerMaterialEffects would change nothing. Reads only.
    bool MaterialEffectsDue(const MO* mo) const;
    void TriggerGrindEffects(const MOContact& contact, MO* mo);
    void TriggerHitEffects(const MOContact& contact, MO* mo);
    void GrindMO(MO* mo, Material* material, VectorF point, VectorF direction, VectorF normal, float impulse,
                 int32_t pointIndex);
    void HitMO(MO* mo, Material* material, VectorF point, VectorF direction, VectorF normal, float impulse,
               int32_t pointIndex);
    void PlayGrindSound(MO* mo, Material* material, float impulse);
    void PlayHitSound(MO* mo, Material* material, float impulse);
    void PlayFootstepSound(MO* mo, Material* material, float impulse);

    void ExplodeMO(MO* mo);
    void SpawnBurnPSs(MO* mo);
    void SpawnAshPSs(MO* mo);
    void SpawnMeltPSs(MO* mo);
    void SpawnAuriumChargePSs(MO* mo);
    void UpdateMOThermalEffects(MO* mo);
    void UpdateMOAuriumCharge(MO* mo);
    void EmitAshAt(MO* mo, VectorF localPoint);
    // Heat or acid of a particle that hit the MO's outline at the point index.
    void HeatMOByParticle(MO* mo, int32_t pointIndex, float heat);
    void EtchMOByParticle(MO* mo, int32_t pointIndex, float power, float meltSpeed);
    void ApplyMaterialSettingsToAllMOs();

    // Newest first, at most 30 lines; only edit mode adds them.
    void AddEffTriggeredInfo(const std::string& text);
    std::string GetEffTriggeredInfo() const;
    std::string GetEffTriggeredInfoColors() const;
    // What edit mode shows of the effects triggered, newest first.
    StringArray mEffTriggeredInfo;

    // Shard particles of a colour; nothing for a transparent one.
    void EmitShards(ColorRGBA color, VectorF point, VectorF velocity, int32_t count);
    void EmitMOShards(MO* mo, int32_t count, float minSpeed, float maxSpeed);

private:
    enum class Emission
    {
        Boom,
        BoomWithVelocity,
        Explosion
    };
    // How one effect places its copies of the material's systems.
    struct SystemsPlacement
    {
        VectorF mPoint;
        bool mSwitchOffEffects = true;
        bool mSetDirection = true;
        // Start direction: the angle of mMirrored mirrored about mSurface's
        // line by 1 - mMirrorFactor * BulletBounceEffDir (0: no mirroring),
        // or mFixedDirection when mMirrorFactor is negative.
        VectorF mMirrored;
        VectorF mSurface;
        float mMirrorFactor = -1.0f;
        float mFixedDirection = 0.0f;
        const IntervalF* mScalingImpulse = nullptr;
        const IntervalF* mScalingScale = nullptr;
        float mImpulse = 0.0f;
        Emission mEmission = Emission::Boom;
        VectorF mVelocity;
    };
    void SpawnEffectSystems(const BasicArray<PS*>& systems, const SystemsPlacement& placement);
    // Draws the count and throws shards coloured by the MO's texture at the point.
    void Shards(const IntervalI& range, MO* mo, VectorF point, VectorF velocity);
    int32_t DrawShardCount(const IntervalI& range);
    void PaintEffectDecal(DecalSettings& decal, MO* mo, VectorF localPoint, float size, float angle,
                          int32_t pointIndex);
    void SpawnLinkedSystems(MO* mo, int32_t kind);
    void TakeBurningSettings(MO* mo, const Material* material);
    bool InPenetrationRange(const MO* mo, int32_t pointIndex) const;

    SceneStep& mStep;
    SceneEditMode& mMode;
    SceneLists& mLists;
    BlueprintEditLists& mEditLists;
    SceneContent& mContent;
    SceneSounds& mSounds;
    // The shards system every shard copy comes from, read once from the
    // material-PS file "Shards.png".
    std::unique_ptr<PS> mShardsPS;
};

}  // namespace SLV
