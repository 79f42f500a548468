#include "particles/PS.h"

#include <vector>

namespace SLV {

PS::~PS()
{
    mChildren.DeleteAll();
}

PS* PS::AddChild()
{
    PS* child = mChildren.AddNew();
    if (child)
        child->mParent = this;
    return child;
}

PS* GetPSInTree(PS* root, int index)
{
    if (!root || index < 0)
        return nullptr;
    // Depth-first without recursion: trees come from files and may be deep.
    std::vector<PS*> pending{root};
    while (!pending.empty())
    {
        PS* ps = pending.back();
        pending.pop_back();
        if (index-- == 0)
            return ps;
        for (int i = ps->mChildren.count - 1; i >= 0; --i)
            pending.push_back(ps->mChildren.data[i]);
    }
    return nullptr;
}

}  // namespace SLV
