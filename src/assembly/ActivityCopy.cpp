// Copying a selection of activity entries into this activity, as when a
// selection is saved as a fragment.
#include <vector>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"

namespace SLV {

bool Activity::CopySelectedActivityEntries(const Activity& source)
{
    Activity& activity = *this;
    const int32_t first = activity.GetCount();
    std::vector<int32_t> copied;
    for (int32_t i = 0; i < source.GetCount(); ++i)
    {
        const ActivityBlueprint& entry = *source.GetAt(i);
        if (!entry.mSelected)
            continue;
        activity.SelectBlueprint(activity.GetCount() - 1);
        ActivityBlueprint* copy = activity.AddBlueprint("", -1);
        if (!copy)
            break;
        copy->CopyFrom(entry, true);
        copied.push_back(i);
    }
    // Targets index the source; only those among the copies survive.
    for (int32_t i = first; i < activity.GetCount(); ++i)
    {
        DefaultMan<TargetAssembly>& targets = activity.GetAt(i)->mTargetAssemblies;
        for (int32_t k = targets.count - 1; k >= 0; --k)
        {
            int32_t at = -1;
            for (size_t c = 0; c < copied.size(); ++c)
                if (copied[c] == targets.data[k]->mTargetIndex)
                    at = int32_t(c);
            if (at < 0)
                targets.Delete(k);
            else
                targets.data[k]->mTargetIndex = first + at;
        }
    }
    return true;
}

}  // namespace SLV
