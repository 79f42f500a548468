
/*
 * Runs Lua snippets that edit sound sets, play and stop sounds and change the mixer, then checks
 * the C++ objects behind them. The fixture offers one list of sets as the global "sets"; the
 * playing cases reach a scene or a light instead. Played sounds are appended to the list in
 * mSystem, where the cases find them by position. A stopped or ended Sound stays in that list
 * until UpdateGains deletes it, so the cases run that pass before relying on the count. Values
 * kept in Lua globals can outlast their Sound, and several checks make sure that such a value
 * reaches no other sound.
 */
#include <gtest/gtest.h>

#include "audio/Sound.h"
#include "audio/SoundSet.h"
#include "audio/mixer/OutputFilter.h"
#include "audio/mixer/Reverb.h"
#include "common/ScriptState.h"
#include "common/SharedOwners.h"
#include "common/SoundSystem.h"
#include "foundation/Angle.h"
#include "game/SLVGame.h"
#include "script/bind/CurrentScene.h"
#include "script/handles/CheckedRef.h"
#include "world/Light.h"
#include "world/SceneSounds.h"
#include "world/SceneStep.h"

namespace SLV {
namespace {

// The order of the members matters: the script state is declared last and so destroyed first,
// before the sets its values refer to, and the sound system is destroyed last.
class LuaSoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The script value for the list is made with mOwner's serial, so mOwner has to be alive as
        // long as scripts use "sets".
        mScript.SetGlobal("sets", RefInside(&mSets, mOwner.Get(), nullptr));
        for (const char* name : {"a.wav", "b.wav", "c.wav"})
            mSystem.AddWav(name, 2.0f);
    }
    template <typename T>
    T Run(const char* script)
    {
        return mScript.Return<T>(script);
    }

    test::SoundSystem mSystem{true};
    ObjectSerial mOwner;  // the list lives as long as this serial
    SoundSetMan mSets;
    test::ScriptState mScript;
};

TEST_F(LuaSoundTest, ScriptsEditSoundSets)
{
    // Inserting into an empty list also selects the new set, so later snippets can reach it with
    // GetSelected.
    EXPECT_EQ(Run<int>("local s = sets:Insert() return sets:GetSelectedIndex()"), 0);
    // New sounds start at volume 1. Index 0 is set to 0.3 and index 2 to 0.7, then index 2 is
    // removed. The selection moves to the new last, index 1, whose volume is still 1, which gives
    // "1 1 2".
    EXPECT_EQ(Run<std::string>("local s = sets:GetSelected()\n"
                               "s:SetName('  Engine  ') s:AddSound('a.wav') s:AddSound('b.wav') s:AddSound('c.wav')\n"
                               "s:SelectSound(0) s:SetSoundVolume(0.3) s:SelectSound(2) s:SetSoundVolume(0.7)\n"
                               "s:RemoveSelectedSound()\n"
                               "return s:GetSelectedSound() .. ' ' .. s:GetSoundVolume() .. ' ' .. s:GetSoundsCount()"),
              "1 1 2");
    SoundSet* set = mSets.data[0];
    EXPECT_EQ(set->mName, "Engine");
    ASSERT_EQ(set->mSoundVolumes.count, 2);
    EXPECT_FLOAT_EQ(set->mSoundVolumes.data[0], 0.3f);
    EXPECT_FLOAT_EQ(set->mSoundVolumes.data[1], 1.0f);

    // Volumes are clamped to 0 through 1, so -0.2 becomes 0 and 1.7 becomes 1. The minimum delay
    // has a floor of 0.033, which a 0 is raised to.
    EXPECT_FLOAT_EQ(Run<float>("local s = sets:GetSelected() s:SetVolume(-0.2) return s:GetVolume()"), 0.0f);
    EXPECT_FLOAT_EQ(Run<float>("local s = sets:GetSelected() s:SetVolume(1.7) return s:GetVolume()"), 1.0f);
    EXPECT_FLOAT_EQ(Run<float>("local s = sets:GetSelected() s:SetMinDelay(0) return s:GetMinDelay()"), 0.033f);

    // The range is written directly so that both effects show: a pitch change of 2 leaves it
    // alone, while 0 resets both ends to 1.
    set->mCustomPitch = IntervalF(0.8f, 1.2f);
    Run<bool>("sets:GetSelected():SetPitchChange(2) return true");
    EXPECT_FLOAT_EQ(set->mCustomPitch.mMinValue, 0.8f);
    Run<bool>("sets:GetSelected():SetPitchChange(0) return true");
    EXPECT_FLOAT_EQ(set->mCustomPitch.mMinValue, 1.0f);
    EXPECT_FLOAT_EQ(set->mCustomPitch.mMaxValue, 1.0f);

    // An index outside the sounds selects none: the volume reads 1 and writes nothing.
    EXPECT_EQ(Run<std::string>("local s = sets:GetSelected() s:AddSound('c.wav') s:SelectSound(5)\n"
                               "s:SetSoundVolume(0.1)\n"
                               "return s:GetSelectedSound() .. ' ' .. s:GetSoundVolume() .. ' ' .. "
                               "s:GetSelectedSoundFileName()"),
              "-1 1 ");
    // The third sound keeps its starting volume, since the 0.1 was set while no sound was
    // selected.
    EXPECT_FLOAT_EQ(set->mSoundVolumes.data[2], 1.0f);
    EXPECT_EQ(Run<std::string>("return tostring(sets:GetSelected())"), "SoundSet, name: Enginesounds count: 3");
}

