// The script presets: named script texts that objects' scripts start from.
// One instance, made and destroyed only by the application shell.
#pragma once

#include <string>

#include "foundation/DefaultMan.h"

namespace SLV {

struct LuaPreset
{
    std::string mName;
    std::string mText;
};

class LuaPresetMan
{
public:
    LuaPresetMan();
    ~LuaPresetMan();
    LuaPresetMan(const LuaPresetMan&) = delete;
    LuaPresetMan& operator=(const LuaPresetMan&) = delete;

    DefaultMan<LuaPreset> mPresets;
};

extern LuaPresetMan* gLuaPresetMan;

}  // namespace SLV
