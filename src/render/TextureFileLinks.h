// What a texture file read again or gone tells the scenes, which live above
// render/: the game fills these in while it lives.
#pragma once

#include <string>

namespace SLV {

struct TextureFileLinks
{
    // The file was read again: the scenes refresh what shows it.
    void (*reloaded)(const std::u16string& fileName) = nullptr;
    // The file is gone: the blueprints being edited mark the objects that use it.
    void (*unloaded)(const std::u16string& fileName) = nullptr;
};

extern TextureFileLinks gTextureFileLinks;

}  // namespace SLV
