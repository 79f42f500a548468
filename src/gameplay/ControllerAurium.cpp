// A player's Aurium stock as the MOs' charging uses it, and the charging of
// the linked assembly's MOs (and those joined to them by voluntary joints).
#include <cmath>

#include "assembly/Assembly.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/Controller.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "world/SceneStep.h"
#include "world/SceneWorldLinks.h"

namespace SLV {

namespace {

bool ContainsMO(const BasicArray<MO*>& list, const MO* mo)
{
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i] == mo)
            return true;
    return false;
}

// The assembly's MOs, then everything reached through voluntary joints.
void AddJoinedMOs(BasicArray<MO*>& list, const MO& mo)
{
    // Joints are walked from mo's side, so the end that is not mo is the neighbour; ContainsMO
    // keeps a ring of joints from adding an MO twice.
    for (int32_t k = 0; k < mo.mJoints.count; ++k)
    {
        const Joint* j = mo.mJoints.data[k];
        if (!j || !j->mVoluntary)
            continue;
        MO* other = j->mMOA == &mo ? j->mMOB : j->mMOA;
        if (other && !ContainsMO(list, other))
            list.Add(other);
    }
}

void CollectChargeSet(const Assembly& assembly, BasicArray<MO*>& list)
{
    list.SetSize(0, list.capacity);
    for (int32_t i = 0; i < assembly.mMOs.count; ++i)
        list.Add(assembly.mMOs.data[i]);
}

}  // namespace

// Sums the needs over the charge set first, then shares out one step's budget in proportion.
// mChargeMOs and mMOsToCharge are scratch lists, and their old contents do not matter.
void Controller::ChargeLinkedMOsAurium()
{
    if (!mAssemblyLinked || mAssemblyLinked->mDead || !(mAuriumChargeRate > 0.0f))
        return;
    CollectChargeSet(*mAssemblyLinked, mChargeMOs);
    mMOsToCharge.SetSize(0, mMOsToCharge.capacity);
    const float dt =
        mScene ? StepOf(GetSceneCore(mScene))->mDt
               : 1.0f / float(gSLVOptions && gSLVOptions->mPhysicsFrequency > 0 ? gSLVOptions->mPhysicsFrequency : 120);
    // At the default rate of 100 and a step of 1/120 s the budget is about 0.83, or the whole
    // stock when that is less.
    const float budget = std::fmin(dt * mAuriumChargeRate, mAurium);
    float sum = 0.0f;
    bool blocked = false;
    for (int32_t i = 0; i < mChargeMOs.count; ++i)
    {
        MO* m = mChargeMOs.data[i];
        const float capacity = m->UpdateAuriumCapacity();
        const float need = capacity - m->mAurium;
        if (capacity > 0.0f && need > 0.0f)
        {
            if (!m->mAuriumConsumed)
            {
                sum += std::fmin(need, budget);
                mMOsToCharge.Add(m);
            }
            else
                blocked = true;
        }
        // Neighbours go to the end of the list being walked and count is read again on each pass,
        // so the set spreads to MOs several joints away.
        AddJoinedMOs(mChargeMOs, *m);
    }
    // An MO giving Aurium away would take back at once what it is given.
    if (blocked)
    {
        StartChangeBlink(mBlinkChangeOfCharge);
        return;
    }
    // An empty stock makes budget and sum 0, and leaving here avoids dividing 0 by 0 below.
    if (mMOsToCharge.count == 0 || !(sum > 0.0f))
        return;
    StartChangeBlink(mBlinkChangeOfAurium);
    mBlinkChangeOfCharge = mBlinkChangeOfAurium;
    // With a budget of 1 and needs of 3 and 0.5, sum is 1.5 and f is 2/3, so the shares are 0.67
    // and 0.33. The cap at 1 keeps an MO from getting more than its need.
    const float f = std::fmin(budget / sum, 1.0f);
    for (int32_t i = 0; i < mMOsToCharge.count; ++i)
    {
        MO* m = mMOsToCharge.data[i];
        const float need = m->mAuriumCapacity - m->mAurium;
        m->ChargeAurium(std::fmin(budget, need) * f, this);
    }
}

// Refills mChargeMOs, so it must not be called from inside a loop over that list.
void Controller::GetLinkedMOsAuriumChargeAndCapacity(float& charge, float& capacity)
{
    charge = capacity = 0.0f;
    if (!mAssemblyLinked || mAssemblyLinked->mDead)
        return;
    CollectChargeSet(*mAssemblyLinked, mChargeMOs);
    for (int32_t i = 0; i < mChargeMOs.count; ++i)
    {
        MO* m = mChargeMOs.data[i];
        charge += m->mAurium;
        capacity += m->UpdateAuriumCapacity();
        AddJoinedMOs(mChargeMOs, *m);
    }
}

}  // namespace SLV
