// Lights, materials, sound sets and their lists reach scripts as checked
// references: a value kept after its object is gone answers neutral values,
// reports one dead-object entry per call and never reads the freed object.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundSet.h"
#include "gameplay/SceneContent.h"
#include "physics/materials/Material.h"
#include "script/bind/LightRef.h"
#include "script/bind/ScriptClassFixture.h"
#include "world/Light.h"

namespace SLV::test {
namespace {

// Tables of Lua chunks are run twice over the life of an object: first while it exists, then after
// it has been deleted under the script's hands. ExpectCases runs each row and compares both the
// returned text and what was added to the error ring. Rows share globals, so a list or sound set
// fetched by an early row is the kept value that later rows and later tables use. The order of the
// rows is therefore part of each test.
struct KeptCase
{
    const char* chunk;
    const char* result;
    const char* deadClass;  // the ring entry's class; null for none
};

class KeptReferenceTest : public ScriptClassTest
{
protected:
    void TearDown() override
    {
        // Dropped and collected before the base fixture goes, since Run needs its Lua state. The
        // tests leave different globals behind; setting an unused one to nil does nothing.
        Run("l = nil ls = nil s = nil mat = nil ms = nil collectgarbage()");
        ScriptClassTest::TearDown();
    }

    // Each chunk's result and the ring entries it leaves.
    void ExpectCases(const std::vector<KeptCase>& cases)
    {
        for (const KeptCase& c : cases)
        {
            SCOPED_TRACE(c.chunk);
            // Cleared before each chunk, so the count that follows belongs to this row alone.
            Lua().ClearErrors();
            EXPECT_EQ(Run(c.chunk), c.result);
            if (c.deadClass)
            {
                // Stops here if the count is wrong, so that entry 0 is not read from an empty
                // ring.
                ASSERT_EQ(Lua().GetErrorCount(), 1);
                EXPECT_EQ(Lua().GetErrorEntry(0).mText,
                          std::string("attempt to dereference a nil ") + c.deadClass + " object");
            }
            else
            {
                EXPECT_EQ(Lua().GetErrorCount(), 0);
            }
        }
    }
};

TEST_F(KeptReferenceTest, ALightAndItsSoundSetsAnswerNeutrallyOnceTheLightIsDeleted)
{
    Light* light = Own<SceneContent>().AddLight({40.0f, 40.0f}, 5.0f);
    ASSERT_NE(light, nullptr);
    light->SetName("Lamp");
    SetGlobal("l", LightRef(light));
    // The fifth row fills ls and s. They are needed again after the light is deleted, to show that
    // its list and sound set end with it.
    ExpectCases({
        {"return l:GetName()", "Lamp", nullptr},
        {"return l:GetRadius()", "5", nullptr},
        {"return l:GetAssemblyLinked()", "nil", nullptr},
        {"return l:GetMOLinked()", "nil", nullptr},
        {"ls = l:GetSoundSets() s = ls:Add() s:SetName('Hum') return tostring(ls)",
         "SoundSetMan, sound sets count: 1", nullptr},
        {"return ls:GetByName('Hum'):GetName()", "Hum", nullptr},
        {"return ls:GetByName('')", "nil", nullptr},
    });

    Own<SceneContent>().DeleteLight(light);
    // The neutral value follows the type: an empty text, 0, false, or nil for an object. The
    // SetRadius row makes two calls on the dead light and still leaves a single entry.
    ExpectCases({
        {"return l:GetName()", "", "Light"},
        {"return l:GetRadius()", "0", "Light"},
        {"l:SetRadius(9) return l:GetSwitchedOn()", "false", "Light"},
        {"return l:GetAssemblyLinked()", "nil", "Light"},
        {"return l:GetSoundSets()", "nil", "Light"},
        {"return l:PlaySound('Hum', 0.5)", "nil", "Light"},
        {"return l:StopSoundLoop(nil)", "false", "Light"},
        {"return ls:GetCount()", "0", "SoundSetMan"},
        {"return ls:Add()", "nil", "SoundSetMan"},
        {"return s:GetName()", "", "SoundSet"},
        {"return s:GetSoundsCount()", "0", "SoundSet"},
        // Text forms and nil arguments touch nothing and report nothing.
        {"return '[' .. tostring(l) .. tostring(ls) .. tostring(s) .. ']'", "[]", nullptr},
        {"scene:DeleteLight(l) scene:DeleteLight(nil) return 1", "1", nullptr},
    });
}

TEST_F(KeptReferenceTest, ASoundSetDeletedFromItsListIsGoneForAKeptValue)
{
    Light* light = Own<SceneContent>().AddLight({40.0f, 40.0f}, 5.0f);
    SetGlobal("l", LightRef(light));
    // Insert puts the new set behind the selected one and selects it, hence index 1. "Engine"
    // stays at 0, so Delete(0) ends the very set that s refers to. Of the three sets two remain,
    // and one is still selected.
    ExpectCases({
        {"ls = l:GetSoundSets() s = ls:Add() s:SetName('  Engine  ') return s:GetName()", "Engine", nullptr},
        {"ls:Add() ls:Select(0) return ls:Insert() ~= nil and ls:GetSelectedIndex()", "1", nullptr},
        {"return ls:Delete(0)", "true", nullptr},
        {"return s:GetName()", "", "SoundSet"},
        {"s:SetVolume(1) return s:GetVolume()", "0", "SoundSet"},
        {"return ls:GetCount()", "2", nullptr},
        {"return ls:GetSelected() ~= nil", "true", nullptr},
    });
    Own<SceneContent>().DeleteLight(light);
}

TEST_F(KeptReferenceTest, AMaterialGoneFromTheListAnswersNeutrally)
{
    // The test owns this material itself, so it can end its life at a chosen moment without going
    // through the scene.
    auto material = std::make_unique<Material>();
    material->mName = "Steel";
    material->mResMetals = 0.8f;
    SetGlobal("mat", RefOf(material.get(), sScene));
    ExpectCases({
        {"return mat:GetName()", "Steel", nullptr},
        {"return tostring(mat)", "Material, name: \"Steel\"; metals: 0.8; carbon: 0; water: 0; silicon: 0", nullptr},
        {"ms = mat:GetSoundSets() ms:Add() return ms:GetCount()", "1", nullptr},
        {"mat:SetResCarbon(0.25) return mat:GetResCarbon()", "0.25", nullptr},
    });
    // The set added by the script is found in the C++ object: the reference works on the material
    // itself, not on a copy.
    EXPECT_EQ(material->GetSoundSets()->GetCount(), 1);

    // Frees the material together with its sound set list, so both mat and ms are now kept past
    // their objects.
    material.reset();
    ExpectCases({
        {"return mat:GetName()", "", "Material"},
        {"return mat:GetResMetals()", "0", "Material"},
        {"mat:SetResMetals(0.5) return 1", "1", "Material"},
        {"return mat:GetSoundSets()", "nil", "Material"},
        {"return ms:GetCount()", "0", "SoundSetMan"},
        {"return tostring(mat) .. tostring(ms)", "", nullptr},
    });
}

}  // namespace
}  // namespace SLV::test
