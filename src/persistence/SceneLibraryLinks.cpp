// The scene libraries' part of a scene's world table: what terrain objects
// read of the scene files' items.
#include "world/SceneWorldLinks.h"

#include "persistence/FileLibrary.h"

namespace SLV {

namespace {

LibraryItem* FindSceneItem(bool workshop, const std::u16string& fileName)
{
    FileLibrary* library = workshop ? gWorkshopSceneLib : gSceneLib;
    return library ? library->FindItem(fileName) : nullptr;
}

}  // namespace

void LinkSceneLibraries(SceneLibraryLinks& links)
{
    links.findSceneItem = FindSceneItem;
}

}  // namespace SLV
