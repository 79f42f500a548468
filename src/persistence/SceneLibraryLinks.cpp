// The tables through which terrain objects, assemblies, players and
// textures read the scene and blueprint libraries.
#include "world/SceneLibraryLinks.h"

#include "persistence/FileLibrary.h"
#include "render/TextureLibraryLinks.h"

namespace SLV {

namespace {

LibraryItem* FindSceneItem(bool workshop, const std::u16string& fileName)
{
    FileLibrary* library = workshop ? gWorkshopSceneLib : gSceneLib;
    return library ? library->FindItem(fileName) : nullptr;
}

bool FindSceneFileBounds(bool workshop, const std::u16string& fileName, RectF& bounds)
{
    const LibraryItem* item = FindSceneItem(workshop, fileName);
    if (item)
        bounds = item->bounds;
    return item != nullptr;
}

}  // namespace

void LinkSceneLibraries()
{
    gSceneLibraryLinks.findSceneItem = FindSceneItem;
    gFindSceneFileBounds = FindSceneFileBounds;
}

}  // namespace SLV
