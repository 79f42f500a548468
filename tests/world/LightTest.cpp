/*
 * Drives Light through Lua scripts, direct calls and saved records, and checks the fields that
 * result. The script tests share a fixture that publishes one light as the Lua global light, runs
 * chunks against it and then reads the C++ members. Timed behaviour is tested by calling Update
 * with chosen time steps after Reset or MakeFlash. For saved records, FillLight and WriteOldRecord
 * produce the input, and ExpectSameRecord compares a round trip. The fixture's light outlives
 * objects local to a test body, so a test that points it at such objects clears the pointers
 * before it ends.
 */
#include "world/Light.h"

#include "assembly/Assembly.h"
#include "audio/Sound.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "physics/MO.h"
#include "world/LightList.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneStep.h"
#include "world/SceneWorldCalls.h"

#include "common/ScratchFolder.h"
#include "common/SharedOwners.h"
#include "common/ScriptState.h"
#include "common/SoundSystem.h"
#include "script/handles/CheckedRef.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace SLV {
namespace {

// The light is declared before the Lua state, so the state, which holds a reference to the light,
// is destroyed first.
class LightScriptTest : public ::testing::Test
{
protected:
    void SetUp() override { mScript.SetGlobal("light", RefOf(&mLight, nullptr)); }
    // luaL_dostring leaves its error message on top of the stack, which is what the failure text
    // prints. A failed ASSERT here leaves Run, not the calling test, so the checks after the call
    // still execute.
    void Run(const char* script) { ASSERT_EQ(luaL_dostring(mScript.State(), script), 0) << lua_tostring(mScript.State(), -1); }

