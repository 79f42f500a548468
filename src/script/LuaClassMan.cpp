#include "script/LuaClassMan.h"

namespace SLV {

LuaClassMan* gLuaClassMan = nullptr;

LuaClassMan::LuaClassMan()
{
    gLuaClassMan = this;
    AddClass("Blueprint");
    AddClass("Activity");
}

LuaClassMan::~LuaClassMan()
{
    mClasses.DeleteAll();
    if (gLuaClassMan == this)
        gLuaClassMan = nullptr;
}

LuaClassRecord* LuaClassMan::AddClass(const std::string& name)
{
    LuaClassRecord* record = mClasses.AddNew();
    if (record)
        record->mName = name;
    return record;
}

}  // namespace SLV
