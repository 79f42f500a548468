// The gameplay classes through real Lua on the shared scene: the order the
// gameplay step creates them in, the draw options, HUD bars, blueprint
// records, the activity and the physics material.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/Assembly.h"
#include "assembly/TargetRecords.h"
#include "common/ScriptState.h"
#include "common/SharedWorld.h"
#include "editor/SceneEditorCalls.h"
#include "editor/SceneSelection.h"
#include "foundation/Strings.h"
#include "game/EditedScene.h"
#include "gameplay/ScenePlayers.h"
#include "gameplay/SceneServices.h"
#include "gameplay/UIBar.h"
#include "physics/MO.h"
#include "physics/materials/MaterialMan.h"
#include "script/LuaMan.h"
#include "script/bind/LuaFields.h"
#include "script/handles/Handles.h"
#include "world/Light.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/TimerList.h"

namespace SLV::test {
namespace {

// Every test here works on the one shared scene and its Lua state, so what a test changes in them
// can still be seen by the next one. That is why several tests put back options, links, selections
// and hooks before they end. Run turns a chunk's result into text, so most checks are plain string
// comparisons.
class LuaGameplayClassesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mWorld = &SharedSceneWorld();
        // Errors recorded before the test would otherwise be counted with its own, and the checks
        // on GetErrorCount expect exact numbers.
        Lua().ClearErrors();
    }
    // The global opts points at a DrawOptions that is local to a test body and already gone by
    // now, so the name must not outlive the test. The collector then drops the handles that only
    // these globals held.
    void TearDown() override { Run("opts = nil fixture = nil collectgarbage() return 0"); }

    SceneCore& S() { return *mWorld->mCore; }
    LuaMan& Lua() { return *RuntimeOf(S()).mLuaMan; }
    // The text of the chunk's one result, or "(error) ..." when it raised one.
    std::string Run(const std::string& chunk) { return test::RunChunk(Lua(), chunk); }
    // Run hands back a raised error as text, so the message can be searched for in the result.
    // Only an overload mismatch counts: a chunk that fails for another reason, such as indexing
    // nil, gives false, and a test that expects a refused argument does not pass by accident.
    bool RaisesBindingError(const std::string& chunk)
    {
        return Run(chunk).find("No matching overload found, candidates:") != std::string::npos;
    }

    SharedWorld* mWorld = nullptr;
};