TEST_F(LuaSoundTest, ScriptsEditTheListOfSets)
{
    // Insert places the new set after the selected one and selects it: with three sets and index 1
    // selected it lands at 2, making four.
    EXPECT_EQ(Run<std::string>("sets:Add() sets:Add() sets:Add() sets:Select(1) sets:Insert()\n"
                               "return sets:GetSelectedIndex() .. ' ' .. sets:GetCount()"),
              "2 4");
    // An index outside the list deletes nothing and returns false, so four sets remain for
    // DeleteSelected to bring down to three.
    EXPECT_FALSE(Run<bool>("return sets:Delete(7)"));
    EXPECT_TRUE(Run<bool>("return sets:DeleteSelected()"));
    EXPECT_EQ(Run<std::string>("return tostring(sets)"), "SoundSetMan, sound sets count: 3");
    // After the deletion the selection rests on the last of the three sets, which is the one that
    // gets named. Names are percent-escaped in the array text, and a set without a name is listed
    // as "! UNNAMED !", escaped the same way.
    EXPECT_EQ(Run<std::string>("sets:GetSelected():SetName('Named') return sets:GetSoundSetsListArray()"),
              "['%21%20UNNAMED%20%21','%21%20UNNAMED%20%21','Named']");
    // A set whose only sound has no name.
    SoundSet* set = mSets.data[0];
    set->mSoundNames.Add("");
    EXPECT_EQ(Run<std::string>("return sets:GetByName('Named') and 'found' or 'none'"), "found");
    // RefOf hands the set to Lua directly as "first", without going through the list's selection,
    // which is on another set.
    mScript.SetGlobal("first", RefOf(set, nullptr));
    EXPECT_EQ(Run<std::string>("return first:GetSoundsListArray()"), "['%21%20UNNAMED%20%21']");
    EXPECT_EQ(Run<int>("sets:Clear() return sets:GetSelectedIndex()"), -1);
    // On an empty list this adds one set and selects it: a count of 1 times 10 plus index 0 gives
    // 10.
    EXPECT_EQ(Run<int>("local s = sets:InsertIfListIsEmpty() return sets:GetCount() * 10 + sets:GetSelectedIndex()"),
              10);
}

