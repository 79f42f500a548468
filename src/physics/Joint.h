// A joint between two MOs, or between an MO and the world, as far as the MO
// reads it: its two bodies, whether it holds to the world and whether it is
// dead. The joint list and the solver fill it in.
#pragma once

namespace SLV {

class MO;

class Joint
{
public:
    // One velocity iteration; true when it ran to its end.
    bool Solve();
    // Refreshes the side of that MO after its mass or shape changed.
    void UpdateEffectiveMassOf(MO* mo);

    MO* mMOA = nullptr;
    MO* mMOB = nullptr;
    bool mWorldJoint = false;
    bool mDead = false;
};

}  // namespace SLV
