// The value classes through a scene's Lua state: their class tables, the
// constructors and fields, the corners kept by reference, the operators and
// the text forms.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <set>
#include <string>

#include "common/LuaClassTables.h"
#include "common/Paths.h"
#include "common/SharedWorld.h"
#include "particles/PS.h"
#include "physics/MO.h"
#include "script/LuaMan.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"

namespace SLV::test {

namespace {

// The classes whose step is still to come: they report what they lack.
const std::set<std::string> PendingClasses = {};

// EveryRowOfTheTablesHolds walks this list, so a value class has its table checked there once its
// name stands here.
const char* const ValueClasses[] = {"VectorF",  "VectorI", "Angle",    "IntervalF", "IntervalI",
                                    "RectI",    "RectF",   "ColorRGB", "ColorRGBA"};

class LuaValueClassesTest : public ::testing::Test
{
protected:
    // The LuaMan is borrowed from the shared world, so the Lua state outlives a single test. That
    // is why the chunks keep their values in locals: a global left behind would still be there for
    // the next test. The fixture global read by TheFixtureHandsItsObjectsToScripts has to be in
    // place once this has run, since that test sets nothing itself.
    void SetUp() override { mLua = RuntimeOf(SharedSceneWorld().mCore)->mLuaMan; }
    // Dropping the global comes before the collection, so that what only it referred to can be
    // collected here and not at some point in a later test.
    void TearDown() override { Run("fixture = nil collectgarbage()"); }

    // The text of the chunk's one result, or "(error) ..." when it raised one.
    std::string Run(const std::string& chunk)
    {
        lua_State* state = mLua->mLuaState;
        // The state is shared and its stack need not be empty, so the chunk's results are found
        // relative to this height: the first one sits at top + 1.
        const int top = lua_gettop(state);
        std::string text = "(failed)";
        // luaL_tolstring honours __tostring and turns numbers, booleans and nil into text too,
        // which lets the case tables compare everything as strings. A chunk that returns nothing
        // gives "(none)", and results after the first are ignored.
        if (luaL_dostring(state, chunk.c_str()) == LUA_OK)
            text = lua_gettop(state) > top ? luaL_tolstring(state, top + 1, nullptr) : "(none)";
        else
            text = std::string("(error) ") + lua_tostring(state, -1);
        // Pops the results, the text luaL_tolstring pushed, or the error message. This has to come
        // after the copy into the std::string, because Lua may free a string once it has left the
        // stack.
        lua_settop(state, top);
        return text;
    }

