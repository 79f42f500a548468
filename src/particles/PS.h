// A particle system, as far as the lists that own particle systems and the
// editor's tree selection need it: an object deleted through its base, with
// the child systems its events trigger. The particle subsystem fills it in.
#pragma once

#include "foundation/DefaultMan.h"

namespace SLV {

class PS
{
public:
    PS() = default;
    virtual ~PS();
    PS(const PS&) = delete;
    PS& operator=(const PS&) = delete;

    // A new child system owned by this one; null when out of memory.
    PS* AddChild();

    PS* mParent = nullptr;
    DefaultMan<PS> mChildren;
};

// Member of a tree by index: 0 the root, then the children depth-first;
// null when out of range.
PS* GetPSInTree(PS* root, int index);

}  // namespace SLV
