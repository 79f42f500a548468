// An open Lua manager with the global class and preset lists, for the script
// tests. Its data folder is the test program's folder, whose "Lua" folder
// holds the shipped start-up script and the scripts of tests/script/data.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "script/LuaClassMan.h"
#include "script/LuaMan.h"
#include "script/LuaPresetMan.h"

namespace SLV::test {

class LuaTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The truth of a Lua expression; an expression that fails is false.
    bool Eval(const std::string& expression);
    // The text of a Lua expression's value.
    std::string EvalText(const std::string& expression);

    LuaClassMan mClasses;
    LuaPresetMan mPresets;
    LuaMan mLua;
};

}  // namespace SLV::test
