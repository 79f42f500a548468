// Copies into the scene from another scene's lists (the game copies the
// current scene's selection into its copying scene before a fragment is
// saved), and PS trees saved into the PS libraries. Every copy goes through
// the object's own record in a temporary File.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/DefaultMan.h"

namespace SLV {

class Assembly;
class LayerList;
class LightList;
class PS;
class PSList;
class Scene;
class TO;

class SceneCopies
{
public:
    explicit SceneCopies(Scene& scene) : mScene(scene) {}

    bool CopyLayersFrom(const LayerList& source);
    bool CloneSelectedTOsFrom(const DefaultMan<TO>& source);
    bool CloneSelectedLightsFrom(const LightList& source);
    bool CloneSelectedPSsFrom(const PSList& source);

    // The root of the PS's tree into an empty world assembly and a pending
    // save into folder; nothing without a PS or with a name that is not a
    // plain file name once decoded.
    void SavePSTree(const std::string& encodedFileName, PS* ps, const char16_t* folder);
    void SaveSelectedPSToPSLib();
    Assembly* GetPSSaveAssembly();

private:
    Scene& mScene;
};

}  // namespace SLV