    LuaMan* mLua = nullptr;
};

// PendingClasses is empty, so none of the names is excused for gaps in its table.
TEST_F(LuaValueClassesTest, EveryRowOfTheTablesHolds)
{
    for (const char* name : ValueClasses)
        ExpectClassTable(*mLua, name, "fixture", PendingClasses);
}

// Checks the table driver itself against tables that are wrong on purpose. The fourth argument
// marks a class as pending: without it gaps count as failures, with it they move to mLacking,
// while a row that names nothing remains a failure.
TEST_F(LuaValueClassesTest, TheDriverNamesWhatATableLacks)
{
    const std::string faulty = SourceDir() + "/tests/script/data/tables";
    const ClassTableResult done = RunClassTable(*mLua, "VectorI", "fixture", false, faulty);
    // Vectors compare in order, so the sequence of the messages is checked as well. mX is not
    // among them, so the faulty table does have a row for it.
    const std::vector<std::string> expected = {
        "VectorI.Bogus: the row names nothing the class holds", "VectorI.mY: the class holds it without a row",
        "VectorI.x: the class holds it without a row", "VectorI.y: the class holds it without a row"};
    EXPECT_EQ(done.mFailures, expected);
    // Still to come: the same gaps are reported, nothing fails but a row naming nothing.
    const ClassTableResult pending = RunClassTable(*mLua, "VectorI", "fixture", true, faulty);
    EXPECT_EQ(pending.mFailures, std::vector<std::string>{"VectorI.Bogus: the row names nothing the class holds"});
    // The same table gave four failures above; as pending it splits into one failure and the three
    // members without a row.
    EXPECT_EQ(pending.mLacking.size(), 3u);
    // A deleted object's calls: neutral results of the declared kinds and the kind's ring entry.
    const ClassTableResult dead = RunClassTable(*mLua, "MO", "fixture", true, faulty);
    EXPECT_TRUE(dead.mFailures.empty()) << ::testing::PrintToString(dead.mFailures);
    EXPECT_FALSE(dead.mLacking.empty());
    const ClassTableResult missing = RunClassTable(*mLua, "NoSuchClass", "fixture", true, faulty);
    EXPECT_TRUE(missing.mFailures.empty());
    // For a pending class even a table that does not exist is reported as lacking and fails
    // nothing.
    EXPECT_EQ(missing.mLacking, std::vector<std::string>{"NoSuchClass: no table"});
}

// A key the fixture lacks reads as nil and adds 0, so the sum reaches 9 only when all nine objects
// arrive as userdata.
TEST_F(LuaValueClassesTest, TheFixtureHandsItsObjectsToScripts)
{
    EXPECT_EQ(Run("local n = 0 for _, k in ipairs({'scene', 'assembly', 'mo', 'other', 'joint', 'ps', 'childps', "
                  "'light', 'controller'}) do n = n + (type(fixture[k]) == 'userdata' and 1 or 0) end return n"),
              "9");
    SharedWorld& world = SharedSceneWorld();
    EXPECT_EQ(world.mMO->mAssemblyLinked, world.mAssembly);
    EXPECT_EQ(world.mChildPS->mParentPS, world.mPS);
    // The count is exact, so an MO that an earlier test left in the shared scene would show up
    // here.
    EXPECT_EQ(ListsOf(world.mCore)->mMOs.count, 2);
}

// The name is used only in the failure message. The chunk is a whole Lua chunk in ValueCases and
// OperatorCases, but a bare expression in TextCases, where the test adds the return and the
// tostring around it.
struct Case
{
    const char* name;
    const char* chunk;
    const char* expected;
};

// Each chunk returns one value, compared as text.
const Case ValueCases[] = {
    {"VectorF from one number", "local v = VectorF(2) return v.mX .. ',' .. v.mY", "2,2"},
    {"VectorF from none", "local v = VectorF() return v.x .. ',' .. v.y", "0,0"},
    {"IntervalI from one integer", "local i = IntervalI(7) return i.mMinValue .. ',' .. i.mMaxValue", "7,7"},
    {"IntervalF from one number", "local i = IntervalF(0.5) return i.mMinValue .. ',' .. i.mMaxValue", "0.5,0.5"},
    {"Angle from sine and cosine as given", "local a = Angle(0.5, 0.5) return a.mSinAngle .. ',' .. a.mCosAngle",
     "0.5,0.5"},
    {"Angle of equal sine and cosine", "return math.abs(Angle(0.5, 0.5):GetAngleRadians() - math.pi / 4) < 1e-6",
     "true"},
    {"Angle from radians", "local a = Angle(math.pi / 2) return math.abs(a.mSinAngle - 1) < 1e-6", "true"},
    {"Angle as a copy", "local a = Angle(Angle(0.25, 0.75)) return a.mSinAngle .. ',' .. a.mCosAngle", "0.25,0.75"},
    {"Angle by default", "local a = Angle() return a.mSinAngle .. ',' .. a.mCosAngle", "0,1"},
    {"RectF corner written through",
     "local r = RectF(0, 0, 1, 1) r.mP2.mX = 5 return r.mP1.mX .. ',' .. r.mP1.mY .. ';' .. r.mP2.mX .. ',' .. r.mP2.mY",
     "0,0;5,1"},
    {"RectF kept corner outlives its last other reference",
     "local r = RectF(0, 0, 1, 1) local c = r.mP2 r = nil collectgarbage() collectgarbage()"
     " local t = {} for i = 1, 200 do t[i] = RectF(9, 9, 9, 9) end c.mY = c.mY + 1 return c.mX .. ',' .. c.mY",
     "1,2"},
    {"RectI corner assigned as a copy",
     "local r = RectI() local p = VectorI(3, 4) r.mP1 = p p.mX = 9 return r.mP1.mX .. ',' .. r.mP1.mY", "3,4"},
    {"RectI from two corners", "local r = RectI(VectorI(1, 2), VectorI(3, 4)) return r.mP2.mY", "4"},
    {"ColorRGB keeps the low byte", "local c = ColorRGB(511, -2, 0) return c.mRed .. ',' .. c.mGreen .. ',' .. c.mBlue",
     "255,254,0"},
    {"ColorRGBA from bytes",
     "local c = ColorRGBA(300, -1, 0, 255) return c.mRed .. ',' .. c.mGreen .. ',' .. c.mBlue .. ',' .. c.mAlpha",
     "44,255,0,255"},
    {"ColorRGBA by default is transparent", "return ColorRGBA().mAlpha", "0"},
    {"ColorRGBA field wraps", "local c = ColorRGBA() c.mRed = 256 return c.mRed", "0"},
    {"GetNormalized", "local n = VectorF(3, 4):GetNormalized() return n.mX == VectorF(0.6).mX and n.mY == VectorF(0.8).mX",
     "true"},
    {"Normalize of zero", "local v = VectorF() v:Normalize() return v.mX .. ',' .. v.mY", "1,0"},
    {"SetZero gives the vector itself",
     "local v = VectorF(1, 2) local w = v:SetZero() w.mX = 3 return tostring(rawequal(v, w)) .. v.mX", "true3"},
    {"SetZero result keeps its vector", "local w = VectorF(1, 2):SetZero() collectgarbage() return w.mX .. ',' .. w.mY",
     "0,0"},
    {"Clamp with four numbers", "local v = VectorF(7, 0) v:Clamp(10, 0, 5, 0) return v.mX", "10"},
    {"Clamp with two numbers", "local v = VectorF(7, -3) v:Clamp(0, 5) return v.mX .. ',' .. v.mY", "5,0"},
    {"RotateLeft by a number", "local v = VectorF(1, 0) v:RotateLeft(math.pi / 2) return math.abs(v.mY - 1) < 1e-6",
     "true"},
    {"RotateLeft by an Angle used as stored", "local v = VectorF(1, 0) v:RotateLeft(Angle(2, 0)) return v.mX .. ',' .. v.mY",
     "0,2"},
    {"RotateRight by an Angle", "local v = VectorF(1, 0) v:RotateRight(Angle(1, 0)) return v.mX .. ',' .. v.mY", "0,-1"},
    {"Truncate", "local v = VectorF(-1.7, 2.9) v:Truncate() return v.mX .. ',' .. v.mY", "-1,2"},
    {"GetCrossProduct order", "return VectorF(0, 1):GetCrossProduct(VectorF(1, 0))", "-1"},
    {"A number field refuses a string", "local ok = pcall(function() VectorF().mX = 'x' end) return ok", "false"},
};

// Colour rows keep the low eight bits: 300 gives 300 - 256 = 44 and -2 gives 254. GetNormalized is
// compared with VectorF(0.6).mX, since the field is single precision and Lua's own 0.6 is a
// double. Angle(2, 0) is used without normalizing, so turning (1, 0) by it gives (0, 2). The 200
// rectangles in the kept corner row reuse memory that would have been freed if the corner did not
// hold its rectangle.
TEST_F(LuaValueClassesTest, ConstructorsFieldsAndMethods)
{
    for (const Case& c : ValueCases)
        EXPECT_EQ(Run(c.chunk), c.expected) << c.name;
}

// The first line of a raised error (luabind appends its candidates).
std::string FirstLine(const std::string& text)
{
    // Without a line break find returns npos and substr then yields the whole text, so ordinary
    // results pass through unchanged.
    return text.substr(0, text.find('\n'));
}

// Two rows need care. Division by 3 is compared with 1 times the single precision value of 1/3,
// taken through a VectorF, because a direct quotient may round differently. Negation is read
// through 1 / v.mY, since -0 equals 0 in a comparison and only the division, giving -inf, shows
// the sign.
const Case OperatorCases[] = {
    {"vector plus number", "local v = VectorF(1, 2) + 1 return v.mX .. ',' .. v.mY", "2,3"},
    {"componentwise product", "local v = VectorF(1, 2) * VectorF(3, 4) return v.mX .. ',' .. v.mY", "3,8"},
    {"vector times number", "local v = VectorF(1, 1) * 2 return v.mX .. ',' .. v.mY", "2,2"},
    {"vector minus vector", "local v = VectorF(1, 1) - VectorF(3, 5) return v.mX .. ',' .. v.mY", "-2,-4"},
    {"division by a number is a multiplication by its inverse",
     "local v = VectorF(1, 0) / 3 return v.mX == VectorF(1 * VectorF(1 / 3).mX).mX", "true"},
    {"division by zero", "local v = VectorF(1, 0) / VectorF(0, 0) return tostring(v.mX)", "inf"},
    {"negation", "local v = -VectorF(1, 0) return tostring(1 / v.mY)", "-inf"},
    {"distinct equal vectors", "return VectorF(1, 2) == VectorF(1, 2)", "true"},
    {"distinct unequal vectors", "return VectorF(1, 2) ~= VectorF(1, 3)", "true"},
    {"different classes, no call", "return VectorF(1, 1) == VectorI(1, 1)", "false"},
    {"a value with itself", "local v = VectorI(1, 1) return v == v", "true"},
    {"a value with nil", "return VectorI(1, 1) == nil", "false"},
    {"number on the left", "return 2 * VectorF(1, 1)", "(error) No matching overload found, candidates:"},
    {"string on the right", "return VectorF(1, 1) * 'x'", "(error) No matching overload found, candidates:"},
    {"string concatenated on the left", "return 'x' .. VectorF(1, 1)", "(error) class VectorF: no __concat operator defined."},
    {"no __eq", "return VectorI(1, 1) == VectorI(1, 1)", "(error) No such operator defined"},
    {"missing arithmetic keeps luabind's text", "return VectorI(1, 1) + VectorI(1, 1)",
     "(error) class VectorI: no __add operator defined."},
    {"ordering is no operator", "return 1 < VectorF(1, 1)", "(error) class VectorF: no __lt operator defined."},
};

// Error rows match on the first line alone, so the list of candidate overloads may change without
// touching the table.
TEST_F(LuaValueClassesTest, Operators)
{
    for (const Case& c : OperatorCases)
        EXPECT_EQ(FirstLine(Run(c.chunk)), c.expected) << c.name;
}

// The texts fix the number format too: the angle of VectorI(-5, 0) is pi in single precision,
// printed with nine digits as 3.14159274. Sizes are differences of the corners, so RectI(1, 2, 4,
// 8) gives 4 - 1 = 3 and 8 - 2 = 6.
const Case TextCases[] = {
    {"VectorF", "VectorF(2, 0)", "VectorF, mX: 2; mY: 0; length: 2; angle RAD: 0; angle DEG: 0"},
    {"VectorI", "VectorI(-5, 0)", "VectorI, mX: -5; mY: 0; length: 5; angle RAD: 3.14159274; angle DEG: 180"},
    {"Angle", "Angle(0, 1)", "Angle, mCosAngle: 1; mSinAngle: 0; angle RAD: 0; angle DEG: 0"},
    {"IntervalF", "IntervalF(0.5, 2)", "IntervalF, mMinValue: 0.5; mMaxValue: 2; Max-Min: 1.5"},
    {"IntervalI", "IntervalI(-1, 4)", "IntervalI, mMinValue: -1; mMaxValue: 4; Max-Min: 5"},
    {"RectI", "RectI(1, 2, 4, 8)", "RectI, mP1: 1, 2; mP2: 4, 8; size: 3, 6"},
    {"RectF", "RectF(0, 0.25, 1, 1)", "RectF, mP1: 0, 0.25; mP2: 1, 1; size: 1, 0.75"},
    {"ColorRGB", "ColorRGB(1, 2, 3)", "ColorRGB, mRed: 1; mGreen: 2; mBlue: 3"},
    {"ColorRGBA", "ColorRGBA(1, 2, 3, 4)", "ColorRGBA, mRed: 1; mGreen: 2; mBlue: 3; mAlpha: 4"},
};

TEST_F(LuaValueClassesTest, TextForms)
{
    for (const Case& c : TextCases)
        EXPECT_EQ(Run(std::string("return tostring(") + c.chunk + ")"), c.expected) << c.name;
}

}  // namespace

}  // namespace SLV::test
