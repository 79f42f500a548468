#include "world/SceneLibraryLinks.h"

#include "persistence/FileLibrary.h"

namespace SLV {

LibraryItem* FindSceneLibraryItem(bool workshop, const std::u16string& fileName)
{
    FileLibrary* library = workshop ? gWorkshopSceneLib : gSceneLib;
    return library ? library->FindItem(fileName) : nullptr;
}

}  // namespace SLV
