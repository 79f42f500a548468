// What a player's blueprint menu reads of the blueprint libraries, which
// live above gameplay/: a table the libraries fill in when the first one is
// made, replaceable in a test. Without libraries no blueprint is found.
#pragma once

#include <string>

namespace SLV {

class StringArray;

struct BlueprintLibraryLinks
{
    float (*mass)(const std::string& name) = nullptr;
    std::u16string (*path)(const std::string& name) = nullptr;
    void (*listNames)(StringArray& names) = nullptr;
};

extern BlueprintLibraryLinks gBlueprintLibraryLinks;

// The library mass of a blueprint (its mass times its scanning multiplier);
// 0 when no blueprint library holds it.
inline float GetLibraryBlueprintMass(const std::string& name)
{
    return gBlueprintLibraryLinks.mass ? gBlueprintLibraryLinks.mass(name) : 0.0f;
}
// The path of the blueprint's file; empty when no library holds it.
inline std::u16string GetLibraryBlueprintPath(const std::string& name)
{
    return gBlueprintLibraryLinks.path ? gBlueprintLibraryLinks.path(name) : std::u16string();
}
// Appends the names of every library blueprint: the main, downloaded,
// workshop and scene libraries in turn.
inline void ListLibraryBlueprintNames(StringArray& names)
{
    if (gBlueprintLibraryLinks.listNames)
        gBlueprintLibraryLinks.listNames(names);
}

}  // namespace SLV
