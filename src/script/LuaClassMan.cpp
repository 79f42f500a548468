/*
 * Keeps the class records in the order they were added and looks them up by name. The constructor
 * publishes the instance in gLuaClassMan.
 */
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

LuaClassRecord* LuaClassMan::FindClass(const std::string& name) const
{
    // Walks backwards, so a later record hides an earlier one of the same name.
    for (int32_t i = mClasses.count - 1; i >= 0; --i)
        if (mClasses.data[i]->mName == name)
            return mClasses.data[i];
    return nullptr;
}

}  // namespace SLV
