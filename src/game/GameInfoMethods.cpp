// Small Lua-visible methods of the game object: the scene blueprints' files.
#include "foundation/Drives.h"
#include "foundation/PathText.h"
#include "foundation/StringArray.h"
#include "foundation/Strings.h"
#include "game/SLVGame.h"
#include "persistence/FileLibrary.h"

namespace SLV {

void SLVGame::DeleteAllSceneBlueprintFiles()
{
    if (!gSceneBPLib)
        return;
    // The library keeps its listing until its next reload.
    const std::u16string& libraryFolder = gSceneBPLib->mFolder;
    const std::u16string folder = u"DATA:" + (libraryFolder.empty() ? libraryFolder : AddTrailingBackslash(libraryFolder));
    const WStringArray& files = gSceneBPLib->mFiles.files;
    for (int i = files.count - 1; i >= 0; --i)
        DeleteFilePath(folder + files.strings[size_t(i)]);
}

}  // namespace SLV
