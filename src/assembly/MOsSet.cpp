/*
 * Gives access to an assembly's MOs by list index, with the null and name checks that ForEach and
 * the changes built on it rely on.
 */
#include "assembly/MOsSet.h"

#include <cmath>

#include "assembly/Assembly.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "physics/MO.h"
#include "physics/MOSettings.h"

namespace SLV {

int32_t MOsSet::GetListCount() const
{
    // Zero keeps ForEach from starting when there is no assembly.
    return mAssembly ? mAssembly->mMOs.count : 0;
}

MO* MOsSet::GetVisited(int32_t index) const
{
    if (!mAssembly || index < 0 || index >= mAssembly->mMOs.count)
        return nullptr;
    MO* mo = mAssembly->mMOs.data[index];
    // Null also stands for a filtered MO, so it does not mark the list's end.
    if (!mo || (!mNameFilter.empty() && !FirstCharsEqual(mNameFilter, mo->mName)))
        return nullptr;
    return mo;
}

void MOsSet::AddAcceleration(VectorF a) const
{
    if (!std::isfinite(a.mX) || !std::isfinite(a.mY))
        SLVLogger::Warning("MOsSet::AddAcceleration NaN");
    ForEach([a](MO& mo) { MORules::AddAcceleration(mo, a); });
}

void MOsSet::SetHighlighted() const
{
    ForEach([](MO& mo) { mo.mHighlighted = true; });
}

}  // namespace SLV
