// The tables through which terrain objects, assemblies, players and
// textures read the scene and blueprint libraries.
#include "world/SceneLibraryLinks.h"

#include "persistence/FileLibrary.h"

namespace SLV {

namespace {

LibraryItem* FindSceneItem(bool workshop, const std::u16string& fileName)
{
    FileLibrary* library = workshop ? gWorkshopSceneLib : gSceneLib;
    return library ? library->FindItem(fileName) : nullptr;
}

}  // namespace

void LinkSceneLibraries()
{
    gSceneLibraryLinks.findSceneItem = FindSceneItem;
}

}  // namespace SLV
