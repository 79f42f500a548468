// Particle textures taken from the blueprint libraries by title.
#include "foundation/PathText.h"
#include "particles/PS.h"
#include "particles/PSLinks.h"

namespace SLV {

void PS::SetTextureByBP(const std::string& blueprint)
{
    if (blueprint == mTextureBP)
        return;
    // The two remembered names exclude each other: clearing the other one lets SetTextureByBPPng
    // load its earlier name again instead of returning early.
    mTextureBP = blueprint;
    mTextureBPPng.clear();
    const std::u16string path = GetBlueprintTexturePathForPS(GetRoot()->mScene, blueprint);
    // A path ending in Fire.bp becomes Fire\Blueprint Preview Picture.png, so the picture is
    // looked up in a folder.
    SetTexture(NarrowName(RemoveExtensionW(path) + u"\\Blueprint Preview Picture.png"));
}

void PS::SetTextureByBPPng(const std::string& name)
{
    if (name == mTextureBPPng)
        return;
    mTextureBPPng = name;
    mTextureBP.clear();
    const std::u16string path = GetBlueprintTexturePathForPS(GetRoot()->mScene, SetExtension(name, "png"));
    SetTexture("..\\" + NarrowName(path));
}

}  // namespace SLV
