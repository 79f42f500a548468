// What a player's blueprint menu reads of the blueprint libraries, which
// live above gameplay/: a part of the scene's hook tables, filled by
// persistence/ and handed to the players and their list (a test hands its
// own). Without a table or libraries no blueprint is found.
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

// The library mass of a blueprint (its mass times its scanning multiplier);
// 0 when no blueprint library holds it.
inline float GetLibraryBlueprintMass(const BlueprintLibraryLinks* links, const std::string& name)
{
    return links && links->mass ? links->mass(name) : 0.0f;
}
// The path of the blueprint's file; empty when no library holds it.
inline std::u16string GetLibraryBlueprintPath(const BlueprintLibraryLinks* links, const std::string& name)
{
    return links && links->path ? links->path(name) : std::u16string();
}
// Appends the names of every library blueprint: the main, downloaded,
// workshop and scene libraries in turn.
inline void ListLibraryBlueprintNames(const BlueprintLibraryLinks* links, StringArray& names)
{
    if (links && links->listNames)
        links->listNames(names);
}

}  // namespace SLV
