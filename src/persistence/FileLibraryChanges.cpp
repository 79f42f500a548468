// A library's own reload after its files changed on disk.
#include "persistence/FileLibrary.h"

#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"

namespace SLV {

void FileLibrary::ReloadChangedFiles()
{
    if (mChanges.count == 0)
        return;
    LogLine("Reloading library " + WStringToString(mFolder));
    Reload();
    mChanges.DeleteAll();
}

}  // namespace SLV
