// Script presets: one Lua table per script class, preset name and Lua state,
// filled by running the preset's script and shared by every object of that
// class and preset name in the state, so a script loads once however many
// objects use it. The presets outlive the states: a reopened state registers
// them again under new table names.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/DefaultMan.h"

namespace SLV {

class LuaMan;
struct LuaClassRecord;

class LuaPreset
{
public:
    // Creates the preset's table in mLuaMan's state.
    void Register(const std::string& className, const std::string& presetName);
    void Unregister();
    // Runs the external script file (below "DATA:"), or the inline script when
    // the path is empty or the file cannot be read, and keeps the result as
    // the preset's table.
    void LoadScript(const std::u16string& path);

    LuaMan* mLuaMan = nullptr;
    bool mRegistered = false;
    std::string mClassName;
    std::string mPresetName;
    std::string mTableName;  // class + "s." + a "Pre" name
    LuaClassRecord* mClass = nullptr;
    std::string mScript;
    std::u16string mScriptPath;
    // Hooks are not called while set.
    bool mEmptyScript = true;
};

class LuaPresetMan
{
public:
    LuaPresetMan();
    ~LuaPresetMan();
    LuaPresetMan(const LuaPresetMan&) = delete;
    LuaPresetMan& operator=(const LuaPresetMan&) = delete;

    // The preset of that class, name and manager, registered; made when there
    // is none. Null for an empty class or name, or without a manager.
    LuaPreset* GetPreset(const std::string& className, const std::string& presetName, LuaMan* man);
    // "AutoPreset 0", "AutoPreset 1" ..., counted over the program's life.
    std::string GetNewAutoPresetName();
    LuaPreset* AddPreset();
    // Unregisters every preset of the manager, the newest first.
    void UnregisterAll(LuaMan* man);

    // Capacity doubles, from 4.
    DefaultMan<LuaPreset> mPresets;
    int32_t mAutoPresetCounter = 0;
};

extern LuaPresetMan* gLuaPresetMan;

}  // namespace SLV