// The order the gameplay step creates its classes in is the frame's test
// (LuaApiFrameTest); calling one creates nothing.
TEST_F(LuaGameplayClassesTest, NoneOfTheClassesIsAConstructor)
{
    // Each name is pasted into the chunk as a global. The check passes if the call raises, which
    // also covers a name that is not defined at all, or if it returns nothing or nil. It fails
    // only when the call hands back a value.
    for (const char* name : {"Sound", "SoundSetMan", "SoundSet", "Activity", "DrawOptions", "Light", "UIBar",
                             "BPAddedToControllerInfo", "BPsAddedToControllers", "Material"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(Run(std::string("local ok, v = pcall(") + name + ") return not ok or v == nil"), "true");
    }
}

// One member with the text its default reads as in Lua. The value "[]" marks a text member that
// starts empty; every other row is a boolean.
struct OptionDefault
{
    const char* name;
    const char* value;
};

TEST_F(LuaGameplayClassesTest, DrawOptionsReadTheirDefaultsKeepWhatIsAssignedAndAreTheScenesMembers)
{
    const OptionDefault defaults[] = {
        {"mGrid", "false"}, {"mWorldGrid", "false"}, {"mCircleGrid", "false"}, {"mTerrain", "false"},
        {"mLightingEnabled", "true"}, {"mShowLightMap", "false"}, {"mDiscoveryEnabled", "true"},
        {"mShowHeatingField", "false"}, {"mShowZoneNames", "false"}, {"mAllTerrainObjsVectorBorder", "false"},
        {"mAllTerrainObjsBoundBox", "false"}, {"mAllTerrainObjsTriangles", "false"},
        {"mAllTerrainObjsBeziers", "false"}, {"mSelTerrainObjsVectorBorder", "true"},
        {"mSelTerrainObjsBoundBox", "false"}, {"mSelTerrainObjsTriangles", "false"},
        {"mSelTerrainObjsBeziers", "false"}, {"mMOPoints", "false"}, {"mMOContacts", "false"},
        {"mMODiagonals", "false"}, {"mMOImpulses", "false"}, {"mMOSprings", "false"}, {"mMOMoveVectors", "false"},
        {"mMOPiles", "false"}, {"mJoints", "false"}, {"mJointConstraints", "false"},
        {"mBlueprintBuilderJoints", "false"}, {"mBlueprintBuilderParticles", "true"},
        {"mBlueprintBuilderObjects", "false"}, {"mBlueprintBuilderTriangles", "false"},
        {"mBlueprintBuilderGrid", "true"}, {"mBPTargetInput", "[]"}, {"mBPTagInput", "[]"},
        {"mDoRenderScene", "true"}, {"mDrawLightRays", "false"}, {"mSceneEditShowTOTree", "false"},
        {"mSceneEditShowBPs", "true"}, {"mSceneEditLockBPs", "false"}, {"mSceneEditShowPSs", "true"},
        {"mSceneEditLockPSs", "true"}, {"mSceneEditShowPSTree", "false"}, {"mSceneEditShowLights", "true"},
        {"mSceneEditLockLights", "true"}, {"mSceneEditShowLightsTree", "false"},
        {"mAddSceneFragmentToGroups", "true"},
    };
    // The defaults are read from an object of their own because the scene's options may carry
    // changes from earlier use. Lua gets a pointer to this local, so it has to live as long as the
    // loop below reads opts.
    DrawOptions fresh;  // what a new scene holds
    lua_pushglobaltable(Lua().mLuaState);
    SetLuaField(Lua().mLuaState, -1, "opts", &fresh);
    lua_pop(Lua().mLuaState, 1);
    for (const OptionDefault& row : defaults)
    {
        SCOPED_TRACE(row.name);
        const std::string read = std::string("opts.") + row.name;
        // An empty string is hard to tell from a missing result, so text members are read between
        // brackets: an empty mBPTagInput gives "[]". Once 'tag: a b' is assigned, it is compared
        // without brackets.
        const bool text = std::string(row.value) == "[]";
        EXPECT_EQ(Run(text ? "return '[' .. " + read + " .. ']'" : "return " + read), row.value);
        // The assigned value always differs from the default, so a write that did nothing would be
        // noticed. For mGrid the default is "false", so "true" is written and must be read back.
        const std::string other = text ? "'tag: a b'" : (std::string(row.value) == "true" ? "false" : "true");
        EXPECT_EQ(Run(read + " = " + other + " return " + read), text ? "tag: a b" : other);
    }

    // Assigned one way, read the other, both ways.
    DrawOptions& own = RuntimeOf(S()).mDrawOptions;
    // The three values are the opposite of the defaults, written in Lua and read in C++. The block
    // after it flips them in C++ and reads them in Lua, which shows that fixture.drawoptions
    // refers to the scene's own member and not to a copy.
    Run("fixture.drawoptions.mLightingEnabled = false fixture.drawoptions.mShowLightMap = true "
        "fixture.drawoptions.mDiscoveryEnabled = false return 0");
    EXPECT_FALSE(own.mLightingEnabled);
    EXPECT_TRUE(own.mShowLightMap);
    EXPECT_FALSE(own.mDiscoveryEnabled);
    own.mLightingEnabled = true;
    own.mShowLightMap = false;
    own.mDiscoveryEnabled = true;
    EXPECT_EQ(Run("local o = fixture.drawoptions return tostring(o.mLightingEnabled) .. "
                  "tostring(o.mShowLightMap) .. tostring(o.mDiscoveryEnabled)"),
              "truefalsetrue");
    // The scene's own calls read and write the same three members.
    struct SceneCall
    {
        const char* member;
        const char* getter;
        const char* setter;
    };
    const SceneCall calls[] = {
        {"mLightingEnabled", "GetLightingEnabled", "SetLightingEnabled"},
        {"mShowLightMap", "GetShowLightMap", "SetShowLightMap"},
        {"mDiscoveryEnabled", "GetDiscoveryEnabled", "SetDiscoveryEnabled"},
    };
    for (const SceneCall& c : calls)
    {
        SCOPED_TRACE(c.member);
        const std::string option = std::string("fixture.drawoptions.") + c.member;
        const std::string get = std::string("fixture.scene:") + c.getter + "()";
        const std::string set = std::string("fixture.scene:") + c.setter;
        // Each pass tests both directions. With "false", the option is set to false and the
        // scene's getter must say false; then the scene's setter is given true and the option must
        // read true. The second pass does the same with the values swapped.
        for (const char* value : {"false", "true"})
        {
            EXPECT_EQ(Run(option + " = " + value + " return " + get), value);
            EXPECT_EQ(Run(set + "(" + (std::string(value) == "true" ? "false" : "true") + ") return " + option),
                      std::string(value) == "true" ? "false" : "true");
        }
    }
    // The last pass of the loop leaves all three members false, so the defaults are put back
    // before the selection check starts.
    own = DrawOptions();

    // Hidden lights cannot stay selected: the editor's next frame drops them.
    own.mSceneEditLockLights = false;
    // Locking is switched off just above because lights are locked by default. Hiding them is then
    // the only reason left for the selection to be dropped.
    mWorld->mLight->mSelected = true;
    Run("fixture.drawoptions.mSceneEditShowLights = false return 0");
    SceneSelection::Of(EditedSceneOf(*mWorld->mScene)).DropHiddenOrLockedSelection();
    EXPECT_FALSE(mWorld->mLight->mSelected);
    own = DrawOptions();
}

TEST_F(LuaGameplayClassesTest, HudBarsRoundTripAndRecordsAreReadAsTheMenusNotedThem)
{
    ASSERT_NE(mWorld->mBar, nullptr);
    EXPECT_EQ(Run("return fixture.bar:GetID()"), std::to_string(mWorld->mBar->mID));
    // One pair per signature group of the bar.
    const char* const roundTrips[][2] = {
        {"b:SetLabelVisible(false) return b:GetLabelVisible()", "false"},
        {"b:SetSize(VectorF(7, 3)) local v = b:GetSize() return v.mX .. ',' .. v.mY", "7,3"},
        {"b:SetMaxValue(4) return b:GetMaxValue()", "4"},
        {"b:SetLabelColorOutline(ColorRGBA(1, 2, 3, 4)) local c = b:GetLabelColorOutline() return c.mBlue", "3"},
        {"b:SetLabel('HP') return b:GetLabel()", "HP"},
        {"b:SetBlinkingTimeLighted(0.5) return b:GetBlinkingTimeLighted()", "0.5"},
    };
    // The rows run in order on the same bar and their values stay on it: the two checks after the
    // loop read the blinking time and label left by the last rows. Whole numbers are expected
    // without a fraction, as in "7,3".
    for (const auto& row : roundTrips)
    {
        SCOPED_TRACE(row[0]);
        EXPECT_EQ(Run(std::string("local b = fixture.bar ") + row[0]), row[1]);
    }
    EXPECT_FLOAT_EQ(mWorld->mBar->mBlinkPeriod, 0.5f + mWorld->mBar->mBlinkingTimeNormal) << "the period follows";
    EXPECT_EQ(mWorld->mBar->mLabel, "HP");

    ScenePlayers& players = Shared<ScenePlayers>();
    // Wide text holds the bytes of the narrow text, as the engine widens names.
    players.mBPsAddedToControllers.data[0]->mFilePath = StringToWString("Blueprints\\Kr\xc3\xa4ne\\Crate.png");
    // The list holds one record, so -1 lies before it and GetBPCount() is one past its end. Both
    // give nil instead of raising, which makes the text "1nilnil".
    EXPECT_EQ(Run("local l = fixture.added return l:GetBPCount() .. tostring(l:GetBP(-1)) .. "
                  "tostring(l:GetBP(l:GetBPCount()))"),
              "1nilnil");
    EXPECT_EQ(Run("local r = fixture.added:GetBP(0) local p = r:GetPosition() return r:GetName() .. ' ' .. "
                  "r:GetFileName() .. ' ' .. p.mY .. ' ' .. r:GetAssemblyID() .. ' ' .. r:GetProgress()"),
              "Crate Blueprints\\Kr\xc3\xa4ne\\Crate.png 2 7 0.5");
    EXPECT_EQ(Run("local r = fixture.scanning:GetBP(0) return r:GetName() .. r:GetProgress()"), "Cart0.25");
    // A script adds records too, stored as given, duplicates included.
    EXPECT_EQ(Run("local l = fixture.added l:AddBP('Crane', 'Kr\xc3\xa4ne.png', VectorF(3, -4), 9, 1.5) "
                  "l:AddBP('Crane', 'Kr\xc3\xa4ne.png', VectorF(3, -4), 9, 1.5) local r = l:GetBP(2) "
                  "local p = r:GetPosition() return l:GetBPCount() .. ' ' .. r:GetName() .. ' ' .. r:GetFileName() .. "
                  "' ' .. p.mX .. ',' .. p.mY .. ' ' .. r:GetAssemblyID() .. ' ' .. r:GetProgress()"),
              "3 Crane Kr\xc3\xa4ne.png 3,-4 9 1.5");
    EXPECT_EQ(players.mBPsAddedToControllers.data[1]->mFilePath, StringToWString("Kr\xc3\xa4ne.png"));
    // A number in place of the file name matches no overload, although plain Lua would readily
    // turn a number into a string. The call is refused before anything is stored, so the count
    // stays at 3.
    EXPECT_TRUE(RaisesBindingError("fixture.added:AddBP('Crane', 1, VectorF(1, 2), 7, 0.5)"));
    EXPECT_EQ(players.mBPsAddedToControllers.count, 3);

    // kept is a global so that the handle lives on into later chunks. Index 5 is outside the list
    // and deletes nothing; deleting index 0 afterwards removes the record while the handle still
    // names it.
    Run("kept = fixture.scanned:GetBP(0) fixture.scanned:Delete(5) return 0");
    EXPECT_EQ(players.mBPsFullyScannedByControllers.count, 1);
    Run("fixture.scanned:Delete(0) return 0");
    Lua().ClearErrors();
    // Calling a method through the handle of a deleted record records an error but does not stop
    // the chunk: GetName gives an empty string and the concatenation still finishes as "[]". The
    // errors were cleared just before, so exactly one entry is expected.
    EXPECT_EQ(Run("return '[' .. kept:GetName() .. ']'"), "[]");
    ASSERT_EQ(Lua().GetErrorCount(), 1);
    EXPECT_EQ(Lua().GetErrorEntry(0).mText, "attempt to dereference a nil BPAddedToControllerInfo object");
    EXPECT_EQ(Run("fixture.added:DeleteAll() return fixture.added:GetBPCount() .. tostring(fixture.added:GetBP(0))"),
              "0nil");
    // TearDown does not clear this global, so the test drops it itself.
    Run("kept = nil return 0");
}

TEST_F(LuaGameplayClassesTest, TheActivityMakesItsTimersAndEntries)
{
    Activity& activity = *RuntimeOf(S()).mActivity;
    activity.Clear();
    // The shared scene may hold timers already, so all later counts are relative to this one.
    const int32_t timers = ListsOf(S()).mTimers.mTimers.count;
    // The number of arguments decides their meaning. A single one is the time limit (3), two are
    // the time and then the limit (1 and 4), and four add the paused and looping flags. Three
    // arguments fit no overload, as the check further down shows.
    EXPECT_EQ(Run("t0 = activity:CreateTimer() t1 = activity:CreateTimer(3) t2 = activity:CreateTimer(1, 4) "
                  "t4 = activity:CreateTimer(2, 5, true, true) "
                  "return t1:GetTimeLimit() .. ' ' .. t2:GetTime() .. ' ' .. t2:GetTimeLimit() .. ' ' .. "
                  "tostring(t4:GetPaused()) .. ' ' .. tostring(t4:GetLooping()) .. ' ' .. t0:type()"),
              "3 1 4 true true Timer");
    EXPECT_EQ(ListsOf(S()).mTimers.mTimers.count, timers + 4);
    EXPECT_TRUE(RaisesBindingError("activity:CreateTimer(1, 2, 3)"));
    EXPECT_TRUE(RaisesBindingError("activity:CreateTimer('x')"));
    EXPECT_EQ(ListsOf(S()).mTimers.mTimers.count, timers + 4);

    // Only a timer the activity made is its to destroy.
    Timer* world = ListsOf(S()).mTimers.Create();
    ASSERT_NE(world, nullptr);
    lua_pushglobaltable(Lua().mLuaState);
    SetLuaField(Lua().mLuaState, -1, "w", world);
    lua_pop(Lua().mLuaState, 1);
    // With the world's timer there are five more than at the start. Of the three calls only the
    // one for t1 takes effect, as w was not made by the activity and nil is ignored, which leaves
    // four more. Destroying t0, t2 and t4 later leaves one, the world's, which the test deletes
    // through the list.
    Run("activity:DestroyTimer(w) activity:DestroyTimer(t1) activity:DestroyTimer(nil) return 0");
    EXPECT_EQ(ListsOf(S()).mTimers.mTimers.count, timers + 4);
    EXPECT_TRUE(RaisesBindingError("activity:DestroyTimer(1)"));
    Run("activity:DestroyTimer(t0) activity:DestroyTimer(t2) activity:DestroyTimer(t4) "
        "t0 = nil t1 = nil t2 = nil t4 = nil w = nil collectgarbage() return 0");
    EXPECT_EQ(ListsOf(S()).mTimers.mTimers.count, timers + 1);
    ListsOf(S()).mTimers.Delete(world);

    // A new entry goes in right behind the selected one and becomes the selection. With Box
    // selected at 0, Crate lands at 1 and Ball moves to 2; appending would have given index 2. The
    // call itself returns nothing to the script.
    EXPECT_EQ(Run("activity:AddBlueprint('Box', 1) activity:AddBlueprint('Ball', 2) activity:SelectBlueprint(0) "
                  "local r = activity:AddBlueprint('Crate', 1) "
                  "return tostring(r) .. ' ' .. activity:GetBlueprintSelectedIndex() .. ' ' .. "
                  "activity:GetSelectedBlueprintName() .. ' ' .. activity:GetBlueprintsCount()"),
              "nil 1 Crate 3");
    EXPECT_EQ(Run("activity:AddStandardKelvan() return activity:GetSelectedBlueprintName() .. ' ' .. "
                  "tostring(activity:GetSelectedBlueprintIsPlayer())"),
              "Standard Kelvan true");
    EXPECT_EQ(Run("activity:SetScript('print(\"../../x\")') return activity:GetScript()"), "print(\"../../x\")");
    EXPECT_EQ(Run("activity:SetSavedOK() return tostring(activity:GetChanged())"), "false");
    // Indexes outside the entries change nothing.
    EXPECT_EQ(Run("for _, i in ipairs({-1, activity:GetBlueprintsCount(), 1000000000}) do "
                  "activity:SelectBlueprint(i) activity:BPSelectTargetAssembly(i) activity:BPSelectTargetVector(i) "
                  "activity:BPSelectTargetValues(i) end "
                  "return activity:GetBlueprintSelectedIndex() .. ' ' .. activity:GetBlueprintsCount()"),
              "2 4");
    EXPECT_EQ(Run("return tostring(activity)"), "Activity");

    // The selected entry's target assemblies, vectors and values each keep
    // their own selection.
    ActivityBlueprint* entry = activity.GetSelected();
    ASSERT_NE(entry, nullptr);
    for (const char* name : {"Door", "Gate"})
    {
        entry->mTargetAssemblies.AddNew()->mName = name;
        entry->mTargetVectors.AddNew()->mName = std::string(name) + " point";
        entry->mTargetValues.AddNew()->mTargetName = std::string(name) + " value";
    }
    // Each list has two entries, so the selections can differ: 1, 0 and 1 read back as "101".
    // Setters act on the selected entry only, so Gate becomes Hatch while Door keeps its name, and
    // the vector's name still comes from index 0.
    EXPECT_EQ(Run("activity:BPSelectTargetAssembly(1) activity:BPSelectTargetVector(0) activity:BPSelectTargetValues(1) "
                  "activity:BPSetTargetName('Hatch') activity:BPSetTargetValuesNumber(2.5) "
                  "return activity:BPGetSelectedTargetAssembly() .. activity:BPGetSelectedTargetVector() .. "
                  "activity:BPGetSelectedTargetValues() .. ' ' .. activity:BPGetTargetName() .. ' ' .. "
                  "activity:BPGetTargetVectorName() .. ' ' .. activity:BPGetTargetValuesTargetName() .. ' ' .. "
                  "activity:BPGetTargetValuesNumber()"),
              "101 Hatch Door point Gate value 2.5");
    EXPECT_EQ(entry->mTargetAssemblies.data[1]->mName, "Hatch");
    EXPECT_EQ(entry->mTargetAssemblies.data[0]->mName, "Door");
    activity.Clear();
}

TEST_F(LuaGameplayClassesTest, TheMaterialsSlotFamiliesKeepTheirValues)
{
    // A manager is made only when the program has none, and its construction has to set
    // gMaterialMan, which is dereferenced right after. The test then owns it and frees it at its
    // end.
    std::unique_ptr<MaterialMan> own;
    if (!gMaterialMan)
        own = std::make_unique<MaterialMan>();
    MaterialMan& materials = *gMaterialMan;
    materials.DeleteAll();
    Material& steel = *materials.AddNew();
    steel.mName = "Steel";
    steel.mResMetals = 0.8f;
    steel.mResCarbon = 0.1f;
    steel.mResWater = 0.0f;
    steel.mResSilicon = 0.1f;
    SceneEditorCalls editor;
    SetSceneEditorHooks(&editor);
    Shared<SceneServices>().mSelectedMaterial = 0;
    Run("m = scene:SM() return 0");

    EXPECT_EQ(Run("return tostring(m)"),
              "Material, name: \"Steel\"; metals: 0.8; carbon: 0.1; water: 0; silicon: 0.1");
    EXPECT_EQ(Run("return tostring(m):match('\"(.-)\"') == m:GetName()"), "true");
    // The cases share one material and run in order. Adding a GrindPS selects it, so 'Sparks'
    // names the second entry, and the next case relies on those two entries, with 2 being one past
    // the end. Of the hit sound indexes, 4 is kept, while 5 and -1 store nothing and read as
    // empty.
    const char* const cases[][2] = {
        // A result is a copy: changing it leaves the material as it was.
        {"m:SetDentDecalSize(IntervalF(1, 2)) local s = m:GetDentDecalSize() s.mMinValue = 9 "
         "return m:GetDentDecalSize().mMinValue",
         "1"},
        {"m:SetBreakDecalsDistance(IntervalF(3, 4)) return m:GetBreakDecalsDistance().mMaxValue", "4"},
        {"m:SetMeltDecalMultiTexture(VectorI(2, 3)) return m:GetMeltDecalMultiTexture().mY", "3"},
        {"m:SetHitShardsCount(IntervalI(1, 5)) return m:GetHitShardsCount().mMaxValue", "5"},
        {"m:AddGrindPS() m:AddGrindPS() m:SetGrindPSName('Sparks') m:SelectGrindPS(0) "
         "return m:GetGrindPSSelectedIndex() .. ' ' .. m:GetGrindPSListArray()",
         "0 ['','Sparks']"},
        // Indexes outside the list delete nothing; selecting one selects none.
        {"m:DelGrindPS(1000000000) m:DelGrindPS(-1) m:DelGrindPS(2) m:SelectGrindPS(2) "
         "return m:GetGrindPSSelectedIndex() .. ' ' .. m:GetGrindPSListArray()",
         "-1 ['','Sparks']"},
        {"m:SetHitSound(4, 'Clang') m:SetHitSound(5, 'No') m:SetHitSound(-1, 'No') return m:GetHitSound(4) .. "
         "'[' .. m:GetHitSound(5) .. m:GetHitSound(-1) .. ']'",
         "Clang[]"},
        {"m:SetBreakSoundMinLineLength(2, 6) return m:GetBreakSoundMinLineLength(2)", "6"},
        {"m:SetDentSound('Dent') return m:GetDentSound()", "Dent"},
        {"m:SetDentDecalTexture('Decals\\\\a.png') m:SetDentDecalTextureFromLib() return m:GetDentDecalTexture()",
         "Decals\\a.png"},
        {"m:SetHitDelay(0.25) m:SetGrindMinImpulse(3) return m:GetHitDelay() .. ' ' .. m:GetGrindMinImpulse()",
         "0.25 3"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(Run(c[0]), c[1]);
    }
    EXPECT_FLOAT_EQ(steel.mHitDelay, 0.25f);
    EXPECT_FLOAT_EQ(steel.mGrindMinImpulse, 3.0f);
    EXPECT_TRUE(RaisesBindingError("m:SetDentDecalSize(1)"));

    Material defaults;
    // Values unlike the defaults are set first so that the two resets have something to undo. The
    // result is compared with a newly made Material, so the test need not change when the defaults
    // do.
    Run("m:SetBreakEdgeDecalSize(IntervalF(7, 7)) m:SetBreakEdgeDecalTexture('x.png') "
        "m:SetBreakEdgeDecalMultiTexture(VectorI(5, 5)) m:SetBreakEdgeToDefault() m:SetBreakEdgeTextureToDefault() "
        "return 0");
    EXPECT_EQ(steel.GetBreakEdgeDecalSize().mMinValue, defaults.GetBreakEdgeDecalSize().mMinValue);
    EXPECT_EQ(steel.GetBreakEdgeDecalTexture(), defaults.GetBreakEdgeDecalTexture());
    EXPECT_EQ(steel.GetBreakEdgeDecalMultiTexture().mX, defaults.GetBreakEdgeDecalMultiTexture().mX);

    // Indexes outside the lists and sound tables: no error, nothing changes.
    const char* const pass =
        "local stems = {'AuriumCharge', 'Dent', 'EntryHole', 'ExitHole', 'Grind', 'Hit', 'Burn', 'Ash', 'Melt', "
        "'Explosion'} "
        "local function state() local t = {} for _, s in ipairs(stems) do "
        "t[#t + 1] = m['Get' .. s .. 'PSSelectedIndex'](m) .. m['Get' .. s .. 'PSListArray'](m) end "
        "for _, s in ipairs({'Break', 'Grind', 'Hit'}) do for i = 0, 4 do t[#t + 1] = m['Get' .. s .. 'Sound'](m, i) end end "
        "return table.concat(t, '|') end "
        "for _, s in ipairs(stems) do m['Add' .. s .. 'PS'](m) m['Select' .. s .. 'PS'](m, -1) end "
        "local before = state() "
        "for _, i in ipairs({-1, 10, 1000000000}) do "
        "for _, s in ipairs(stems) do m['Del' .. s .. 'PS'](m, i) m['Select' .. s .. 'PS'](m, i) end "
        "for _, s in ipairs({'Break', 'Grind', 'Hit'}) do m['Set' .. s .. 'Sound'](m, i, 'x') end "
        "m:SetBreakSoundMinLineLength(i, 9) m:SetGrindSoundMinImpulse(i, 9) m:SetHitSoundMinImpulse(i, 9) "
        "end "
        "return tostring(state() == before)";
    // The chunk builds method names from the stems, as in 'Get' .. 'Dent' .. 'PSSelectedIndex'.
    // Every list gets an entry and its selection is set to none before the snapshot, because
    // selecting an index outside clears the selection. A raised error would return its message and
    // not "true".
    EXPECT_EQ(Run(pass), "true");

    // Unlike the intervals, GetSoundSets gives access to the material's own object: the set added
    // through one call is counted by the next, and by C++ too.
    EXPECT_EQ(Run("m:GetSoundSets():Add() return m:GetSoundSets():GetCount()"), "1");
    EXPECT_EQ(steel.GetSoundSets()->GetCount(), 1);
    // The script's handle is dropped before the material is deleted. The hooks must be cleared
    // last of all, since editor is a local and the pointer would outlive it.
    Run("m = nil collectgarbage() return 0");
    Shared<SceneServices>().mSelectedMaterial = -1;
    materials.DeleteAll();
    SetSceneEditorHooks(nullptr);
}

TEST_F(LuaGameplayClassesTest, ALightsCallsReachTheirOperations)
{
    Light& light = *mWorld->mLight;
    light.SetName("Lamp");
    EXPECT_EQ(Run("return tostring(fixture.light)"), "Light, name: Lamp; linked to MO: No; linked to assembly: No");
    EXPECT_EQ(Run("local l = fixture.light return tostring(l:GetAssemblyLinked()) .. tostring(l:GetMOLinked())"),
              "nilnil");
    mWorld->mMO->mName = "Leg";
    mWorld->mAssembly->mBlueprint.mName = "Walker";
    light.mLinkedMO = mWorld->mMO;
    light.mLinkedAssembly = mWorld->mAssembly;
    EXPECT_EQ(Run("return tostring(fixture.light)"),
              "Light, name: Lamp; linked to MO: \"Leg\"; linked to assembly: \"Walker\"");
    // Each call a new handle of its own, all naming the same objects.
    EXPECT_EQ(Run("local l = fixture.light local a, b = l:GetAssemblyLinked(), l:GetAssemblyLinked() "
                  "return tostring(rawequal(a, b)) .. ' ' .. tostring(a == b) .. ' ' .. a:GetName() .. ' ' .. "
                  "l:GetMOLinked():GetName() .. ' ' .. l:GeLinkedAssemblyName() .. ' ' .. "
                  "tostring(l.GetLinkedAssemblyName)"),
              "false true Walker Leg Walker nil");
    // The light is shared, so its links are removed again for whatever uses it next.
    light.mLinkedMO = nullptr;
    light.mLinkedAssembly = nullptr;

    // The cases run in order on one light: SetLight puts it at 10, 12, and MoveXY by 1, -2 then
    // gives 11, 10. The select('#', ...) row counts results, so "0" means that MakeFlash returns
    // nothing at all, not even nil.
    const char* const cases[][2] = {
        {"l:SetLight(10, 12, 4, ColorRGBA(9, 8, 7, 255), false) local p = l:GetPosition() "
         "return p.mX .. ' ' .. p.mY .. ' ' .. l:GetRadius() .. ' ' .. l:GetColor().mGreen",
         "10 12 4 8"},
        {"l:MoveXY(VectorF(1, -2)) local p = l:GetPosition() return p.mX .. ' ' .. p.mY", "11 10"},
        {"l:SwitchOff() local off = l:GetSwitchedOn() l:SwitchOn() return tostring(off) .. tostring(l:GetSwitchedOn())",
         "falsetrue"},
        {"l:SetBlinkTime(IntervalF(0.25, 0.5)) local t = l:GetBlinkTime() return t.mMinValue .. ' ' .. t.mMaxValue",
         "0.25 0.5"},
        {"l:SetSpotLight(true) l:SetSpotLightAngle(30) return tostring(l:GetSpotLight()) .. l:GetSpotLightAngle()",
         "true30"},
        {"l:SetDiscovery(true) return tostring(l:GetDiscovery())", "true"},
        {"l:SetRayLight(true) l:SetRayLightTOFalloff(0.5) return tostring(l:GetRayLight()) .. l:GetRayLightTOFalloff()",
         "true0.5"},
        {"return select('#', l:MakeFlash(0.1, 0.1, 0.1, false))", "0"},
        // nil stops nothing; the light answers that it lives.
        {"return tostring(l:StopSoundLoop(nil))", "true"},
        {"return tostring(l:PlaySound('none')) .. tostring(l:PlaySound('none', 0.5))", "nilnil"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(Run(std::string("local l = fixture.light ") + c[0]), c[1]);
    }
    EXPECT_TRUE(RaisesBindingError("fixture.light:SetColor(1)"));
    EXPECT_TRUE(RaisesBindingError("fixture.light:PlaySound('none', 0.5, 1)"));
    EXPECT_TRUE(RaisesBindingError("fixture.light:StopSoundLoop(1)")) << "a number is no Sound";
    // Refused overloads are raised into the chunk and come back as text from Run, so they add
    // nothing to the error list. The unknown sound name and the nil loop above record no error
    // either.
    EXPECT_EQ(Lua().GetErrorCount(), 0);
}

}  // namespace
}  // namespace SLV::test