TEST_F(LuaSoundTest, TheListAndItsSetsAtTheirEdges)
{
    EXPECT_EQ(Run<std::string>("return tostring(sets:GetSelected()) .. ' ' .. sets:GetCount()"), "nil 0");
    // With none selected a set goes to the end.
    EXPECT_EQ(Run<std::string>("sets:Add() sets:Add() sets:Select(-1) sets:Insert():SetName('Last') "
                               "return sets:GetSelectedIndex() .. ' ' .. sets:GetSelected():GetName()"),
              "2 Last");
    // With sets present the call adds nothing and returns the selected one, so the count stays at
    // 3.
    EXPECT_EQ(Run<std::string>("local s = sets:InsertIfListIsEmpty() "
                               "return sets:GetCount() .. ' ' .. sets:GetSelectedIndex() .. ' ' .. s:GetName()"),
              "3 2 Last");
    mSets.selected = 7;  // a selection outside the list gives the first set
    // The bad selection is corrected to 0 and not only worked around. The first set has no name,
    // hence the empty brackets.
    EXPECT_EQ(Run<std::string>("local s = sets:InsertIfListIsEmpty() "
                               "return sets:GetCount() .. ' ' .. sets:GetSelectedIndex() .. ' [' .. s:GetName() .. ']'"),
              "3 0 []");
    // Selects the set named Last again, because the checks below edit the selected set.
    mSets.Select(2);
    // Two sets have an empty name, yet looking up an empty name finds neither.
    EXPECT_EQ(Run<std::string>("return tostring(sets:GetByName(''))"), "nil");
    EXPECT_EQ(Run<std::string>("return sets:GetSoundSetsListArray()"),
              "['%21%20UNNAMED%20%21','%21%20UNNAMED%20%21','Last']");

    // Names hold at most 32 characters: of the 40 given, the 30 n's and the first two letters
    // remain.
    EXPECT_EQ(Run<std::string>("local s = sets:GetSelected() s:SetName(string.rep('n', 30) .. 'abcdefghij') "
                               "return s:GetName()"),
              std::string(30, 'n') + "ab");
    EXPECT_FLOAT_EQ(Run<float>("local s = sets:GetSelected() s:SetVolume(2) return s:GetVolume()"), 1.0f);

    // The files the audio library has selected.
    ASSERT_TRUE(mSystem.mLibrary.SelectFile(u"a.wav", false, false));
    // The true makes this call add to the selection instead of replacing it, so a.wav stays
    // selected as well.
    ASSERT_TRUE(mSystem.mLibrary.SelectFile(u"c.wav", true, false));
    // Only the two selected files reach the set; b.wav is in the library but not selected. The dot
    // in each file name is escaped as %2E.
    EXPECT_EQ(Run<std::string>("local s = sets:GetSelected() s:AssignFromAudioLib() local l = s:GetSoundsListArray() "
                               "return s:GetSoundsCount() .. l"),
              "2['a%2Ewav','c%2Ewav']");
}

TEST_F(LuaSoundTest, ScriptsPlayAndStopSoundsThroughTheScene)
{
    SLVGame game;
    Scene& scene = *game.GetCurrentScene();
    // "scene" in scripts is this one, whatever scene an earlier case left current.
    CurrentScene current(scene);
    StepOf(test::CoreOf(scene)).mFrame = 1;
    SceneSounds& sounds = test::OwnerOf<SceneSounds>(scene);
    test::AddSoundSet(sounds.mSoundSets, "Talk", {"a.wav"});
    test::AddSoundSet(sounds.mSoundSets, "Hum", {"b.wav"});

    // The name alone plays ambience.
    ASSERT_TRUE(Run<bool>("kept = scene:PlaySound('Talk') return kept ~= nil"));
    ASSERT_EQ(mSystem.mSounds.mSounds.count, 1);
    Sound* first = mSystem.mSounds.mSounds.data[0];
    EXPECT_EQ(first->mType, SoundTypeAmbience);
    // "kept" is assigned without local, so it is a Lua global and later Run calls can use the same
    // value.
    EXPECT_EQ(Run<std::string>("return tostring(kept)"), "Sound");
    EXPECT_TRUE(Run<bool>("return scene:PlaySoundUI('Missing') == nil"));

    // Stopping through the kept value; once the Sound is deleted the value finds nothing.
    Run<bool>("scene:StopSound(kept) return true");
    EXPECT_TRUE(first->mFinished);
    // The stop above only marked the Sound as finished; this pass deletes it. Without it the count
    // below would be 2 and index 0 would still be the first sound.
    mSystem.mSounds.UpdateGains(&scene, &scene, 0.0f);
    ASSERT_TRUE(Run<bool>("loop = scene:PlayAmbientSoundLoop('Hum', 0, 0) return loop ~= nil"));
    ASSERT_EQ(mSystem.mSounds.mSounds.count, 1);
    Sound* second = mSystem.mSounds.mSounds.data[0];
    EXPECT_TRUE(second->mLooping);
    // "kept" now stands for a deleted Sound, while the loop has taken its place at index 0.
    // Neither stop call may touch the loop, which the phase check confirms.
    Run<bool>("scene:StopSound(kept) scene:StopSoundLoop(kept) return true");
    EXPECT_EQ(second->mPhase, SoundPhaseLoop);
    EXPECT_EQ(Run<std::string>("return tostring(kept)"), "Sound");
    // Stopping the loop through its own value does end it, so the earlier calls failed because of
    // the stale value and not because the loop cannot be stopped.
    Run<bool>("scene:StopSoundLoop(loop) return true");
    EXPECT_EQ(second->mPhase, SoundPhaseDone);
    // The scene is local to this case, while the sound system belongs to the fixture and outlives
    // it, so the scene's sounds are stopped before the scene is destroyed.
    sounds.StopAllSounds();
}

