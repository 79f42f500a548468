#include "world/SceneLibraryLinks.h"

#include "persistence/FileLibrary.h"
#include "render/TextureLibraryLinks.h"

namespace SLV {

LibraryItem* FindSceneLibraryItem(bool workshop, const std::u16string& fileName)
{
    FileLibrary* library = workshop ? gWorkshopSceneLib : gSceneLib;
    return library ? library->FindItem(fileName) : nullptr;
}

namespace {

bool FindSceneFileBounds(bool workshop, const std::u16string& fileName, RectF& bounds)
{
    const LibraryItem* item = FindSceneLibraryItem(workshop, fileName);
    if (item)
        bounds = item->bounds;
    return item != nullptr;
}

// Textures reach the libraries through this pointer once this file is linked.
[[maybe_unused]] const bool gSceneBoundsLinked = (gFindSceneFileBounds = &FindSceneFileBounds, true);

}  // namespace

}  // namespace SLV
