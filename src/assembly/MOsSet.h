// The MOs of one assembly as a set that scripts change in one call: every MO
// of the assembly, or those whose name begins with the set's filter. Each
// change applies the rule of the MO method of the same name (physics/
// MOSettings.h) to every MO the set reaches, from the last to the first.
//
// Not a handle: the assembly holds its set as a member, and the set is valid
// only while the assembly lives; scripts reach it through a checked
// reference to the assembly.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Vector.h"

namespace SLV {

class Assembly;
class MO;

class MOsSet
{
public:
    explicit MOsSet(Assembly* assembly) : mAssembly(assembly) {}
    MOsSet(const MOsSet&) = delete;
    MOsSet& operator=(const MOsSet&) = delete;

    // An empty filter reaches every MO.
    void SetFilter(const std::string& prefix) { mNameFilter = prefix; }
    void ClearFilter() { mNameFilter.clear(); }
    const std::string& GetFilter() const { return mNameFilter; }

    // The MOs of the assembly's list, and the one at index when the filter
    // lets it through (else null).
    int32_t GetListCount() const;
    MO* GetVisited(int32_t index) const;

    // Applies fn(MO&) to every MO the set reaches, from the last to the first.
    template <typename F>
    void ForEach(F&& fn) const
    {
        for (int32_t i = GetListCount() - 1; i >= 0; --i)
            if (MO* mo = GetVisited(i))
                fn(*mo);
    }

    // Adds to every MO's added acceleration; a value that is not finite is
    // reported once ("MOsSet::AddAcceleration NaN") and each MO's check then
    // zeroes it.
    void AddAcceleration(VectorF a) const;
    // The mark the scene's hologram check gives; drawn in yellow, brighter.
    void SetHighlighted() const;

    Assembly* const mAssembly;

private:
    std::string mNameFilter;
};

}  // namespace SLV
