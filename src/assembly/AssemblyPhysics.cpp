// What acts on all of an assembly's MOs or joints at once: totals and means,
// velocities, the gravity frame, bounds, poses by joint-name prefix, gun
// aiming, the editor's picking and the rebuild check of the edited assembly.
#include "assembly/Assembly.h"

#include <cmath>

#include "assembly/AssemblySceneLinks.h"
#include "assembly/BlueprintEntries.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/materials/Material.h"
#include "world/SceneFields.h"

namespace SLV {

namespace {

// Leaves out the root; callers compare against squared limits, such as 0.25 for a distance of 0.5.
float LengthSq(VectorF v)
{
    return v.mX * v.mX + v.mY * v.mY;
}

// Fewer than three outline points enclose no area, so such MOs don't count, nor do hidden ones.
bool IsSolid(const MO* mo)
{
    return mo->mOutline.count >= 3 && !mo->mHidden;
}

// A name shorter than the prefix fails, and an empty prefix matches every name, so it addresses
// all joints at once.
bool StartsWith(const std::string& name, const std::string& prefix)
{
    return name.compare(0, prefix.size(), prefix) == 0;
}

template <typename F>
void ForJointsWithPrefix(const BasicArray<Joint*>& joints, const std::string& prefix, F&& f)
{
    for (int32_t i = 0; i < joints.count; ++i)
        if (joints.data[i] && StartsWith(joints.data[i]->mName, prefix))
            f(*joints.data[i]);
}

// If two poses share a name, the first in the list is used.
JointPose* FindPose(Joint& joint, const std::string& name)
{
    for (int32_t i = 0; i < joint.mPoses.count; ++i)
        if (joint.mPoses.data[i]->mName == name)
            return joint.mPoses.data[i];
    return nullptr;
}

// The material's share of one resource; 0 without a material.
float ResourceOf(const MO* mo, float (Material::*get)() const)
{
    const Material* material = mo->GetMaterial();
    return material ? (material->*get)() : 0.0f;
}

// The getter is a pointer to a Material method, so one loop serves all four resources. An MO of
// mass 10 with a share of 0.2 adds 2.
float TotalResourceMass(const BasicArray<MO*>& mos, float (Material::*get)() const)
{
    float sum = 0.0f;
    for (int32_t i = 0; i < mos.count; ++i)
        sum += mos.data[i]->mMass * ResourceOf(mos.data[i], get);
    return sum;
}

// The points may come in any order, as they are sorted per axis first. The first call sets the
// rect instead of widening it; otherwise the rect's starting value would count as part of the
// bounds.
void Unite(RectF& rect, bool& any, VectorF p1, VectorF p2)
{
    const VectorF low(std::fmin(p1.mX, p2.mX), std::fmin(p1.mY, p2.mY));
    const VectorF high(std::fmax(p1.mX, p2.mX), std::fmax(p1.mY, p2.mY));
    if (!any)
    {
        rect = RectF(low, high);
        any = true;
        return;
    }
    rect.mP1 = VectorF(std::fmin(rect.mP1.mX, low.mX), std::fmin(rect.mP1.mY, low.mY));
    rect.mP2 = VectorF(std::fmax(rect.mP2.mX, high.mX), std::fmax(rect.mP2.mY, high.mY));
}

// Into [0, 2 pi) in single precision.
float Reduce(float a)
{
    constexpr float TwoPi = 6.2831855f;
    // fmod keeps the sign of its input, so a negative rest needs one more turn: -1 becomes about
    // 5.283.
    a = std::fmod(a, TwoPi);
    if (a < 0.0f)
        a += TwoPi;
    return a;
}

}  // namespace

float Assembly::GetArea() const
{
    float sum = 0.0f;
    for (int32_t i = 0; i < mMOs.count; ++i)
        sum += mMOs.data[i]->mArea;
    return sum;
}

float Assembly::GetTotalResMetalsMass() const
{
    return TotalResourceMass(mMOs, &Material::GetResMetals);
}

float Assembly::GetTotalResCarbonMass() const
{
    return TotalResourceMass(mMOs, &Material::GetResCarbon);
}

float Assembly::GetTotalResWaterMass() const
{
    return TotalResourceMass(mMOs, &Material::GetResWater);
}

float Assembly::GetTotalResSiliconMass() const
{
    return TotalResourceMass(mMOs, &Material::GetResSilicon);
}

// A plain mean over the solid MOs, with no weighting by mass, so a small part counts as much as a
// heavy one. Without a solid MO it is the zero vector.
VectorF Assembly::GetApproxVelocity() const
{
    VectorF sum;
    int32_t n = 0;
    for (int32_t i = 0; i < mMOs.count; ++i)
        if (IsSolid(mMOs.data[i]))
        {
            sum += mMOs.data[i]->mVelocity;
            ++n;
        }
    return n > 0 ? sum * (1.0f / float(n)) : VectorF();
}

// The same mean as GetApproxVelocity, but over each MO's five-frame average, which evens out short
// jolts.
VectorF Assembly::GetApproxVelocity5Frames() const
{
    VectorF sum;
    int32_t n = 0;
    for (int32_t i = 0; i < mMOs.count; ++i)
        if (IsSolid(mMOs.data[i]))
        {
            sum += mMOs.data[i]->GetAvgVelocity5frames();
            ++n;
        }
    return n > 0 ? sum * (1.0f / float(n)) : VectorF();
}

VectorF Assembly::GetCenterOfMass() const
{
    return GetMassAndCenterOfMass(nullptr);
}

// Each position counts by its MO's mass: masses 1 and 3 at x = 0 and x = 4 give 12 / 4 = 3. Hidden
// MOs count too. The mass pointer may be null.
VectorF Assembly::GetMassAndCenterOfMass(float* mass) const
{
    VectorF sum;
    float total = 0.0f;
    for (int32_t i = 0; i < mMOs.count; ++i)
    {
        sum += mMOs.data[i]->mPosition * mMOs.data[i]->mMass;
        total += mMOs.data[i]->mMass;
    }
    if (mass)
        *mass = total;
    // Avoids dividing by zero; with no MOs the sum is the zero vector.
    return total > 0.0f ? sum * (1.0f / total) : sum;
}

void Assembly::SetVelocity(VectorF velocity, float angularVelocity)
{
    for (int32_t i = 0; i < mMOs.count; ++i)
    {
        MO& mo = *mMOs.data[i];
        mo.mVelocity = velocity;
        // Validation and clamping come before the copies, so the new and previous velocities hold
        // the corrected value and show no change of speed between them.
        mo.ValidateVelocity();
        ClampVelocity(mo.mVelocity);
        mo.mNewVelocity = mo.mVelocity;
        mo.mPreviousVelocity = mo.mVelocity;
        mo.SetAngularVelocity(angularVelocity);
        mo.mPreviousAngularVelocity = mo.mAngularVelocity;
    }
}

void Assembly::AddVelocity(VectorF velocity)
{
    for (int32_t i = 0; i < mMOs.count; ++i)
    {
        MO& mo = *mMOs.data[i];
        mo.AddVelocity(velocity);
        // The previous velocity follows the sum, so the push isn't seen as a change since the last
        // step.
        mo.mPreviousVelocity = mo.mVelocity;
    }
}

void Assembly::AddAcceleration(VectorF acceleration)
{
    for (int32_t i = 0; i < mMOs.count; ++i)
    {
        MO& mo = *mMOs.data[i];
        mo.mAddedAcceleration += acceleration;
        // A sleeping MO has to be woken, or the added acceleration could go unused.
        mo.mSleeping = false;
        mo.mSleepCounter = 0;
        mo.ValidateAcceleration();
    }
}

void Assembly::AddAngularAcceleration(float acceleration)
{
    for (int32_t i = 0; i < mMOs.count; ++i)
    {
        MO& mo = *mMOs.data[i];
        mo.mSleeping = false;
        mo.mSleepCounter = 0;
        mo.mAddedAngularAcceleration += acceleration;
        mo.ValidateAngularAcceleration();
    }
}

VectorF Assembly::RotateVectorForGravity(VectorF v)
{
    // The turn depends on where the assembly is, so its approximate position goes along. Without a
    // scene there is no gravity field to ask, and the vector comes back unchanged.
    return mScene ? GetSceneFields(mScene).RotateVectorForGravity(v, GetApproxPos()) : v;
}

VectorF Assembly::UnRotateVectorForGravity(VectorF v)
{
    return mScene ? GetSceneFields(mScene).UnRotateVectorForGravity(v, GetApproxPos()) : v;
}

namespace {

// Entries are matched by the MO's ID, not by its place in the list, and null means that the
// blueprint has no entry for it.
const BlueprintMO* EntryOf(const Blueprint& blueprint, const MO* mo)
{
    for (int32_t i = 0; i < blueprint.mMOs.count; ++i)
        if (blueprint.mMOs.data[i]->mMOIndex == mo->mID)
            return blueprint.mMOs.data[i];
    return nullptr;
}

// An MO without an entry counts as visible.
bool InvisibleInEditor(const Blueprint& blueprint, const MO* mo)
{
    const BlueprintMO* entry = EntryOf(blueprint, mo);
    return entry && entry->mInvisibleInEditor;
}

}  // namespace

// Encloses the outline points of the MOs that are visible in the editor. With grow, 0.3 is added
// on every side: (0, 0) to (2, 1) becomes (-0.3, -0.3) to (2.3, 1.3).
RectF Assembly::ComputeBounds(bool grow) const
{
    RectF rect;
    bool any = false;
    for (int32_t i = 0; i < mMOs.count; ++i)
    {
        const MO* mo = mMOs.data[i];
        if (InvisibleInEditor(mBlueprint, mo))
            continue;
        for (int32_t p = 0; p < mo->mOutline.count; ++p)
            Unite(rect, any, mo->mOutline.data[p], mo->mOutline.data[p]);
    }
    // Particle systems are used only if no MO gave a point. Each gives its emission line, and its
    // particle bounds as well if it has live or sleeping particles.
    if (!any)
        for (int32_t i = 0; i < mPSs.count; ++i)
        {
            PS* ps = mPSs.data[i];
            Unite(rect, any, ps->mPosition, ps->mPosition + ps->mLine);
            if (ps->mLiveCount + ps->mSleepingCount > 0 && ps->ComputeBounds())
                Unite(rect, any, ps->mBounds.mP1, ps->mBounds.mP2);
        }
    if (grow)
    {
        rect.mP1 -= VectorF(0.3f, 0.3f);
        rect.mP2 += VectorF(0.3f, 0.3f);
    }
    return rect;
}

// Joints that match the prefix but lack the pose keep their angle.
void Assembly::SetAngularSpringAnglesByPose(const std::string& prefix, const std::string& pose)
{
    ForJointsWithPrefix(mJoints, prefix, [&pose](Joint& joint) {
        if (const JointPose* found = FindPose(joint, pose))
            joint.SetAngularSpringAngle(found->mAngle);
    });
}

// Selects joints as SetAngularSpringAnglesByPose does, but hands over the time so that the angle
// is reached gradually.
void Assembly::FadeAngularSpringAnglesByPose(const std::string& prefix, const std::string& pose, float time)
{
    ForJointsWithPrefix(mJoints, prefix, [&pose, time](Joint& joint) {
        if (const JointPose* found = FindPose(joint, pose))
            joint.FadeAngularSpringByPose(found->mAngle, time);
    });
}

void Assembly::SetAngularSpringPowers(const std::string& prefix, float power)
{
    ForJointsWithPrefix(mJoints, prefix, [power](Joint& joint) {
        // Marks the joint as changed just when the value differs, so setting the same power every
        // frame doesn't flag it again.
        if (joint.mAngularSpringPower != power)
            joint.mChanged = true;
        joint.mAngularSpringPower = power;
    });
}

void Assembly::SetAngularFrictions(const std::string& prefix, float friction)
{
    ForJointsWithPrefix(mJoints, prefix, [friction](Joint& joint) {
        if (joint.mAngularFriction != friction)
            joint.mChanged = true;
        joint.mAngularFriction = friction;
    });
}

void Assembly::SetAngularSpringAngleFadePaused(const std::string& prefix, bool paused)
{
    ForJointsWithPrefix(mJoints, prefix, [paused](Joint& joint) { joint.mFadePaused = paused; });
}

// Negates the stored pose angle, not the spring's current one, so it shows at the next use of the
// pose. Calling it twice restores the pose.
void Assembly::MirrorPose(const std::string& prefix, const std::string& pose)
{
    ForJointsWithPrefix(mJoints, prefix, [&pose](Joint& joint) {
        if (JointPose* found = FindPose(joint, pose))
            found->mAngle = -found->mAngle;
    });
}

// Turns the joint's spring so that the gun points at the target, working with angles relative to
// the reference MO. Nothing changes unless both MOs and the joint are found.
void Assembly::GunAim1(VectorF target, const std::string& aimedMO, const std::string& referenceMO,
                       const std::string& jointName, float springPower)
{
    constexpr float HalfPi = 1.5707964f;
    constexpr float Pi = 3.1415927f;
    constexpr float ThreeHalfPi = 4.712389f;
    constexpr float DeadZoneTop = 2.5415926f;
    const MO* gun = GetMOByName(aimedMO);
    const MO* reference = GetMOByName(referenceMO);
    Joint* joint = GetJointByName(jointName);
    if (!gun || !reference || !joint)
        return;
    const VectorF toGun = gun->mPosition - target;
    float a = Reduce(std::atan2(toGun.mY, toGun.mX) - reference->mOrientation);
    // The band around straight up cannot be aimed at.
    if (a > HalfPi && a <= DeadZoneTop)
        a = DeadZoneTop;
    else if (a > 0.6f && a <= HalfPi)
        a = 0.6f;
    const float b = Reduce(gun->mOrientation - reference->mOrientation);
    float d = a - b;
    // Quarter turns instead of swinging through the dead band.
    if (b >= 0.0f && b <= HalfPi && a > HalfPi && a < ThreeHalfPi)
        d = -HalfPi;
    if (b >= ThreeHalfPi && a > HalfPi && a < Pi)
        d = -HalfPi;
    // The mirror image of the two cases above: from the far side the gun goes round by quarter
    // turns in the positive direction.
    if (b >= HalfPi && b <= Pi && (a > ThreeHalfPi || a < HalfPi))
        d = HalfPi;
    if (b >= Pi && b <= ThreeHalfPi && a < HalfPi)
        d = HalfPi;
    // Compared before the fields are written, as afterwards no difference would be left to see.
    if (springPower != joint->mAngularSpringPower || b + d != joint->mAngularSpringAngle)
        joint->mChanged = true;
    joint->mAngularSpringPower = springPower;
    joint->mAngularSpringAngle = b + d;
}

bool Assembly::IsPointInMO(VectorF point, int32_t index) const
{
    const MO* mo = GetMO(index);
    return mo && mo->IsPointInside(point);
}

// Picks the MO under the point, with later MOs in the list taken first. If start is already under
// it, the search goes on from there, so repeated picks at one spot step through overlapping MOs.
MO* Assembly::GetMOAt(VectorF point, int32_t start) const
{
    auto holds = [this, point](int32_t i) {
        const MO* mo = mMOs.data[i];
        return !InvisibleInEditor(mBlueprint, mo) && mo->IsPointInside(point);
    };
    const int32_t n = mMOs.count;
    if (start >= 0 && start < n && holds(start))
    {
        for (int32_t k = 1; k < n; ++k)
        {
            // Counts down and wraps round; the added n is needed because % can be negative. With n
            // = 4 and start = 1 the order is 0, 3, 2.
            const int32_t i = ((start - k) % n + n) % n;
            if (holds(i))
                return mMOs.data[i];
        }
        return mMOs.data[start];
    }
    for (int32_t i = n - 1; i >= 0; --i)
        if (holds(i))
            return mMOs.data[i];
    return nullptr;
}

// Picks the nearest joint within 0.5 of the point. A valid start is left out, so a second pick
// moves to a neighbour, and it is returned if no other joint is near enough. Otherwise -1 means
// nothing was found.
int32_t Assembly::GetJointAt(VectorF point, int32_t start) const
{
    const int32_t n = mJoints.count;
    int32_t best = -1;
    float bestDistance = 0.0f;
    auto consider = [&](int32_t i) {
        const float distance = LengthSq(mJoints.data[i]->GetWorldPositionA() - point);
        if (distance <= 0.25f && (best < 0 || distance < bestDistance))
        {
            best = i;
            bestDistance = distance;
        }
    };
    if (start < 0 || start >= n)
    {
        for (int32_t i = n - 1; i >= 0; --i)
            consider(i);
        return best;
    }
    if (n < 2)
        return start;
    for (int32_t k = 1; k < n; ++k)
        consider(((start - k) % n + n) % n);
    return best >= 0 ? best : start;
}

// Searches upward from start and measures to the nearer end of the emission line. A start of -1
// tries every system, and comes back if none is within reach.
int32_t Assembly::GetPSAt(VectorF point, int32_t start) const
{
    const int32_t n = mPSs.count;
    int32_t best = -1;
    float bestDistance = 0.0f;
    for (int32_t k = 1; k <= n; ++k)
    {
        const int32_t i = ((start + k) % n + n) % n;
        if (i == start)
            continue;
        const PS* ps = mPSs.data[i];
        const float atPosition = LengthSq(ps->mPosition - point);
        const float atEnd = LengthSq(ps->mPosition + ps->mLine - point);
        const float distance = std::fmin(atPosition, atEnd);
        if (distance < 0.25f && (best < 0 || distance < bestDistance))
        {
            best = i;
            bestDistance = distance;
        }
    }
    return best >= 0 ? best : start;
}

// Tells whether the live MOs no longer match the blueprint. It also clears the texture flags, so
// the caller has to act on a true result: the next call won't report that change again.
bool Assembly::NeedsRebuildFromBlueprint(Blueprint& blueprint)
{
    if (blueprint.mMOs.count != mMOs.count)
        return true;
    bool textureChanged = false;
    // Runs to the end even after a changed texture is found, so that every flag is cleared.
    for (int32_t i = 0; i < blueprint.mMOs.count; ++i)
    {
        textureChanged = textureChanged || blueprint.mMOs.data[i]->mTextureChanged;
        blueprint.mMOs.data[i]->mTextureChanged = false;
    }
    if (textureChanged)
        return true;
    // Both lists have the same length by now, so MOs and entries can be compared index by index.
    for (int32_t i = 0; i < mMOs.count; ++i)
    {
        const MO& mo = *mMOs.data[i];
        const BlueprintMO& entry = *blueprint.mMOs.data[i];
        if (mo.mShape.mTessellationSize != entry.mTessellationFactor || mo.mName != entry.mName ||
            mo.mTextureName != entry.mTextureFile || mo.mMaster != entry.mMaster)
            return true;
    }
    return false;
}

}  // namespace SLV