// Each play form passes its type; the ambient fallback plays its file once;
// stopping an ended sound touches nothing; the mixer keeps what it accepts.
TEST_F(LuaSoundTest, PlayFormsPassTheirTypesAndTheMixerKeepsAcceptedValues)
{
    // The ambient fallback looks for this file when asked for 'wind', so no set of that name is
    // added in this case.
    mSystem.AddWav("Ambience\\wind.ogg", 3.0f);
    SLVGame game;
    Scene& scene = *game.GetCurrentScene();
    // "scene" in scripts is this one, whatever scene an earlier case left current.
    CurrentScene current(scene);
    StepOf(test::CoreOf(scene)).mFrame = 1;
    SceneSounds& sounds = test::OwnerOf<SceneSounds>(scene);
    test::AddSoundSet(sounds.mSoundSets, "Talk", {"a.wav"});
    // A position makes PlaySound a world sound; without one it is ambience. PlaySoundUI gives the
    // world type although it takes no position here.
    const std::pair<const char*, int32_t> forms[] = {
        {"scene:PlaySound('Talk')", SoundTypeAmbience},
        {"scene:PlaySound('Talk', VectorF(1, 2))", SoundTypeWorld},
        {"scene:PlaySound('Talk', VectorF(1, 2), 1.5)", SoundTypeWorld},
        {"scene:PlaySoundUI('Talk')", SoundTypeWorld},
        {"scene:PlaySoundLoop('Talk', VectorF(1, 2))", SoundTypeWorld},
        {"scene:PlayAmbientSound('Talk')", SoundTypeAmbience},
        {"scene:PlayVoiceSound('Talk')", SoundTypeVoice},
        {"scene:PlayVoiceSoundBG('Talk')", SoundTypeVoiceBG},
        {"scene:PlaySoundPreview('Talk')", SoundTypePreview},
    };
    for (const auto& [form, type] : forms)
    {
        // Stops and deletes what the previous form played, so that each form starts from a settled
        // list.
        sounds.StopAllSounds();
        mSystem.mSounds.UpdateGains(&scene, &scene, 0.0f);
        // New sounds are appended, so the count before the play is also the index of the Sound it
        // creates.
        const int before = mSystem.mSounds.mSounds.count;
        ASSERT_TRUE(Run<bool>((std::string("return ") + form + " ~= nil").c_str())) << form;
        ASSERT_EQ(mSystem.mSounds.mSounds.count, before + 1) << form;
        EXPECT_EQ(mSystem.mSounds.mSounds.data[before]->mType, type) << form;
    }
    sounds.StopAllSounds();
    mSystem.mSounds.UpdateGains(&scene, &scene, 0.0f);

    // No set "wind": its ambience file, once while it plays; a path never leaves the folder.
    ASSERT_TRUE(Run<bool>("wind = scene:PlayAmbientSound('wind') return wind ~= nil"));
    EXPECT_EQ(mSystem.mSounds.mSounds.data[mSystem.mSounds.mSounds.count - 1]->mFileName, u"Ambience\\wind.ogg");
    // The file is still playing from the first call, so a second request gives nil and starts
    // nothing.
    EXPECT_TRUE(Run<bool>("return scene:PlayAmbientSound('wind') == nil"));
    EXPECT_TRUE(Run<bool>("return scene:PlayAmbientSound('../x') == nil"));
    EXPECT_TRUE(Run<bool>("return scene:PlaySound('../Talk') == nil"));

    // A sound that has ended: the stop reports true and touches nothing.
    Run<bool>("ended = scene:PlaySoundUI('Talk') scene:StopSound(ended) return true");
    sounds.StopAllSounds();
    mSystem.mSounds.UpdateGains(&scene, &scene, 0.0f);
    // "ended" has been deleted by now, so this count is the index at which the next sound will
    // appear.
    const int playing = mSystem.mSounds.mSounds.count;
    ASSERT_TRUE(Run<bool>("other = scene:PlaySoundUI('Talk') return other ~= nil"));
    // Both stops return true for a sound that is gone, so the result does not tell whether
    // anything was stopped. The checks below therefore look at the other sound itself.
    EXPECT_TRUE(Run<bool>("return scene:StopSound(ended) and scene:StopSoundLoop(ended)"));
    ASSERT_EQ(mSystem.mSounds.mSounds.count, playing + 1);
    EXPECT_FALSE(mSystem.mSounds.mSounds.data[playing]->mFinished);
    EXPECT_FALSE(Run<bool>("return (pcall(function() scene:StopSound(3) end))")) << "a number is no Sound";
    sounds.StopAllSounds();

    // Accepted values are stored; values outside the mixer's ranges change nothing.
    Run<bool>("scene:SetReverbMix(0.25) scene:SetReverbDampening(0.4) scene:SetReverbDecayTime(2) "
              "scene:SetFilterCutoff(1, 1000) scene:SetFilterHPFMode(0, true) return true");
    // This copy of the accepted settings is what the refused values are compared with further
    // down.
    const Reverb::Params kept = Reverb::GetParams();
    const double keptCutoff0 = OutputFilter::GetTarget(0), keptCutoff1 = OutputFilter::GetTarget(1);
    EXPECT_DOUBLE_EQ(kept.wet, 0.25);
    // The dry share is what the wet mix leaves: 1 - 0.25 = 0.75.
    EXPECT_DOUBLE_EQ(kept.dry, 0.75);
    EXPECT_DOUBLE_EQ(kept.dampening, 0.4);
    // The expected feedback for a decay time of 2: g is about 387.7, and 387.7 / (387.7 + 24.8) is
    // about 0.94. The constants are floats widened to double, because plain double constants would
    // differ by more than EXPECT_DOUBLE_EQ tolerates.
    const double g = 2.0 / double(0.007f) * double(1.357f);
    EXPECT_DOUBLE_EQ(kept.feedback, g / (g + double(24.8f)));
    EXPECT_TRUE(OutputFilter::GetHighPass(0));
    // The cutoff of 1000 is kept as a converted value between 0 and 1, so it cannot be compared
    // with the number the script passed.
    EXPECT_GT(keptCutoff1, 0.0);
    EXPECT_LT(keptCutoff1, 1.0);
    // Each call breaks one limit: a mix above 1, a dampening of exactly 1, a negative decay time,
    // a filter index of 2 and a negative cutoff.
    Run<bool>("scene:SetReverbMix(1.5) scene:SetReverbDampening(1) scene:SetReverbDecayTime(-1) "
              "scene:SetFilterCutoff(2, 100) scene:SetFilterCutoff(0, -1) return true");
    const Reverb::Params after = Reverb::GetParams();
    // Exact comparison is intended from here on, since a refused value must leave the stored one
    // untouched, not merely close.
    EXPECT_EQ(after.wet, kept.wet);
    EXPECT_EQ(after.dampening, kept.dampening);
    EXPECT_EQ(after.feedback, kept.feedback);
    EXPECT_EQ(OutputFilter::GetTarget(0), keptCutoff0);
    EXPECT_EQ(OutputFilter::GetTarget(1), keptCutoff1);
    // The filter is reached through static calls and not through an object of this case, so the
    // high-pass mode is switched off again.
    Run<bool>("scene:SetFilterHPFMode(0, false) return true");
}