    Light mLight;
    test::ScriptState mScript;
};

TEST_F(LightScriptTest, SetColorWithTheSameBytesChangesNothing)
{
    Run("light:SetColor(ColorRGBA(10, 20, 30, 40))");
    EXPECT_EQ(mLight.mColor, ColorRGBA(10, 20, 30, 40));
    EXPECT_FLOAT_EQ(mLight.mColorF.mGreen, 20.0f / 255.0f);
    // Cleared by hand, so that the next check shows whether the repeated call raised it. The third
    // call differs in alpha alone, 41 against 40, and that must be enough to count as a change.
    mLight.mChanged = false;
    Run("light:SetColor(ColorRGBA(10, 20, 30, 40))");
    EXPECT_FALSE(mLight.mChanged);
    Run("light:SetColor(ColorRGBA(10, 20, 30, 41))");
    EXPECT_TRUE(mLight.mChanged);
}

TEST_F(LightScriptTest, SetRadiusClamps)
{
    // The rows cover both limits: 0 is raised to 0.1, and 80 is cut to 50 for a ray light but
    // stays 80 for a plain one. 12.5 lies inside the range and passes unchanged.
    struct Case
    {
        bool ray;
        float radius;
        float expected;
    } cases[] = {{false, 0.0f, 0.1f}, {true, 80.0f, 50.0f}, {false, 80.0f, 80.0f}, {true, 12.5f, 12.5f}};
    for (const Case& c : cases)
    {
        mLight.mRayLight = c.ray;
        // The radius travels as a Lua number in a global, which avoids formatting it into the
        // script text and losing digits.
        lua_pushnumber(mScript.State(), c.radius);
        lua_setglobal(mScript.State(), "r");
        Run("light:SetRadius(r)");
        EXPECT_FLOAT_EQ(mLight.GetRadius(), c.expected) << c.radius;
        // The stored square must follow the clamped radius, not the requested one: a ray light
        // asked for 80 holds 50 and 2500.
        EXPECT_FLOAT_EQ(mLight.mRadiusSq, c.expected * c.expected);
    }
}

// A spot light is also a ray light. Switching the spot on therefore switches rays on, and
// switching rays off takes the spot with it, so spot without ray does not arise from these two
// setters.
TEST_F(LightScriptTest, RayAndSpotSwitchesFollowEachOther)
{
    Run("light:SetSpotLight(true)");
    EXPECT_TRUE(mLight.mRayLight);
    EXPECT_TRUE(mLight.mSpotLight);
    Run("light:SetRayLight(false)");
    EXPECT_FALSE(mLight.mRayLight);
    EXPECT_FALSE(mLight.mSpotLight);
}

TEST_F(LightScriptTest, SetLightMarksTheLightChangedInItsScene)
{
    const test::OwnScene holder = test::MakeScene();
    SceneCore& scene = test::CoreOf(*holder);
    PutInScene(mLight, NamesOf(scene));
    // Reset after the light enters the scene, so that the flag and the list entry checked below
    // come from SetLight.
    mLight.mChanged = false;
    Run("light:SetLight(3, 4, 9, ColorRGBA(1, 2, 3, 4), false)");
    EXPECT_TRUE(mLight.mChanged);
    ASSERT_EQ(ListsOf(scene).mChangedLights.count, 1);
    EXPECT_EQ(ListsOf(scene).mChangedLights.data[0], &mLight);
    // The third argument of SetLight is the radius: 9 gives a square of 81. The first two are the
    // position, which MoveXY then shifts from x = 3 to x = 4.
    EXPECT_FLOAT_EQ(mLight.mRadiusSq, 81.0f);
    // A second change does not list the light twice; a scene-less light is never listed.
    Run("light:MoveXY(VectorF(1, 0))");
    EXPECT_EQ(ListsOf(scene).mChangedLights.count, 1);
    EXPECT_FLOAT_EQ(mLight.GetPosition().mX, 4.0f);
    // The name loses its outer spaces first and is then cut to 32 characters. Had the cut come
    // first, the two leading spaces would have used up part of the 32.
    Run("light:SetName('  A light whose name is longer than thirty-two  ')");
    EXPECT_EQ(mLight.mName, "A light whose name is longer tha");
    EXPECT_EQ(mScript.Return<std::string>("return tostring(light)"),
              "Light, name: A light whose name is longer tha; linked to MO: No; linked to assembly: No");
    EXPECT_EQ(mScript.Return<std::string>("return light:GeLinkedAssemblyName()"), "(none)");
    // The scene is local and dies before the fixture's light, so the light must let go of it. The
    // changed list is emptied too, as it still holds the light's address.
    mLight.mScene = nullptr;
    ListsOf(scene).mChangedLights.Free();
}

// Each setter's value read back through its getter, as text.
TEST_F(LightScriptTest, PairsRoundTripAndTheTellingRowsHold)
{
    // The rows run in order on one light, so earlier rows set the stage for later ones: the light
    // is switched off by the first, which makes the "true" of the second the work of SwitchOn.
    const struct
    {
        const char* chunk;
        const char* result;
    } cases[] = {
        {"light:SetSwitchedOn(false) return tostring(light:GetSwitchedOn())", "false"},
        {"light:SwitchOn() return tostring(light:GetSwitchedOn())", "true"},
        {"light:SetStartsSwitchedOff(true) return tostring(light:GetStartsSwitchedOff())", "true"},
        {"light:SetDoBlink(true) return tostring(light:GetDoBlink())", "true"},
        {"light:SetBlinkTime(IntervalF(0.25, 0.5)) local t = light:GetBlinkTime() return t.mMinValue .. ' ' .. t.mMaxValue",
         "0.25 0.5"},
        {"light:SetBlinkColor2(ColorRGBA(1, 2, 3, 4)) return light:GetBlinkColor2().mBlue", "3"},
        {"light:SetSpotLightConeAngle(0.5) return light:GetSpotLightConeAngle()", "0.5"},
        {"light:SetDiscovery(true) return tostring(light:GetDiscovery())", "true"},
        {"light:SetRayLightTOFalloff(0.75) return light:GetRayLightTOFalloff()", "0.75"},
        {"light:SetRaySelected(3) return light:GetRaySelected()", "3"},
        {"light:SetLightGlow(200) return light:GetLightGlow()", "200"},
        // MakeFlash starts the flash and gives scripts nothing back.
        {"return select('#', light:MakeFlash(0.1, 0.1, 0.1, false))", "0"},
        // A sound already gone, or nil, is handed to the stop and touches nothing.
        {"return tostring(light:StopSoundLoop(nil))", "true"},
        {"return tostring(light.type) .. ' ' .. tostring(light.GetLinkedAssemblyName)", "nil nil"},
    };
    for (const auto& c : cases)
    {
        // Wrapping the chunk in a function lets a row hold several statements and its own return,
        // while the outer tostring turns numbers and strings alike into text that can be compared.
        const std::string chunk = std::string("return tostring((function() ") + c.chunk + " end)())";
        EXPECT_EQ(mScript.Return<std::string>(chunk.c_str()), c.result) << c.chunk;
    }
    // The MakeFlash row started a flash and no Update has run since, so it must still be on.
    EXPECT_TRUE(mLight.mFlashOn);
}

TEST_F(LightScriptTest, RaysInfoCountsTheDisc)
{
    Run("light:SetRadius(5)");
    // 1256 is pi x 20 x 20 = 1256.6 without its fraction, which is sixteen times the area of a
    // disc of the light's radius, 5.
    EXPECT_EQ(mScript.Return<std::string>("return light:GetRaysInfo()"), "fragsc: 1256, searched: 0");
}

TEST_F(LightScriptTest, SoundsAndTheAssemblyThroughScripts)
{
    test::SoundSystem sound(true);
    sound.AddWav("hum.wav");
    sound.AddWav("humEnd.wav");
    const test::OwnScene holder = test::MakeScene();
    SceneCore& scene = test::CoreOf(*holder);
    StepOf(scene).mFrame = 1;
    PutInScene(mLight, NamesOf(scene));
    mLight.mPosition = VectorF(3.0f, 4.0f);
    // The plays below follow one another with no time passing, and the repeated ones must start as
    // well, so the set gets a minimum delay of zero.
    test::AddSoundSet(mLight.mSoundSets, "Hum", {"hum.wav", "humEnd.wav"})->mMinDelay = 0.0f;
    Run("assert(light:GetSoundSets():GetSelected() ~= nil)");
    Run("one = light:PlaySound('Hum')\n"
        "pitched = light:PlaySound('Hum', 1.5)\n"
        "none = light:PlaySound('Nothing')\n"
        "preview = light:PlaySoundPreview('Hum')\n"
        "loop = light:PlaySoundLoop('Hum')\n"
        "assert(one ~= nil and none == nil and preview ~= nil and loop ~= nil)");
    // Five plays are requested, but the unknown set 'Nothing' yields nil and no sound, which
    // leaves four.
    ASSERT_EQ(sound.mSounds.mSounds.count, 4);
    int owned = 0;
    for (int32_t i = 0; i < sound.mSounds.mSounds.count; ++i)
    {
        const Sound& s = *sound.mSounds.mSounds.data[i];
        // The two plain plays and the loop belong to the light and take its position. The preview
        // has a different owner and is recognised by its type instead.
        if (s.mOwner == &mLight)
        {
            ++owned;
            EXPECT_EQ(s.mOwnerKind, SoundOwnerLight);
            EXPECT_EQ(s.mPosition, VectorF(3.0f, 4.0f));
        }
        else
            EXPECT_EQ(s.mType, SoundTypePreview);
    }
    EXPECT_EQ(owned, 3);
    EXPECT_EQ(mLight.mPlayingSounds.count, 3);
    Run("assert(light:StopSoundLoop(loop) == true)\n"
        "assert(light:GetAssemblyLinked() == nil)");
    Assembly assembly;
    mLight.mLinkedAssembly = &assembly;
    Run("assert(light:GetAssemblyLinked() ~= nil)");
    // The assembly, like the MO below, is a local of this test and is destroyed before the light,
    // so the link is cleared once it has been checked.
    mLight.mLinkedAssembly = nullptr;
    Run("assert(light:GetMOLinked() == nil)");
    MO mo;
    mLight.mLinkedMO = &mo;
    Run("assert(light:GetMOLinked() ~= nil)");
    mLight.mLinkedMO = nullptr;
    mLight.mScene = nullptr;
}

TEST(LightBlink, EqualTimesDrawNoPeriodAndEqualColoursStaySteady)
{
    Light light;
    light.mDoBlink = true;
    // The pair holds the shortest and longest blink time. With both at 0.2 there is nothing to
    // choose between, so the time limit has to stay 0.2 after each update.
    light.mBlinkTime = VectorF(0.2f, 0.2f);
    light.mBlinkColor1 = light.mBlinkColor2 = ColorRGBA(100, 50, 0, 255);
    light.mColor = ColorRGBA(100, 50, 0, 255);
    light.Reset();
    // Recorded after Reset, so that numbers drawn during the reset are not counted.
    const int32_t state = light.mRandom.GetState();
    for (int i = 0; i < 50; ++i)
    {
        light.Update(0.05f);
        EXPECT_FLOAT_EQ(light.mBlinkTimer.mTimeLimit, 0.2f);
        EXPECT_NEAR(light.mColorF.mRed, 100.0f / 255.0f, 1e-6f);
        EXPECT_NEAR(light.mColorF.mGreen, 50.0f / 255.0f, 1e-6f);
    }
    // One colour draw per period of 0.2 s, never a period draw: 50 x 0.05 s is 12 periods.
    RandomGenerator replay;
    // The second generator starts from the recorded state and draws 12 numbers. Equal end states
    // then show how many draws Update made, which the colours could not reveal because both blink
    // colours are the same.
    replay.SetPosition({1, state});
    for (int i = 0; i < 12; ++i)
        replay.GetRandom();
    EXPECT_EQ(light.mRandom.GetState(), replay.GetState());
}

TEST(LightFlash, FadesHoldsAndQueuesOnce)
{
    const test::OwnScene holder = test::MakeScene();
    SceneCore& scene = test::CoreOf(*holder);
    Light* light = ListsOf(scene).mLights.AddLight(true);
    PutInScene(*light, NamesOf(scene));
    // The times are fade in, hold and fade out, so the flash lasts 0.5 + 1.0 + 0.5 = 2 s. The last
    // argument asks for the light to be deleted afterwards.
    EXPECT_TRUE(light->MakeFlash(0.5f, 1.0f, 0.5f, true));
    const struct
    {
        float time;
        // At 0.25 s the fade in is half done, 0.25 / 0.5. At 1.0 s the flash is holding, at 1.75 s
        // half of the fade out remains, and at 2.0 s nothing does.
        float intensity;
    } steps[] = {{0.25f, 0.5f}, {1.0f, 1.0f}, {1.75f, 0.5f}, {2.0f, 0.0f}};
    float now = 0.0f;
    for (const auto& step : steps)
    {
        // Update takes elapsed time, not a clock reading, so the steps passed are 0.25, 0.75, 0.75
        // and 0.25.
        light->Update(step.time - now);
        now = step.time;
        EXPECT_NEAR(light->mFlashIntensity, step.intensity, 1e-5f) << step.time;
    }
    EXPECT_FALSE(light->mFlashOn);
    // One more update after the end must not queue the light a second time. The queue holds its
    // ID, and the light itself still exists, so its members can be read below.
    light->Update(0.5f);
    ASSERT_EQ(ListsOf(scene).mLightsToDelete.count, 1);
    EXPECT_EQ(ListsOf(scene).mLightsToDelete.data[0], light->mID);
    EXPECT_TRUE(light->mToDelete);
}

TEST(LightCopy, KeepsBlinkPhaseAndTexture)
{
    Light source;
    source.mDoBlink = true;
    source.mBlinkColor1 = ColorRGBA(0, 0, 0, 255);
    source.Reset();
    // Stops part of the way into a blink, so a copy that restarted its timer or recomputed its
    // colour from the beginning would differ.
    source.Update(0.1f);
    source.mLinkLocalPoint = VectorF(2.0f, 3.0f);
    source.mTextureFN = "Lights\\other.png";
    Light copy;
    copy.CopyFrom(source);
    EXPECT_FLOAT_EQ(copy.mBlinkTimer.mTime, source.mBlinkTimer.mTime);
    EXPECT_FLOAT_EQ(copy.mBlinkTimer.mTimeLimit, source.mBlinkTimer.mTimeLimit);
    EXPECT_EQ(copy.mBlinkTo, source.mBlinkTo);
    EXPECT_EQ(copy.mColorF, source.mColorF);
    EXPECT_EQ(copy.mTextureFN, "Lights\\other.png");
    EXPECT_EQ(copy.mTexture, source.mTexture);
    EXPECT_EQ(copy.mLinkLocalPoint, source.mLinkLocalPoint);
}

// A light with every saved field away from its default.
void FillLight(Light& light)
{
    light.mColor = ColorRGBA(1, 2, 3, 4);
    light.mLightGlow = 77;
    light.mPosition = VectorF(100.5f, 200.25f);
    light.mRadius = 12.0f;
    light.mTextureFN = "Lights\\frag_white.png";
    light.mName = "Lamp";
    // Agrees with the start switch below it, because a loaded light takes its switched state from
    // that switch.
    light.mSwitchedOn = false;
    light.mStartsSwitchedOff = true;
    light.mDoBlink = true;
    light.mBlinkColor1 = ColorRGBA(5, 6, 7, 8);
    light.mBlinkColor2 = ColorRGBA(9, 10, 11, 12);
    light.mBlinkTime = VectorF(0.3f, 0.9f);
    light.mRayLight = true;
    light.mRayLightTOFalloff = 1.5f;
    light.mSpotLight = true;
    light.mSpotLightAngle = 0.7f;
    light.mSpotLightConeAngle = 0.4f;
    light.mDiscovery = true;
    light.mSoundSets.Add()->mName = "hum";
    light.mSelected = true;
    light.mSceneID = 42;
}

// a is the saved light and b the loaded one. Values that loading derives, the squared radius and
// the switched state, are compared with b's own fields, since FillLight sets mRadius without
// updating its square.
void ExpectSameRecord(const Light& a, const Light& b)
{
    EXPECT_EQ(a.mColor, b.mColor);
    EXPECT_EQ(a.mLightGlow, b.mLightGlow);
    EXPECT_EQ(a.mPosition, b.mPosition);
    EXPECT_FLOAT_EQ(a.mRadius, b.mRadius);
    EXPECT_FLOAT_EQ(b.mRadiusSq, b.mRadius * b.mRadius);
    EXPECT_EQ(a.mTextureFN, b.mTextureFN);
    EXPECT_EQ(a.mName, b.mName);
    EXPECT_EQ(a.mStartsSwitchedOff, b.mStartsSwitchedOff);
    EXPECT_EQ(b.mSwitchedOn, !b.mStartsSwitchedOff);
    EXPECT_EQ(a.mDoBlink, b.mDoBlink);
    EXPECT_EQ(a.mBlinkColor1, b.mBlinkColor1);
    EXPECT_EQ(a.mBlinkColor2, b.mBlinkColor2);
    EXPECT_EQ(a.mBlinkTime, b.mBlinkTime);
    EXPECT_EQ(a.mRayLight, b.mRayLight);
    EXPECT_FLOAT_EQ(a.mRayLightTOFalloff, b.mRayLightTOFalloff);
    EXPECT_EQ(a.mSpotLight, b.mSpotLight);
    EXPECT_FLOAT_EQ(a.mSpotLightAngle, b.mSpotLightAngle);
    EXPECT_FLOAT_EQ(a.mSpotLightConeAngle, b.mSpotLightConeAngle);
    EXPECT_EQ(a.mDiscovery, b.mDiscovery);
    // An ASSERT, because the next line reads the first element. On failure it leaves this function
    // but not the calling test.
    ASSERT_EQ(b.mSoundSets.count, a.mSoundSets.count);
    EXPECT_EQ(b.mSoundSets.data[0]->mName, "hum");
    EXPECT_EQ(a.mSelected, b.mSelected);
    EXPECT_EQ(a.mSceneID, b.mSceneID);
    EXPECT_FALSE(b.mIncludeInScene);
}

TEST(LightRecord, RoundTripsEveryFieldInBothForms)
{
    Light saved;
    FillLight(saved);
    File binary;
    saved.Save(binary);
    // Saving leaves the position at the end of the data, so it is moved back before loading.
    binary.Seek(0);
    Light loaded;
    ASSERT_TRUE(loaded.Load(binary, false));
    ExpectSameRecord(saved, loaded);
    // Ending exactly at the file's size shows that Load consumed as many bytes as Save wrote. A
    // field missing on one side would leave a gap here.
    EXPECT_EQ(binary.GetPosition(), binary.GetSize());

    test::TempDataFolder folder;
    File xml;
    // The XML form is selected before Save, and likewise on the second file before it reads from
    // disk. The same Light calls then serve both forms.
    xml.ClearXml();
    saved.Save(xml);
    const std::u16string path = folder.DrivePath() + u"\\light.xml";
    ASSERT_TRUE(xml.Save(path));
    File read;
    read.ClearXml();
    ASSERT_TRUE(read.Load(path));
    Light fromXml;
    ASSERT_TRUE(fromXml.Load(read, false));
    ExpectSameRecord(saved, fromXml);
}

// The fields every version has, up to the blink times.
void WriteOldRecord(File& file, uint8_t version)
{
    // The version comes first, since the layout of what follows depends on it.
    file.SaveUChar(version);
    ColorRGBA(10, 20, 30, 40).Save(file);
    file.SaveFloat(5.0f);
    file.SaveFloat(6.0f);
    file.SaveFloat(8.0f);
    // The texture name sits in the middle of the record. With version 2 or 3 the light's name
    // follows the radius directly, at byte 17.
    if (version >= 4)
        file.SaveString("Lights\\frag_white.png");
    file.SaveName(std::string("Old"));
    file.SaveBool(true);
    file.SaveBool(false);
    file.SaveBool(false);
    ColorRGBA(1, 1, 1, 1).Save(file);
    ColorRGBA(2, 2, 2, 2).Save(file);
    file.SaveFloat(0.1f);
    file.SaveFloat(0.4f);
    if (version >= 3)
        file.SaveBool(true);
    // This float goes before fields that already existed in version 4. The order here is the
    // record's order, not the order of the version numbers.
    if (version >= 6)
        file.SaveFloat(2.0f);
    if (version >= 4)
    {
        file.SaveBool(false);
        file.SaveFloat(0.0f);
        file.SaveFloat(1.0f);
    }
}

TEST(LightRecord, OldVersionsFillWhatTheyLack)
{
    File v6;
    WriteOldRecord(v6, 6);
    v6.Seek(0);
    Light light;
    // Starting from a filled light separates two outcomes for absent fields: glow and discovery
    // keep their values, while the sound sets are emptied and the scene ID becomes -1.
    FillLight(light);
    ASSERT_TRUE(light.Load(v6, true));
    EXPECT_EQ(light.mLightGlow, 77);  // unchanged: a fresh light has 0
    EXPECT_TRUE(light.mDiscovery);
    EXPECT_EQ(light.mSoundSets.count, 0);
    EXPECT_EQ(light.mSceneID, -1);
    EXPECT_FLOAT_EQ(light.mRayLightTOFalloff, 2.0f);
    EXPECT_EQ(v6.GetPosition(), v6.GetSize());

    File v2;
    WriteOldRecord(v2, 2);
    v2.Seek(0);
    Light old;
    ASSERT_TRUE(old.Load(v2, false));
    EXPECT_EQ(old.mLightGlow, 0);
    EXPECT_EQ(old.mTextureFN, "Lights\\light1.png");
    EXPECT_FALSE(old.mRayLight);
    EXPECT_FALSE(old.mSpotLight);
    EXPECT_FLOAT_EQ(old.mRayLightTOFalloff, 3.0f);
    // 1.0471976 is pi / 3, or 60 degrees in radians.
    EXPECT_FLOAT_EQ(old.mSpotLightConeAngle, 1.0471976f);
    EXPECT_EQ(old.mName, "Old");
    EXPECT_EQ(v2.GetPosition(), v2.GetSize());
}

TEST(LightRecord, BadValuesAreReplacedAndReported)
{
    SLVLogger logger;
    File file;
    // Version 4 is the oldest layout here that carries a texture name, which this test needs to
    // spoil.
    WriteOldRecord(file, 4);
    file.Seek(0);
    // Position x and the radius are not finite; the texture escapes its folder.
    uint8_t* data = file.GetData();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The version byte and four colour bytes put x at byte 5. After y at 9 comes the radius at 13,
    // and the fixed part ends at 17.
    std::memcpy(data + 5, &nan, 4);
    std::memcpy(data + 13, &inf, 4);
    File bad;
    bad.SaveBytes(data, 17);
    bad.SaveString("..\\..\\secret.png");
    // Skips the old texture string, a 4-byte length and 21 characters. The replacement has 16
    // characters, so the record is put together again rather than overwritten in place.
    bad.SaveBytes(data + 17 + 4 + 21, file.GetSize() - 17 - 4 - 21);
    bad.Seek(0);
    Light light;
    light.Load(bad, false);
    // Replacement is per value: x becomes 0 while the valid y of 6 survives.
    EXPECT_EQ(light.mPosition, VectorF(0.0f, 6.0f));
    EXPECT_EQ(light.mRadius, 0.0f);
    EXPECT_EQ(light.mTextureFN, "Lights\\light1.png");
    EXPECT_GE(logger.errors.count, 3);
}

TEST(LightList, RebuildsIdsResetsAndSavesOnlySceneLights)
{
    const test::OwnScene holder = test::MakeScene();
    SceneCore& scene = test::CoreOf(*holder);
    LightList& list = ListsOf(scene).mLights;
    Light* a = list.AddLight(true);
    Light* assemblyLight = list.AddLight(false);
    Light* c = list.AddLight(true);
    for (Light* light : {a, assemblyLight, c})
        PutInScene(*light, NamesOf(scene));
    // Selects c, the third light, whose index shifts when the first one is deleted.
    list.mLights.selected = 2;
    ASSERT_TRUE(list.DeleteAt(0));
    // Deleting does not renumber: c has moved to index 1 but still answers to ID 2. RebuildIndex
    // then sets the ID to the index, 1, and the random seed to one more, 2.
    EXPECT_EQ(list.GetLightByID(0), nullptr);
    EXPECT_EQ(list.GetLightByID(2), c);
    list.RebuildIndex();
    EXPECT_EQ(c->mID, 1);
    EXPECT_EQ(c->mRandom.GetSeed(), 2);
    EXPECT_EQ(list.GetLightByID(1), c);

    File file;
    list.Save(file);
    file.Seek(0);
    // The light added with false is left out, so one light is saved. c is second in the list but
    // first among the saved lights, hence the selection 0.
    EXPECT_EQ(file.ReadInt(), 1);
    EXPECT_EQ(file.ReadInt(), 0);  // the selected light, counted among the saved ones
    file.Seek(0);
    LightList loaded;
    ASSERT_TRUE(loaded.Load(file, NamesOf(scene)));
    ASSERT_EQ(loaded.GetCount(), 1);
    EXPECT_TRUE(loaded.GetAt(0)->mIncludeInScene);
    EXPECT_EQ(loaded.mLights.selected, 0);
    for (int32_t i = 0; i < loaded.GetCount(); ++i)
        loaded.GetAt(i)->mScene = nullptr;
}

}  // namespace
}  // namespace SLV
