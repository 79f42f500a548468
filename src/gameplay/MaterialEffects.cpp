#include "gameplay/MaterialEffects.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "assembly/Assembly.h"
#include "audio/SoundSet.h"
#include "foundation/File.h"
#include "foundation/Interval.h"
#include "foundation/Strings.h"
#include "gameplay/SceneContent.h"
#include "geometry/Polygon.h"
#include "particles/PS.h"
#include "physics/MO.h"
#include "physics/MOContacts.h"
#include "physics/grid/WorldGrid.h"
#include "physics/materials/Material.h"
#include "world/BlueprintEditLists.h"
#include "world/SceneEditMode.h"
#include "world/SceneLists.h"
#include "world/SceneSounds.h"
#include "world/SceneStep.h"
#include "world/TO.h"

namespace SLV {

namespace {

constexpr float FullTurn = 6.2831855f;
constexpr int32_t MaxInfoLines = 30;

// Indexes of MO::mLinkedEffectPSCounts.
enum LinkedKind
{
    KindAurium = 0,
    KindBurn = 1,
    KindAsh = 2,
    KindMelt = 3
};

Material* MaterialOf(MO* mo)
{
    return mo->mUsePhysicsMaterial ? mo->mPhysicsMaterial : mo->mPrivateMaterial;
}

float AngleOf(VectorF v) { return std::atan2(v.mY, v.mX); }

// d mirrored about the line of the surface direction s by the factor f:
// 1 keeps d, -1 mirrors it fully.
VectorF Mirror(VectorF d, VectorF s, float f)
{
    const float a = std::atan2(s.mY, s.mX);
    const float c = std::cos(a), sn = std::sin(a);
    const float t = d.mX * c + d.mY * sn;
    const float n = d.mY * c - d.mX * sn;
    return {t * c - f * n * sn, t * sn + f * n * c};
}

// The impulse mapped from [i0, i1] onto [s0, s1], held at the ends.
float ScaleForImpulse(const IntervalF& impulses, const IntervalF& scales, float impulse)
{
    if (impulse <= impulses.mMinValue)
        return scales.mMinValue;
    if (impulse >= impulses.mMaxValue)
        return scales.mMaxValue;
    return scales.mMinValue + (scales.mMaxValue - scales.mMinValue) * (impulse - impulses.mMinValue) /
                                  (impulses.mMaxValue - impulses.mMinValue);
}

void SwitchOffImpactEffects(PS* ps)
{
    ps->mAllowEffectDent = false;
    for (int32_t i = 0; i < ps->mChildPSs.count; ++i)
        SwitchOffImpactEffects(ps->mChildPSs.data[i]);
}

void SwitchOffHoleEffects(PS* ps)
{
    ps->mAllowEffectHoles = false;
    for (int32_t i = 0; i < ps->mChildPSs.count; ++i)
        SwitchOffHoleEffects(ps->mChildPSs.data[i]);
}

VectorF TriangleCentroid(const MO* mo, int32_t triangle)
{
    const PolygonTriangle& t = mo->mShape.mTriangles.data[triangle];
    const VectorF* p = mo->mShape.mPoints.data;
    return (p[t.mA] + p[t.mB] + p[t.mC]) * 0.33333334f;
}

bool ValidTriangle(const MO* mo, int32_t triangle)
{
    return triangle >= 0 && triangle < mo->mShape.mTriangles.count;
}

std::string Number(float value) { return FloatToString(value, 2); }

bool HasInPenetration(const PenetrationRegion& r, int32_t x)
{
    const int32_t f = r.mEntryEdge, l = r.mExitEdge;
    return f <= l ? (f <= x && x <= l) : (x >= f || x <= l);
}

}  // namespace

MaterialEffects::MaterialEffects(SceneCore& core, SceneContent& content, SceneSounds& sounds)
    : mStep(StepOf(core)),
      mMode(EditModeOf(core)),
      mLists(ListsOf(core)),
      mEditLists(BlueprintEditListsOf(core)),
      mContent(content),
      mSounds(sounds)
{
}

MaterialEffects::~MaterialEffects() = default;

MOStepHooks MaterialEffects::StepHooks()
{
    MOStepHooks hooks;
    hooks.context = this;
    hooks.triggerMaterialEffects = [](void* e, MO* mo) { static_cast<MaterialEffects*>(e)->TriggerMaterialEffects(mo); };
    hooks.materialEffectsDue = [](void* e, const MO* mo) {
        return static_cast<const MaterialEffects*>(e)->MaterialEffectsDue(mo);
    };
    hooks.updateThermalEffects = [](void* e, MO* mo) { static_cast<MaterialEffects*>(e)->UpdateMOThermalEffects(mo); };
    hooks.updateAuriumCharge = [](void* e, MO* mo) { static_cast<MaterialEffects*>(e)->UpdateMOAuriumCharge(mo); };
    return hooks;
}

// ---- Common steps

void MaterialEffects::SpawnEffectSystems(const BasicArray<PS*>& systems, const SystemsPlacement& placement)
{
    for (int32_t i = 0; i < systems.count; ++i)
    {
        PS* source = systems.data[i];
        if (!source)
            continue;
        PS* p = mContent.AddPSCopy(source, true, nullptr);
        if (!p)
            continue;
        // Effect particles never set off further effects.
        if (placement.mSwitchOffEffects)
        {
            SwitchOffImpactEffects(p);
            SwitchOffHoleEffects(p);
        }
        p->mPosition = placement.mPoint;
        if (placement.mSetDirection)
        {
            if (placement.mMirrorFactor >= 0.0f)
            {
                const float f = 1.0f - placement.mMirrorFactor * p->mBulletBounceEffDir;
                p->SetStartDirection(AngleOf(Mirror(placement.mMirrored, placement.mSurface, f)));
            }
            else
                p->SetStartDirection(placement.mFixedDirection);
        }
        if (placement.mScalingImpulse)
            p->SetScalingRatio(
                ScaleForImpulse(*placement.mScalingImpulse, *placement.mScalingScale, placement.mImpulse));
        switch (placement.mEmission)
        {
        case Emission::Boom: p->EmitBoom(false); break;
        case Emission::BoomWithVelocity: p->EmitBoomWithVelocity(placement.mVelocity); break;
        case Emission::Explosion: p->EmitBoom(true); break;
        }
        p->UpdateEmitting();
        if (!p->mHidden && p->mEmitBoomRequested)
        {
            p->EmitBoom(true);
            p->mEmitBoomRequested = false;
        }
        p->mDeleteWhenEmpty = true;
    }
}

int32_t MaterialEffects::DrawShardCount(const IntervalI& range)
{
    if (range.mMinValue == range.mMaxValue)
        return range.mMinValue;
    return mStep.mRandom.GetRandomI(range.mMinValue, range.mMaxValue);
}

void MaterialEffects::Shards(const IntervalI& range, MO* mo, VectorF point, VectorF velocity)
{
    const int32_t count = DrawShardCount(range);
    if (count <= 0)
        return;
    ColorRGBA colour = mo->GetTextureColorAt(mo->GetLocalPointFromWorldPoint(point));
    if (colour.mAlpha == 0)
        return;
    mo->ApplyTemperatureTint(colour);
    EmitShards(colour, point, velocity, count);
}

void MaterialEffects::PaintEffectDecal(DecalSettings& decal, MO* mo, VectorF localPoint, float size, float angle,
                                       int32_t pointIndex)
{
    if (!decal.mTexture.empty())
        mo->PaintDecal(decal, localPoint, size, angle, mStep.mRandom, 3, pointIndex);
}

// ---- Dents and wounds

void MaterialEffects::DentMO(MO* mo, VectorF point, VectorF velocity, VectorF normal, float decalSize,
                             int32_t pointIndex)
{
    Material* material = mo ? MaterialOf(mo) : nullptr;
    if (!material)
        return;
    PaintEffectDecal(material->mDentDecal, mo, mo->GetLocalPointFromWorldPoint(point), decalSize,
                     AngleOf(velocity) - mo->mOrientation, pointIndex);
    SystemsPlacement placement;
    placement.mPoint = point;
    placement.mMirrored = -velocity;
    placement.mSurface = normal;
    placement.mMirrorFactor = 2.0f;
    SpawnEffectSystems(material->mDentPSs, placement);
    Shards(material->mDentShardsCount, mo, point, Mirror(-velocity, normal, -1.0f) * 0.1f);
    SoundSet* set = material->mDentSound.empty() ? nullptr : material->mSoundSets.GetByName(material->mDentSound);
    Sound* sound = set ? mo->PlayEffectSound(set) : nullptr;
    if (mMode.mEditMode)
    {
        AddEffTriggeredInfo("DENT on MO: " + mo->mName + " MATERIAL: " + material->mName);
        if (sound)
            AddEffTriggeredInfo("DENT SOUND MO: " + mo->mName + " MATERIAL: " + material->mName +
                                "SOUND: " + material->mDentSound);
    }
}

void MaterialEffects::DentTO(TO* to, VectorF point, VectorF velocity, VectorF normal)
{
    Material* material = to ? to->mPhysicsMaterial : nullptr;
    if (!material)
        return;
    SystemsPlacement placement;
    placement.mPoint = point;
    placement.mMirrored = -velocity;
    placement.mSurface = normal;
    placement.mMirrorFactor = 2.0f;
    SpawnEffectSystems(material->mDentPSs, placement);
    const int32_t count = DrawShardCount(material->mDentShardsCount);
    if (count > 0)
    {
        // Terrain has no texture to read: a grey of 80 to 120.
        mStep.mRandom.GetRandom();
        const uint8_t c = uint8_t(80 + int32_t(41.0 * double(mStep.mRandom.GetState()) / 2147483648.0));
        EmitShards(ColorRGBA(c, c, c, 255), point, Mirror(-velocity, normal, -1.0f) * 0.064f, count);
    }
    SoundSet* set = material->mDentSound.empty() ? nullptr : material->mSoundSets.GetByName(material->mDentSound);
    Sound* sound = set ? mSounds.PlayEffectSound(set, point) : nullptr;
    if (mMode.mEditMode)
    {
        AddEffTriggeredInfo("DENT on TO, MATERIAL: " + material->mName);
        if (sound)
            AddEffTriggeredInfo("DENT SOUND TO: MATERIAL: " + material->mName + "SOUND: " + material->mDentSound);
    }
}

void MaterialEffects::EntryWoundMO(MO* mo, int32_t triangle, VectorF point, VectorF& velocity, float weight,
                                   float decalSize, int32_t pointIndex)
{
    Material* material = mo ? MaterialOf(mo) : nullptr;
    if (!material)
        return;
    const VectorF v = velocity;
    if (ValidTriangle(mo, triangle))
        PaintEffectDecal(material->mEntryHoleDecal, mo, TriangleCentroid(mo, triangle), decalSize,
                         AngleOf(v) - mo->mOrientation, pointIndex);
    const VectorF moVelocity = mo->GetVelocityOfWorldPoint(point);
    SystemsPlacement placement;
    placement.mPoint = point;
    placement.mFixedDirection = -AngleOf(v);
    placement.mEmission = Emission::BoomWithVelocity;
    placement.mVelocity = moVelocity;
    SpawnEffectSystems(material->mEntryHolePSs, placement);
    Shards(material->mEntryHoleShardsCount, mo, point, v * 0.7f + moVelocity);
    const float slowDown = material->mEntryHoleParticleSlowDown;
    mo->PushAtWorldPoint(point, v, (1.0f - slowDown) * weight);
    velocity = v * slowDown;
    const std::string& name = material->mEntryHoleSound;
    SoundSet* set = name.empty() ? nullptr : material->mSoundSets.GetByName(name);
    Sound* sound = set ? mo->PlayEffectSound(set) : nullptr;
    if (mMode.mEditMode)
    {
        AddEffTriggeredInfo("ENTRY WOUND on MO: " + mo->mName + " MATERIAL: " + material->mName);
        if (sound)
            AddEffTriggeredInfo("ENTRY WOUND SOUND MO: MATERIAL: " + mo->mName + " MATERIAL: " + material->mName +
                                "SOUND: " + name);
    }
}

void MaterialEffects::ExitWoundMO(MO* mo, int32_t triangle, VectorF point, VectorF& velocity, float decalSize,
                                  int32_t pointIndex)
{
    Material* material = mo ? MaterialOf(mo) : nullptr;
    if (!material)
        return;
    const VectorF v = velocity;
    if (ValidTriangle(mo, triangle))
        PaintEffectDecal(material->mExitHoleDecal, mo, TriangleCentroid(mo, triangle), decalSize,
                         AngleOf(v) - mo->mOrientation, pointIndex);
    const VectorF moVelocity = mo->GetVelocityOfWorldPoint(point);
    SystemsPlacement placement;
    placement.mPoint = point;
    placement.mFixedDirection = AngleOf(v);
    placement.mEmission = Emission::BoomWithVelocity;
    placement.mVelocity = moVelocity;
    SpawnEffectSystems(material->mExitHolePSs, placement);
    Shards(material->mExitHoleShardsCount, mo, point, v * 0.7f + moVelocity);
    velocity = v * material->mExitHoleParticleSlowDown;
    const std::string& name = material->mExitHoleSound;
    SoundSet* set = name.empty() ? nullptr : material->mSoundSets.GetByName(name);
    Sound* sound = set ? mo->PlayEffectSound(set) : nullptr;
    if (mMode.mEditMode)
    {
        AddEffTriggeredInfo("EXIT WOUND on MO: " + mo->mName + " MATERIAL: " + material->mName);
        if (sound)
            AddEffTriggeredInfo("EXIT WOUND SOUND MO: MATERIAL: " + mo->mName + " MATERIAL: " + material->mName +
                                "SOUND: " + name);
    }
}

// ---- Break lines

void MaterialEffects::BreakMOEffects(MO* mo, int32_t firstPoint, int32_t count, bool playSound)
{
    Material* material = mo ? MaterialOf(mo) : nullptr;
    if (!material)
        return;
    PaintDecalsAlongOutline(&material->mBreakEdgeDecal, mo, firstPoint, count, material->mBreakEdgeDecalsDistance,
                            2);
    PaintDecalsAlongOutline(&material->mBreakDecal, mo, firstPoint, count, material->mBreakDecalsDistance, 3);
    float length = 0.0f;
    const int32_t n = mo->mShape.mOutlineCount;
    if (n > 2 && n <= mo->mShape.mPoints.count)
    {
        const VectorF* p = mo->mShape.mPoints.data;
        int32_t i = std::clamp(firstPoint, 0, n - 1);
        for (int32_t k = 0; k < count - 1; ++k)
        {
            const int32_t next = i + 1 < n ? i + 1 : 0;
            length += (p[next] - p[i]).GetLength();
            i = next;
        }
    }
    std::string name;
    Sound* sound = nullptr;
    if (playSound)
    {
        name = material->GetBreakSoundName(length);
        if (SoundSet* set = name.empty() ? nullptr : material->mSoundSets.GetByName(name))
            sound = mo->PlayEffectSound(set);
    }
    if (mMode.mEditMode)
    {
        AddEffTriggeredInfo("BREAK MO: " + mo->mName + " MATERIAL: " + material->mName +
                            " BREAK LINE LENGTH: " + Number(length));
        if (sound)
            AddEffTriggeredInfo("BREAK SOUND MO: " + mo->mName + " MATERIAL: " + material->mName +
                                " SOUND: " + name);
    }
}

void MaterialEffects::PaintDecalsAlongOutline(DecalSettings* decal, MO* mo, int32_t firstPoint, int32_t count,
                                              const IntervalF& spacing, uint8_t kind)
{
    if (!mo || !decal || decal->mTexture.empty())
        return;
    const int32_t n = std::min(mo->mOutline.count, mo->mShape.mOutlineCount);
    if (n <= 0)
        return;
    RandomGenerator& random = mStep.mRandom;
    // Spacings below 0.01 would paint without end.
    const float low = std::max(spacing.mMinValue, 0.01f), high = std::max(spacing.mMaxValue, 0.01f);
    auto draw = [&] { return low == high ? low : random.GetRandomF(low, high); };
    float s = draw();
    const VectorF* world = mo->mOutline.data;
    int32_t at = std::clamp(firstPoint, 0, n - 1);
    mo->PaintDecal(*decal, mo->GetLocalPointFromWorldPoint(world[at]), 1.0f, 0.0f, random, kind, at);
    VectorF position = world[at];
    float angle = 0.0f;
    int32_t remaining = count;
    while (remaining > 0)
    {
        const int32_t next = at + 1 < n ? at + 1 : 0;
        const VectorF segment = world[next] - position;
        const float length = segment.GetLength();
        if (length <= s)
        {
            s -= length;
            at = next;
            position = world[at];
            --remaining;
            continue;
        }
        position = position + segment * (s / length);
        s = draw();
        random.GetRandom();
        angle = float(double(random.GetState()) / 2147483647.0) * FullTurn;
        mo->PaintDecal(*decal, mo->GetLocalPointFromWorldPoint(position), 1.0f, angle, random, kind, at);
    }
    mo->PaintDecal(*decal, mo->GetLocalPointFromWorldPoint(world[at]), 1.0f, angle, random, kind, at);
}

// ---- Contacts of a physics step

void MaterialEffects::TriggerMaterialEffects(MO* mo)
{
    if (!mo)
        return;
    for (int32_t i = 0; i < mo->mPointContacts.count; ++i)
    {
        TriggerGrindEffects(mo->mPointContacts.data[i], mo);
        TriggerHitEffects(mo->mPointContacts.data[i], mo);
    }
    for (int32_t i = 0; i < mo->mLineContacts.count; ++i)
    {
        TriggerGrindEffects(mo->mLineContacts.data[i], mo);
        TriggerHitEffects(mo->mLineContacts.data[i], mo);
    }
}

bool MaterialEffects::MaterialEffectsDue(const MO* mo) const
{
    const Material* own = mo->mUsePhysicsMaterial ? mo->mPhysicsMaterial : mo->mPrivateMaterial;
    // The speed tests are those of TriggerGrindEffects and TriggerHitEffects,
    // term for term, so that an MO they would pass is never left out.
    auto due = [this, mo, own](const MOContact& contact) {
        const int32_t index = contact.mIndex;
        if (const TerrainLine* line = contact.mTerrainLine)
        {
            const Material* terrain = line->mOwner ? line->mOwner->mPhysicsMaterial : nullptr;
            if ((!own && !terrain) || index < 0)
                return false;
            return mo->GetVelocityOfOutlinePoint(index).GetLengthSquared() > 25.0f ||
                   mo->GetCommittedVelocityOfOutlinePoint(index).GetLengthSquared() > 4.0f;
        }
        const MO* other = contact.mMOLine ? contact.mMOLine->mMO : nullptr;
        if (!other || (!own && !(other->mUsePhysicsMaterial ? other->mPhysicsMaterial : other->mPrivateMaterial)))
            return false;
        const int32_t otherIndex = contact.mMOLine->mEdge;
        const VectorF hit =
            other->GetCommittedVelocityOfOutlinePoint(otherIndex) - mo->GetCommittedVelocityOfOutlinePoint(index);
        if (hit.GetLengthSquared() > 4.0f)
            return true;
        if (index < 0 || index >= mo->mPointDisplacements.count || otherIndex < 0 ||
            otherIndex >= other->mPointDisplacements.count)
            return false;
        const VectorF grind = (other->mPointDisplacements.data[otherIndex] - mo->mPointDisplacements.data[index]) *
                              mStep.mPhysicsFrequency;
        return grind.GetLengthSquared() > 25.0f;
    };
    for (int32_t i = 0; i < mo->mPointContacts.count; ++i)
        if (due(mo->mPointContacts.data[i]))
            return true;
    for (int32_t i = 0; i < mo->mLineContacts.count; ++i)
        if (due(mo->mLineContacts.data[i]))
            return true;
    return false;
}

bool MaterialEffects::InPenetrationRange(const MO* mo, int32_t pointIndex) const
{
    for (int32_t i = 0; i < mo->mPenetrationRegions.count; ++i)
        if (HasInPenetration(mo->mPenetrationRegions.data[i], pointIndex))
            return true;
    return false;
}

void MaterialEffects::TriggerGrindEffects(const MOContact& contact, MO* mo)
{
    const int32_t index = contact.mIndex;
    const VectorF w = contact.mAccumulatedImpulse;
    if (const TerrainLine* line = contact.mTerrainLine)
    {
        if (mo->GetVelocityOfOutlinePoint(index).GetLengthSquared() <= 25.0f)
            return;
        Material* own = MaterialOf(mo);
        Material* terrain = line->mOwner ? line->mOwner->mPhysicsMaterial : nullptr;
        if ((!own && !terrain) || index < 0)
            return;
        const VectorF e(line->mDirectionCos, line->mDirectionSin);
        const float g = std::fabs(w.mX * e.mX + w.mY * e.mY);
        const float normalPart = std::fabs(w.mX * e.mY - w.mY * e.mX);
        if (normalPart > g)
            return;
        bool sounds[2] = {true, true};
        if (own && terrain && own->mHardHits != terrain->mHardHits)
        {
            sounds[0] = !own->mHardHits;
            sounds[1] = !terrain->mHardHits;
        }
        Material* materials[2] = {own, terrain};
        for (int k = 0; k < 2; ++k)
        {
            Material* material = materials[k];
            if (!material)
                continue;
            mo->mMaxGrindImpulseReached = std::max(mo->mMaxGrindImpulseReached, g);
            if (g > material->mGrindMinImpulse)
            {
                GrindMO(mo, material, contact.mHitPoint + line->mNormal * 0.01f, -w, line->mNormal, g, index);
                if (sounds[k])
                    PlayGrindSound(mo, material, g);
            }
        }
        return;
    }
    MO* other = contact.mMOLine ? contact.mMOLine->mMO : nullptr;
    if (!other || index < 0 || index >= mo->mPointDisplacements.count)
        return;
    const int32_t otherIndex = contact.mMOLine->mEdge;
    if (otherIndex < 0 || otherIndex >= other->mPointDisplacements.count)
        return;
    const VectorF r =
        (other->mPointDisplacements.data[otherIndex] - mo->mPointDisplacements.data[index]) * mStep.mPhysicsFrequency;
    if (r.GetLengthSquared() <= 25.0f)
        return;
    Material* own = MaterialOf(mo);
    Material* theirs = MaterialOf(other);
    const bool sound = !(own && theirs && own->mHardHits != theirs->mHardHits) || !own->mHardHits;
    const float g = w.GetLength();
    Material* materials[2] = {own, theirs};
    for (Material* material : materials)
    {
        if (!material)
            continue;
        mo->mMaxGrindImpulseReached = std::max(mo->mMaxGrindImpulseReached, g);
        if (g > material->mGrindMinImpulse && !InPenetrationRange(mo, index))
        {
            GrindMO(mo, material, contact.mHitPoint, mo->GetVelocityOfWorldPoint(contact.mHitPoint),
                    contact.mNormal, g, index);
            if (sound)
                PlayGrindSound(mo, material, g);
        }
    }
}

void MaterialEffects::TriggerHitEffects(const MOContact& contact, MO* mo)
{
    const int32_t index = contact.mIndex;
    const VectorF w = contact.mAccumulatedImpulse;
    if (const TerrainLine* line = contact.mTerrainLine)
    {
        if (mo->GetCommittedVelocityOfOutlinePoint(index).GetLengthSquared() <= 4.0f)
            return;
        Material* own = MaterialOf(mo);
        Material* terrain = line->mOwner ? line->mOwner->mPhysicsMaterial : nullptr;
        if ((!own && !terrain) || index < 0)
            return;
        const VectorF e(line->mDirectionCos, line->mDirectionSin);
        const float h = std::fabs(w.mX * e.mY - w.mY * e.mX);
        if (h < std::fabs(w.mX * e.mX + w.mY * e.mY))
            return;
        bool sounds[2] = {true, true};
        if (own && terrain && own->mHardHits != terrain->mHardHits)
        {
            sounds[0] = !own->mHardHits;
            sounds[1] = !terrain->mHardHits;
        }
        const VectorF point = contact.mHitPoint + line->mNormal * 0.01f;
        if (own)
        {
            mo->mMaxHitImpulseReached = std::max(mo->mMaxHitImpulseReached, h);
            if (h > own->mHitMinImpulse)
            {
                if (terrain && mo->mSoundDelays2.Add(own, terrain->mHitDelay))
                    HitMO(mo, own, point, -w, line->mNormal, h, index);
                if (mo->mWheel)
                    mo->StartWheelSound(terrain);
                else if (sounds[0] && !mo->mFoot)
                    PlayHitSound(mo, own, h);
            }
            else if (mo->mWheel)
                mo->StartWheelSound(terrain);
            else if (!mo->mFoot)
                PlayHitSound(mo, own, h);
        }
        if (terrain)
        {
            mo->mMaxHitImpulseReached = std::max(mo->mMaxHitImpulseReached, h);
            const bool above = h > terrain->mHitMinImpulse;
            if (above && mo->mSoundDelays2.Add(terrain, terrain->mHitDelay))
                HitMO(mo, terrain, point, -w, line->mNormal, h, index);
            if (mo->mWheel)
                mo->StartWheelSound(terrain);
            else if (!above || sounds[1])
            {
                if (mo->mFoot)
                    PlayFootstepSound(mo, terrain, h);
                else
                    PlayHitSound(mo, terrain, h);
            }
        }
        return;
    }
    MO* other = contact.mMOLine ? contact.mMOLine->mMO : nullptr;
    if (!other)
        return;
    const int32_t otherIndex = contact.mMOLine->mEdge;
    const VectorF r =
        other->GetCommittedVelocityOfOutlinePoint(otherIndex) - mo->GetCommittedVelocityOfOutlinePoint(index);
    if (r.GetLengthSquared() <= 4.0f)
        return;
    Material* own = MaterialOf(mo);
    Material* theirs = MaterialOf(other);
    const bool anyFoot = mo->mFoot || other->mFoot;
    const bool anyWheel = mo->mWheel || other->mWheel;
    bool sounds[2] = {true, true};
    if (own && theirs && own->mHardHits != theirs->mHardHits)
    {
        sounds[0] = !own->mHardHits;
        sounds[1] = !theirs->mHardHits;
    }
    const float h = w.GetLength();
    const VectorF velocity = mo->GetVelocityOfWorldPoint(contact.mHitPoint);
    if (own)
    {
        mo->mMaxHitImpulseReached = std::max(mo->mMaxHitImpulseReached, h);
        if (h > own->mHitMinImpulse && !InPenetrationRange(mo, index) && mo->mSoundDelays2.Add(own, own->mHitDelay))
            HitMO(mo, own, contact.mHitPoint, velocity, contact.mNormal, h, index);
        if (anyWheel)
        {
            if (mo->mWheel)
                mo->StartWheelSound(theirs);
        }
        else if (!anyFoot)
        {
            if (sounds[0])
                PlayHitSound(mo, own, h);
        }
        else if (other->mFoot)
            PlayFootstepSound(mo, own, h);
    }
    if (theirs)
    {
        other->mMaxHitImpulseReached = std::max(other->mMaxHitImpulseReached, h);
        if (h > theirs->mHitMinImpulse && !InPenetrationRange(mo, index) &&
            mo->mSoundDelays2.Add(theirs, theirs->mHitDelay))
            HitMO(mo, theirs, contact.mHitPoint, velocity, contact.mNormal, h, index);
        if (anyWheel)
        {
            if (other->mWheel)
                other->StartWheelSound(own);
        }
        else if (!anyFoot)
        {
            if (sounds[1])
                PlayHitSound(mo, theirs, h);
        }
        else if (mo->mFoot)
            PlayFootstepSound(mo, theirs, h);
    }
}

void MaterialEffects::GrindMO(MO* mo, Material* material, VectorF point, VectorF direction, VectorF normal,
                              float impulse, int32_t pointIndex)
{
    if (!mo || !material)
        return;
    PaintEffectDecal(material->mGrindDecal, mo, mo->GetLocalPointFromWorldPoint(point), 1.0f,
                     AngleOf(direction) - mo->mOrientation, pointIndex);
    SystemsPlacement placement;
    placement.mPoint = point;
    placement.mMirrored = -direction;
    placement.mSurface = normal;
    placement.mMirrorFactor = 10.0f;
    placement.mScalingImpulse = &material->mGrindScalingImpulse;
    placement.mScalingScale = &material->mGrindScalingScale;
    placement.mImpulse = impulse;
    SpawnEffectSystems(material->mGrindPSs, placement);
    Shards(material->mGrindShardsCount, mo, point, Mirror(-direction, normal, -1.0f) * 0.1f);
    if (mMode.mEditMode)
        AddEffTriggeredInfo("GRIND MO: " + mo->mName + " MATERIAL: " + material->mName +
                            " GRIND IMPULSE: " + Number(impulse));
}

void MaterialEffects::HitMO(MO* mo, Material* material, VectorF point, VectorF direction, VectorF normal,
                            float impulse, int32_t pointIndex)
{
    if (!mo || !material)
        return;
    PaintEffectDecal(material->mHitDecal, mo, mo->GetLocalPointFromWorldPoint(point), 1.0f,
                     AngleOf(direction) - mo->mOrientation, pointIndex);
    SystemsPlacement placement;
    placement.mPoint = point;
    placement.mFixedDirection = AngleOf(-direction);
    placement.mScalingImpulse = &material->mHitScalingImpulse;
    placement.mScalingScale = &material->mHitScalingScale;
    placement.mImpulse = impulse;
    (void)normal;
    SpawnEffectSystems(material->mHitPSs, placement);
    Shards(material->mHitShardsCount, mo, point, -direction * 0.1f);
    if (mMode.mEditMode)
        AddEffTriggeredInfo("HIT MO: " + mo->mName + " MATERIAL: " + material->mName +
                            " HIT IMPULSE: " + Number(impulse));
}

void MaterialEffects::PlayGrindSound(MO* mo, Material* material, float impulse)
{
    if (!mo || !material)
        return;
    const std::string name = material->GetGrindSoundName(impulse);
    SoundSet* set = name.empty() ? nullptr : material->mSoundSets.GetByName(name);
    if (!set)
        return;
    mo->PlayEffectSound(set);
    // Listed also when the MO's delay held the sound back.
    if (mMode.mEditMode)
        AddEffTriggeredInfo("GRIND SOUND MO: " + mo->mName + " MATERIAL: " + material->mName +
                            " HIT IMPULSE: " + Number(impulse) + " SOUND: " + name);
}

void MaterialEffects::PlayHitSound(MO* mo, Material* material, float impulse)
{
    if (!mo || !material)
        return;
    const std::string name = material->GetHitSoundName(impulse);
    SoundSet* set = name.empty() ? nullptr : material->mSoundSets.GetByName(name);
    if (set && mo->PlayEffectSound(set) && mMode.mEditMode)
        AddEffTriggeredInfo("HIT SOUND MO: " + mo->mName + " MATERIAL: " + material->mName +
                            " HIT IMPULSE: " + Number(impulse) + " SOUND: " + name);
}

void MaterialEffects::PlayFootstepSound(MO* mo, Material* material, float impulse)
{
    if (!mo || !material)
        return;
    const std::string name = material->GetFootstepSoundName(impulse);
    SoundSet* set = name.empty() ? nullptr : material->mSoundSets.GetByName(name);
    if (set && mo->PlayEffectSound(set) && mMode.mEditMode)
        AddEffTriggeredInfo("FOOTSTEP SOUND MO: " + mo->mName + " MATERIAL: " + material->mName +
                            " HIT IMPULSE: " + Number(impulse) + " SOUND: " + name);
}

// ---- Explosions, burning, ash, melting and Aurium

void MaterialEffects::ExplodeMO(MO* mo)
{
    if (!mo)
        return;
    if (Material* material = MaterialOf(mo))
    {
        SystemsPlacement placement;
        placement.mPoint = mo->mPosition;
        placement.mSwitchOffEffects = false;
        placement.mSetDirection = false;
        placement.mEmission = Emission::Explosion;
        SpawnEffectSystems(material->mExplosionPSs, placement);
    }
    mo->mExploded = true;
}

void MaterialEffects::TakeBurningSettings(MO* mo, const Material* material)
{
    if (mo->mHeatSettingsApplied || !material)
        return;
    mo->ApplyMaterialHeatSettings(material, mo->mMassPerElement);
    mo->mHeatSettingsApplied = true;
}

void MaterialEffects::SpawnLinkedSystems(MO* mo, int32_t kind)
{
    Material* material = mo ? MaterialOf(mo) : nullptr;
    if (!material)
        return;
    if (kind != KindAurium)
        TakeBurningSettings(mo, material);
    const BasicArray<PS*>& systems = kind == KindAurium ? material->mAuriumChargePSs
                                     : kind == KindBurn ? material->mBurnPSs
                                     : kind == KindAsh  ? material->mAshPSs
                                                        : material->mMeltPSs;
    for (int32_t i = 0; i < systems.count; ++i)
    {
        PS* source = systems.data[i];
        PS* p = source ? mContent.AddPSCopy(source, true, nullptr) : nullptr;
        if (!p)
            continue;
        p->mAuriumEffect = kind == KindAurium;
        p->mBurnEffect = kind == KindBurn;
        p->mAshEffect = kind == KindAsh;
        p->mMeltEffect = kind == KindMelt;
        p->mMOLinked = mo;
        p->mMOLinkLocalPoint = VectorF();
        p->mMOLinkDirection = 0.0f;
        p->mDoMoveByLinkedMO = true;
        p->mDoRotateByLinkedMO = false;
        p->mDoRotateLineByLinkedMO = false;
        if (p->mBurnEffect && !p->mAshEffect)
            p->SwitchOnEmitting();
        mo->LinkPS(p);
    }
}

void MaterialEffects::SpawnBurnPSs(MO* mo) { SpawnLinkedSystems(mo, KindBurn); }
void MaterialEffects::SpawnAshPSs(MO* mo) { SpawnLinkedSystems(mo, KindAsh); }
void MaterialEffects::SpawnMeltPSs(MO* mo) { SpawnLinkedSystems(mo, KindMelt); }
void MaterialEffects::SpawnAuriumChargePSs(MO* mo) { SpawnLinkedSystems(mo, KindAurium); }

void MaterialEffects::UpdateMOAuriumCharge(MO* mo)
{
    if (!mo)
        return;
    const bool requested = mo->mAuriumCharging;
    if (requested && mo->mLinkedEffectPSCounts[KindAurium] == 0)
        SpawnAuriumChargePSs(mo);
    if (mo->mLinkedEffectPSCounts[KindAurium] > 0)
        for (int32_t i = mo->mLinkedPSs.count - 1; i >= 0; --i)
        {
            PS* p = mo->mLinkedPSs.data[i];
            if (!p || !p->mAuriumEffect)
                continue;
            if (requested)
            {
                p->mEmittingStopTimer = 0.1f;
                if (!p->mParticleEmitting)
                {
                    p->mEmittingStopMin = p->mEmittingStopMax = 0.1f;
                    p->mEmittingDelayMin = p->mEmittingDelayMax = 0.0f;
                    p->mEmittingDelayTimer = 0.0f;
                    p->SwitchOnEmitting();
                }
            }
            else if (p->mParticleEmitting && p->mEmittingStopTimer <= 0.0f)
                p->mEmittingStopTimer = 0.1f;
        }
    // The request lives for one step.
    mo->mAuriumCharging = false;
}

void MaterialEffects::UpdateMOThermalEffects(MO* mo)
{
    if (!mo || mo->mShape.mTriangleHeat.count == 0)
        return;
    Material* material = MaterialOf(mo);
    TakeBurningSettings(mo, material);
    if (material)
        for (int32_t i = 0; i < mo->mShape.mTriangleHeat.count; ++i)
        {
            TriangleHeat& record = mo->mShape.mTriangleHeat.data[i];
            const bool centred = ValidTriangle(mo, i);
            if (record.mBurning && record.mBurnEmissionCount > 0 && !material->mBurnDecal.mTexture.empty())
            {
                --record.mBurnEmissionCount;
                const float angle = mStep.mRandom.GetRandom() * FullTurn;
                if (centred)
                    mo->PaintDecal(material->mBurnDecal, TriangleCentroid(mo, i), 1.0f, angle, mStep.mRandom, 0, -1);
            }
            if (record.mMelting && record.mMeltEmissionCount > 0 && !material->mMeltDecal.mTexture.empty())
            {
                --record.mMeltEmissionCount;
                const float angle = mStep.mRandom.GetRandom() * FullTurn;
                if (centred)
                    mo->PaintDecal(material->mMeltDecal, TriangleCentroid(mo, i), 1.0f, angle, mStep.mRandom, 0, -1);
            }
        }
    Polygon& shape = mo->mShape;
    const bool mayBurn = mo->mAllowBurning && shape.mAllowBurning;
    const bool mayMelt = mo->mAllowMelting && shape.mAllowMelting;
    if (mayBurn || mayMelt)
    {
        mo->UpdateBurnAndMelt();
        // Burning weakens the MO in two stages, one a step at most.
        if ((shape.mBurnState == 0 && shape.mBurntFraction > 0.3f) ||
            (shape.mBurnState == 1 && shape.mBurntFraction > 0.5f))
        {
            ++shape.mBurnState;
            mo->mMinimalImpulseToBreakCore *= 0.5f;
            mo->mMinimalImpulseToBreakHull *= 0.5f;
        }
    }
    if (mayBurn && shape.mBurning && mo->mLinkedEffectPSCounts[KindBurn] == 0)
        SpawnBurnPSs(mo);
    if (mayMelt && shape.mMelting && mo->mLinkedEffectPSCounts[KindMelt] == 0)
        SpawnMeltPSs(mo);
}

void MaterialEffects::EmitAshAt(MO* mo, VectorF localPoint)
{
    if (!mo || !(mo->mAllowBurning && mo->mShape.mAllowBurning))
        return;
    if (mo->mLinkedEffectPSCounts[KindAsh] == 0)
        SpawnAshPSs(mo);
    for (int32_t i = mo->mLinkedPSs.count - 1; i >= 0; --i)
    {
        PS* p = mo->mLinkedPSs.data[i];
        if (!p || !p->mAshEffect)
            continue;
        p->GetRoot()->mMOLinkLocalPoint = localPoint;
        p->EmitBoom(true);
    }
}

void MaterialEffects::HeatMOByParticle(MO* mo, int32_t pointIndex, float heat)
{
    if (!mo)
        return;
    TakeBurningSettings(mo, MaterialOf(mo));
    const int32_t record = mo->mShape.FindTriangleOnOutlineEdge(pointIndex);
    if (record >= 0)
        mo->mShape.AddTriangleHeat(record, heat);
}

void MaterialEffects::EtchMOByParticle(MO* mo, int32_t pointIndex, float power, float meltSpeed)
{
    if (!mo)
        return;
    TakeBurningSettings(mo, MaterialOf(mo));
    const int32_t record = mo->mShape.FindTriangleOnOutlineEdge(pointIndex);
    if (record >= 0)
        mo->mShape.AddTriangleMelt(record, power, meltSpeed);
}

void MaterialEffects::ApplyMaterialSettingsToAllMOs()
{
    for (MOList* list : {&mLists.mMOs, &mEditLists.mBlueprintEditMOs})
        for (int32_t i = 0; i < list->count; ++i)
        {
            MO* mo = list->data[i];
            Material* material = mo ? MaterialOf(mo) : nullptr;
            if (!material)
                continue;
            mo->ApplyMaterialHeatSettings(material, mo->mMassPerElement);
            mo->mHeatSettingsApplied = true;
        }
}

// ---- Info lines

void MaterialEffects::AddEffTriggeredInfo(const std::string& text)
{
    StringArray& lines = mEffTriggeredInfo;
    lines.Add(text);
    // Newest first: the new line moves to the front.
    for (int32_t i = lines.count - 1; i > 0; --i)
        lines.Swap(i, i - 1);
    while (lines.count > MaxInfoLines)
        lines.RemoveAt(lines.count - 1);
}

std::string MaterialEffects::GetEffTriggeredInfo() const
{
    const StringArray& lines = mEffTriggeredInfo;
    std::string list = "[";
    for (int32_t i = 0; i < lines.count; ++i)
        AppendJsArrayItem(list, lines.strings[size_t(i)]);
    CloseJsArray(list);
    return list;
}

std::string MaterialEffects::GetEffTriggeredInfoColors() const
{
    static const char* const soundLines[] = {"HIT SOUND",   "GRIND SOUND",       "FOOTSTEP SOUND",
                                             "DENT SOUND",  "ENTRY WOUND SOUND", "EXIT WOUND SOUND"};
    const StringArray& lines = mEffTriggeredInfo;
    std::string list = "[";
    for (int32_t i = 0; i < lines.count; ++i)
    {
        const std::string& line = lines.strings[size_t(i)];
        bool sound = false;
        for (const char* head : soundLines)
            sound = sound || line.rfind(head, 0) == 0;
        AppendJsArrayItem(list, sound ? "#1E3B2B" : "");
    }
    CloseJsArray(list);
    return list;
}

// ---- Copies and shards

void MaterialEffects::EmitShards(ColorRGBA color, VectorF point, VectorF velocity, int32_t count)
{
    if (color.mAlpha == 0)
        return;
    WorldGrid& grid = mLists.mWorldGrid;
    int32_t* slot = &grid.mDefaultShardSlot;
    const VectorI cell = PointToGridCell(point);
    if (cell.mX != INT_MAX && grid.mShardSlots.count > 0)
    {
        const int32_t shift = grid.mShardRegionCellShift;
        const int32_t index = (cell.mY >> shift) * grid.mShardRegionsX + (cell.mX >> shift);
        if (index >= 0 && index < grid.mShardSlots.count)
            slot = &grid.mShardSlots.data[index];
    }
    PSList& list = mLists.mPSs;
    PS* ps = *slot >= 0 && *slot < list.mPSTable.count ? list.mPSTable.data[*slot] : nullptr;
    if (!ps)
    {
        if (!mShardsPS)
        {
            Assembly* assembly = mContent.LoadMaterialPSAssembly(u"Shards.png");
            PS* first = assembly && assembly->mPSs.count > 0 ? assembly->mPSs.data[0] : nullptr;
            if (first)
            {
                File file;
                first->Save(file);
                file.Seek(0);
                mShardsPS = std::make_unique<PS>();
                mShardsPS->Load(file, false, true);
            }
            if (assembly)
                mContent.DeleteAssembly(assembly);
        }
        if (!mShardsPS || mShardsPS->mName.empty())
            return;
        ps = mContent.AddPSCopy(mShardsPS.get(), true, nullptr);
        if (!ps)
            return;
        *slot = ps->mID;
        ps->mAlwaysActive = true;
        ps->SetActive(true);
    }
    if (velocity.GetLengthSquared() > 10000.0f)
        velocity = velocity * 0.1f;
    ps->mPosition = point;
    ps->SetStartDirection(AngleOf(velocity));
    ps->SetStartSpeed(velocity.GetLength());
    ps->mColor1 = ps->mColor2 = color;
    for (int32_t i = 0; i < count; ++i)
        ps->EmitOne(false);
}

void MaterialEffects::EmitMOShards(MO* mo, int32_t count, float minSpeed, float maxSpeed)
{
    if (!mo)
        return;
    for (int32_t i = 0; i < count; ++i)
    {
        const VectorF local = mo->GetRandomOutlinePoint();
        const float speed = minSpeed == maxSpeed ? minSpeed : minSpeed + mStep.mRandom.GetRandomFS(maxSpeed - minSpeed);
        VectorF velocity = local.GetScaledToLength(speed) + mo->mVelocity;
        ColorRGBA colour = mo->GetTextureColorAt(local);
        if (colour.mAlpha == 0)
            continue;
        mo->ApplyTemperatureTint(colour);
        EmitShards(colour, mo->GetWorldPointFromLocalPoint(local), velocity, 1);
    }
}

}  // namespace SLV
