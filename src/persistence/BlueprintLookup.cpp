// Finding a blueprint by name across the blueprint libraries.
#include "foundation/Strings.h"
#include "persistence/FileLibrary.h"
#include "world/Scene.h"
#include "world/SceneLibraryLinks.h"

namespace SLV {

// The three outputs are optional. Those given are reset before anything can fail, so a false
// result leaves an empty path, kind -1 and a null item.
bool FindBlueprintTexture(const Scene* scene, const std::string& name, std::u16string* outPath, int32_t* outKind,
                          LibraryItem** outItem)
{
    if (outPath)
        outPath->clear();
    if (outKind)
        *outKind = -1;
    if (outItem)
        *outItem = nullptr;
    if (!scene)
        return false;
    const std::u16string file = StringToWString(name) + u".png";
    struct Source
    {
        FileLibrary* library;
        std::u16string folder;
        int32_t kind;
    };
    // Array order is search priority, and the kind numbers don't follow it. A scene that doesn't
    // include blueprints puts null in the first row, which the loop skips like a library that
    // doesn't exist.
    const Source sources[] = {
        {scene->mIncludeBlueprints ? gSceneBPLib : nullptr, GetSceneBlueprintsFolder(*scene) + u"\\", 3},
        {gWorkshopBPLib, u"Blueprints\\Workshop\\", 1},
        {gBlueprintLib, u"Blueprints\\", 0},
        {gDownloadedBPLib, u"Blueprints\\Downloaded\\", 2},
    };
    for (const Source& source : sources)
    {
        if (!source.library)
            continue;
        LibraryItem* item = source.library->FindItem(file);
        if (!item)
            continue;
        // The path is built from the row's folder, not taken from the item found.
        if (outPath)
            *outPath = source.folder + file;
        if (outKind)
            *outKind = source.kind;
        if (outItem)
            *outItem = item;
        return true;
    }
    return false;
}

}  // namespace SLV