// A light's sounds through the real sound front: the two play forms are two
// operations (the second passes its pitch), a loop stops through its value,
// and the value of a sound that has ended and is gone stops nothing.
TEST_F(LuaSoundTest, ALightPlaysItsSetsAndAnEndedSoundStopsNothing)
{
    // Much shorter than the fixture's files, so the wait for its natural end below is brief.
    mSystem.AddWav("click.wav", 0.05f);
    Light light;
    // One set for each play: a set's delay gate lets one play through a frame.
    for (const char* name : {"Hum", "Buzz", "Drone"})
        test::AddSoundSet(light.mSoundSets, name, {"b.wav"});
    test::AddSoundSet(light.mSoundSets, "Click", {"click.wav"});
    mScript.SetGlobal("light", RefOf(&light, nullptr));
    DefaultMan<Sound>& sounds = mSystem.mSounds.mSounds;

    ASSERT_TRUE(Run<bool>("plain = light:PlaySound('Hum') pitched = light:PlaySound('Buzz', 0.5) "
                          "return plain ~= nil and pitched ~= nil"));
    ASSERT_EQ(sounds.count, 2);
    for (Sound* sound : {sounds.data[0], sounds.data[1]})
    {
        // The owner and its kind tie the Sound to this light, so the light must not be destroyed
        // while the sound is still listed.
        EXPECT_EQ(sound->mOwner, &light);
        EXPECT_EQ(sound->mOwnerKind, SoundOwnerLight);
        EXPECT_NE(sound->mHandle, nullptr) << "playing on the device";
    }
    // The sound played without a pitch must not have 0.5; otherwise the next check could not show
    // that the argument was passed on.
    EXPECT_NE(sounds.data[0]->mBasePitch, 0.5f);
    EXPECT_EQ(sounds.data[1]->mBasePitch, 0.5f);

    ASSERT_TRUE(Run<bool>("loop = light:PlaySoundLoop('Drone') return loop ~= nil"));
    Sound* loop = sounds.data[sounds.count - 1];
    ASSERT_TRUE(loop->mLooping);
    // Update runs inside the condition, so each try advances the sounds until the loop reaches
    // SoundPhaseLoop. The later check that this phase is unchanged only means something once it
    // has been reached.
    ASSERT_TRUE(mSystem.PumpUntil([&] {
        mSystem.mSounds.Update(VectorF(), Angle(), 1.0f, 0.01f);
        return loop->mPhase == SoundPhaseLoop;
    }));

    // A one-shot plays to its end; the next gain pass deletes it.
    ASSERT_TRUE(Run<bool>("click = light:PlaySound('Click') return click ~= nil"));
    // The newest sound is last in the list, so it is picked up here before anything else is
    // played.
    Sound* click = sounds.data[sounds.count - 1];
    ASSERT_TRUE(mSystem.PumpUntil([&] { return click->mFinished; }));
    // The click has finished by itself, and this pass deletes it. From here on the pointer may
    // only be compared as an address, as the loop below does, and never followed.
    mSystem.mSounds.UpdateGains(nullptr, nullptr, 0.0f);
    const int32_t left = sounds.count;
    for (int32_t i = 0; i < left; ++i)
        ASSERT_NE(sounds.data[i], click);
    // The Lua value still exists though its Sound is gone. The stop returns true, and the
    // unchanged count and the loop's phase show that it had no effect.
    EXPECT_TRUE(Run<bool>("return light:StopSoundLoop(click)"));
    EXPECT_EQ(sounds.count, left);
    EXPECT_EQ(loop->mPhase, SoundPhaseLoop) << "the ended sound's stop reached no other sound";
    EXPECT_EQ(Run<std::string>("return tostring(click)"), "Sound");

    EXPECT_TRUE(Run<bool>("return light:StopSoundLoop(loop)"));
    EXPECT_NE(loop->mPhase, SoundPhaseLoop);
    // One nil clears all five globals, since Lua fills missing values with nil. The collection
    // then drops the script values that refer to the light and its sounds while the light still
    // exists.
    Run<bool>("plain, pitched, loop, click, light = nil collectgarbage() return true");
    // The light's sounds go before the light and its sets.
    for (int32_t i = sounds.count - 1; i >= 0; --i)
        if (i < sounds.count)
            mSystem.mSounds.StopSound(sounds.data[i], false);
    // The loop above runs from the end and checks i against the count again, because a stop may
    // shorten the list. This pass deletes the sounds that were only marked, leaving none that
    // point to the light.
    mSystem.mSounds.UpdateGains(nullptr, nullptr, 0.0f);
    EXPECT_EQ(sounds.count, 0);
}

}  // namespace
}  // namespace SLV
