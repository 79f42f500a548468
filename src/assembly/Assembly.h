// The live instance of a blueprint, as far as the application shell needs
// it: the blueprint it was built from, its script object and the flags that
// the file watching and the editor read.
#pragma once

#include <cstdint>
#include <string>

#include "script/LuaObj.h"

namespace SLV {

class Assembly
{
public:
    // The blueprint's library file ("Blueprints\Kelvan.png").
    std::string mBlueprintFile;
    LuaObj mScript;
    // Set when the engine itself writes the script file, so that the write is
    // not taken for an outside change; the file-change routing clears it.
    uint8_t mOwnSave = 0;
    // Reported with the undo state by the assembly's Lua method GetChanged.
    uint8_t mChanged = 0;
};

}  // namespace SLV
