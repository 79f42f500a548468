// The table through which a player's blueprint menu reads the blueprint libraries.
#include "gameplay/BlueprintLibraryLinks.h"

#include "foundation/StringArray.h"
#include "foundation/PathText.h"
#include "foundation/Strings.h"
#include "persistence/FileLibrary.h"

namespace SLV {

namespace {

// The libraries are tried in the listed order and the first match wins, so a name held by several
// of them always resolves to the earliest. An empty name is refused before it could become a bare
// ".png".
LibraryItem* FindBlueprintItem(const std::string& name)
{
    if (name.empty())
        return nullptr;
    const std::u16string fileName = StringToWString(name) + u".png";
    for (FileLibrary* library : {gBlueprintLib, gDownloadedBPLib, gWorkshopBPLib, gSceneBPLib})
        if (library)
            if (LibraryItem* item = library->FindItem(fileName))
                return item;
    return nullptr;
}

float Mass(const std::string& name)
{
    const LibraryItem* item = FindBlueprintItem(name);
    // An unknown name gives 0, which a caller can't tell from a blueprint of zero mass.
    return item ? item->mass * item->scanningMassMultiplier : 0.0f;
}

std::u16string Path(const std::string& name)
{
    const LibraryItem* item = FindBlueprintItem(name);
    return item ? item->path : std::u16string();
}

void ListNames(StringArray& names)
{
    for (FileLibrary* library : {gBlueprintLib, gDownloadedBPLib, gWorkshopBPLib, gSceneBPLib})
    {
        if (!library)
            continue;
        const WStringArray& files = library->mFiles.files;
        for (int32_t i = 0; i < files.count; ++i)
        {
            // Entries are cut to their file name, then lose a lower-case ".png": "Tank.png" has 8
            // characters and is resized to 4, giving "Tank". The size test keeps compare within
            // the string.
            std::string name = WStringToString(GetFileNamePartW(files.strings[size_t(i)]));
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
                name.resize(name.size() - 4);
            if (!name.empty())
                names.Add(name);
        }
    }
}

}  // namespace

void LinkBlueprintLibraries(BlueprintLibraryLinks& links)
{
    links.mass = Mass;
    links.path = Path;
    links.listNames = ListNames;
}

}  // namespace SLV
