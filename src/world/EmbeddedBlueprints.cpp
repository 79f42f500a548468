/*
 * Appends a record first and loads the packed file straight into it; a failed or empty load
 * deletes that last record, so no entry without content stays.
 */
#include "world/EmbeddedBlueprints.h"

#include "foundation/PathText.h"
#include "foundation/Strings.h"

namespace SLV {

bool EmbeddedBlueprintList::AddFile(const std::string& name, const std::u16string& folder)
{
    EmbeddedBlueprint* record = mItems.AddNew();
    if (!record)
        return false;
    record->mName = name;
    if (record->mFile.Load(AddTrailingBackslash(folder) + StringToWString(name) + u".png") &&
        record->mFile.GetSize() > 0)
        return true;
    mItems.Delete(mItems.count - 1);
    return false;
}

}  // namespace SLV
