// What a player's blueprint menu reads of the blueprint libraries, which
// live above gameplay/: persistence/ defines these.
#pragma once

#include <string>

namespace SLV {

class StringArray;

// The library mass of a blueprint (its mass times its scanning multiplier);
// 0 when no blueprint library holds it.
float GetLibraryBlueprintMass(const std::string& name);
// The path of the blueprint's file; empty when no library holds it.
std::u16string GetLibraryBlueprintPath(const std::string& name);
// Appends the names of every library blueprint: the main, downloaded,
// workshop and scene libraries in turn.
void ListLibraryBlueprintNames(StringArray& names);

}  // namespace SLV
