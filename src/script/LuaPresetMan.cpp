#include "script/LuaPresetMan.h"

namespace SLV {

LuaPresetMan* gLuaPresetMan = nullptr;

LuaPresetMan::LuaPresetMan()
{
    gLuaPresetMan = this;
}

LuaPresetMan::~LuaPresetMan()
{
    mPresets.DeleteAll();
    if (gLuaPresetMan == this)
        gLuaPresetMan = nullptr;
}

}  // namespace SLV
