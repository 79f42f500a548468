#include "assembly/Assembly.h"

#include "audio/Sound.h"
#include "physics/MO.h"

namespace SLV {

Assembly::~Assembly()
{
    ReleaseOwnerSounds(mAttachedSounds, true);
}

VectorF Assembly::GetApproxPos() const
{
    VectorF sum;
    int live = 0;
    for (int i = 0; i < mMOs.count; ++i)
        if (mMOs.data[i])
        {
            sum += mMOs.data[i]->mPosition;
            ++live;
        }
    return live > 0 ? sum * (1.0f / float(live)) : VectorF();
}

float Assembly::GetMass() const
{
    float mass = 0.0f;
    for (int i = 0; i < mMOs.count; ++i)
        if (mMOs.data[i])
            mass += mMOs.data[i]->mMass;
    return mass;
}

void Assembly::AddReport(const std::string& text)
{
    mReport += text;
    mReport += '\n';
}

}  // namespace SLV
