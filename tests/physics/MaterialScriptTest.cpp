/*
 * Drives a material through its Lua class. Run exposes the fixture's material as the global M,
 * executes a script and returns its text, so a failing check shows up by its own name in the
 * comparison with "ok". Scripts and C++ code work on the same material: state set on one side is
 * read on the other. The first test covers lists of particle system names and the pointers kept
 * parallel to them, the second one properties, decals and sounds.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/ScriptState.h"
#include "foundation/SLVLogger.h"
#include "particles/PS.h"
#include "physics/materials/MaterialMan.h"
#include "script/handles/CheckedRef.h"

namespace SLV {
namespace {

// Each family of the Lua class "Material" over one of its stems; a script
// returns "ok" or the first check that failed.
class MaterialScriptTest : public ::testing::Test
{
protected:
    // Error level 0 keeps Lua from putting a position before the message, so the result is exactly
    // the text given to check.
    std::string Run(const std::string& body)
    {
        mScript.SetGlobal("M", RefOf(&mMaterial, nullptr));
        const std::string script = "local function check(ok, what) if not ok then error(what, 0) end end\n" + body +
                                   "\nreturn 'ok'";
        // A script that fails to compile or run leaves its message on top of the stack, and one
        // that succeeds leaves its return value there. Both paths therefore read index -1.
        if (luaL_dostring(mScript.State(), script.c_str()) != 0)
            return lua_tostring(mScript.State(), -1);
        return lua_tostring(mScript.State(), -1);
    }

    SLVLogger mLogger;
    MaterialMan mList;
    Material mMaterial;
    test::ScriptState mScript;
};

TEST_F(MaterialScriptTest, PSListFamily)
{
    // Has to exist before the script sets the name, because the setter looks the system up and
    // stores its pointer.
    PS* dust = mList.mMaterialPSs.AddPS();
    dust->mName = "Dust";
    // Adding selects the new entry. Selecting 5 of three entries gives -1, and a name set in that
    // state is dropped, which the still empty name of entry 0 proves.
    EXPECT_EQ(Run(R"(
        check(M:AddDentPS(), 'add')
        check(M:GetDentPSSelectedIndex() == 0, 'selected')
        check(M:GetDentPSName() == '', 'empty name')
        M:SetDentPSName(' Dust ')
        check(M:GetDentPSName() == 'Dust', 'trimmed')
        check(M:GetDentPSListArray() == "['Dust']", 'array')
        M:AddGrindPS() M:AddGrindPS() M:AddGrindPS()
        M:SelectGrindPS(5)
        check(M:GetGrindPSSelectedIndex() == -1, 'deselect')
        check(M:GetGrindPSName() == '', 'no name')
        M:SetGrindPSName('x')
        M:SelectGrindPS(0)
        check(M:GetGrindPSName() == '', 'set did nothing')
    )"),
              "ok");
    ASSERT_EQ(mMaterial.mDentPSs.count, 1);
    EXPECT_EQ(mMaterial.mDentPSs.data[0], dust);

    // Removing entries: a, b, c with the pointers pa, pb, pc.
    PS* pointers[3] = {reinterpret_cast<PS*>(0x10), reinterpret_cast<PS*>(0x20), reinterpret_cast<PS*>(0x30)};
    struct Case
    {
        const char* name;
        int selected;
        int removed;
        int selectedAfter;
        const char* nameAfter;
    };
    // The selection keeps its index and is cut to the new last one: with b selected at 1, removing
    // 0 leaves 1, which is now c. Selected 2 becomes 1 because two entries remain.
    const Case cases[] = {
        {"remove 0 with b selected", 1, 0, 1, "c"},
        {"remove 0 with c selected", 2, 0, 1, "c"},
        {"remove the selected last", 2, 2, 1, "b"},
        {"remove 1 of a, b, c", 0, 1, 0, "a"},
    };
    for (const Case& c : cases)
    {
        Material& m = mMaterial;
        // The rows share one material, so names and pointers are both emptied first.
        m.mHitPSNames.Clear();
        m.mHitPSs.SetSize(0, 0);
        for (const char* n : {"a", "b", "c"})
            m.mHitPSNames.Add(n);
        // These are invented addresses that serve as labels to compare and must not be
        // dereferenced.
        for (PS* p : pointers)
            m.mHitPSs.Add(p);
        m.mHitPSNames.selected = c.selected;
        EXPECT_EQ(Run("M:DelHitPS(" + std::to_string(c.removed) + ")"), "ok") << c.name;
        EXPECT_EQ(m.mHitPSNames.selected, c.selectedAfter) << c.name;
        EXPECT_EQ(m.GetHitPSName(), c.nameAfter) << c.name;
        EXPECT_EQ(m.mHitPSNames.count, 2) << c.name;
        EXPECT_EQ(m.mHitPSs.count, 2) << c.name;
        // Removing from the middle shows that both lists lose the same index: c moves to 1
        // together with its pointer.
        if (c.removed == 1)
        {
            EXPECT_EQ(m.mHitPSNames.strings[1], "c");
            EXPECT_EQ(m.mHitPSs.data[0], pointers[0]);
            EXPECT_EQ(m.mHitPSs.data[1], pointers[2]);
        }
    }
    // Takes the invented addresses out before the material is destroyed.
    mMaterial.mHitPSs.SetSize(0, 0);
}

TEST_F(MaterialScriptTest, PropertyDecalAndSoundFamilies)
{
    // Carbon 0.25 on a new material is taken from metals, which falls from 1 to 0.75. The grid (0,
    // -3) is raised to at least 1, and clearing a decal drops its texture but keeps its size.
    EXPECT_EQ(Run(R"(
        M:SetDensity(2.5)
        check(M:GetDensity() == 2.5, 'float')
        M:SetHardHits(true)
        check(M:GetHardHits(), 'bool')
        M:SetDentShardsCount(IntervalI(2, 4))
        check(M:GetDentShardsCount().mMaxValue == 4, 'interval')
        M:SetHitScalingImpulse(IntervalF(1, 2))
        check(M:GetHitScalingImpulse().mMinValue == 1, 'range')
        M:SetResCarbon(0.25)
        check(math.abs(M:GetResMetals() - 0.75) < 1e-6, 'shares')
        M:SetAuriumChargePerKG(-1)
        check(M:GetAuriumChargePerKG() == 0, 'aurium')
        M:SetBurnDecalSize(IntervalF(3, 4))
        M:SetBurnDecalTexture('burn.png')
        M:SetBurnDecalMultiTexture(VectorI(0, -3))
        check(M:GetBurnDecalMultiTexture().x == 1, 'grid')
        M:ClearBurnDecal()
        check(M:GetBurnDecalTexture() == '', 'cleared')
        check(M:GetBurnDecalSize().mMaxValue == 4, 'size kept')
        M:SetDentSound('Thud')
        check(M:GetDentSound() == 'Thud', 'slot sound')
        check(M:GetHitSound(5) == '', 'outside table')
        M:SetBreakSound(3, 'x')
        M:SetGrindSound(4, 'Grind Hard')
        check(M:GetGrindSound(4) == 'Grind Hard', 'table')
        check(M:GetGrindSoundMinImpulse(-1) == 0, 'threshold outside')
        M:SetBreakEdgeToDefault()
        local sets = M:GetSoundSets()
        sets:Add()
        check(sets:GetCount() == 1, 'sound sets')
        check(tostring(M):find('Material, name: ""; metals: 0.75', 1, true) == 1, tostring(M))
    )"),
              "ok");
    // Break sounds have the slots 0 to 2, so the script's write to 3 was ignored and the last slot
    // is still empty.
    EXPECT_EQ(mMaterial.mBreakSounds[2], "");
    // The script gets the material's own sound sets, so its Add changes the material and not a
    // copy.
    EXPECT_EQ(&mMaterial.mSoundSets, mMaterial.GetSoundSets());
}

}  // namespace
}  // namespace SLV
