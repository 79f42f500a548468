// The script classes that blueprints and activities attach their scripts to.
// One instance, made and destroyed only by the application shell.
#pragma once

#include <string>

#include "foundation/DefaultMan.h"

namespace SLV {

struct LuaClassRecord
{
    std::string mName;
};

class LuaClassMan
{
public:
    // Starts with the classes "Blueprint" and "Activity", in this order.
    LuaClassMan();
    ~LuaClassMan();
    LuaClassMan(const LuaClassMan&) = delete;
    LuaClassMan& operator=(const LuaClassMan&) = delete;

    // Appends a class record; null when it cannot be allocated.
    LuaClassRecord* AddClass(const std::string& name);
    // The newest class of that exact name; null when there is none.
    LuaClassRecord* FindClass(const std::string& name) const;

    DefaultMan<LuaClassRecord> mClasses;
};

extern LuaClassMan* gLuaClassMan;

}  // namespace SLV
