/*
 * Checks when a sound may start. One lambda makes the same play request in each state, so a
 * changed result can only come from the state: refused before the scene's first step, allowed
 * after it, refused again while the reset flag is set. The two plays that got through are then
 * counted, and the gain pass has to clear them from the sound system and from the scene's own
 * list.
 */
#include "audio/SoundLinks.h"

#include <gtest/gtest.h>

#include "app/InputMan.h"
#include "audio/Sound.h"
#include "audio/SoundSet.h"
#include "common/SharedOwners.h"
#include "common/SoundSystem.h"
#include "foundation/RandomGenerator.h"
#include "game/FrameDriver.h"
#include "game/SLVGame.h"
#include "world/SceneSounds.h"
#include "world/SceneStep.h"

namespace SLV {
namespace {

TEST(GameSounds, NoSoundStartsWhileTheGameResetsOrTheSceneHasNotStepped)
{
    test::SoundSystem system(false);
    InputMan input;
    SLVGame game;
    Scene& holder = *game.GetCurrentScene();
    SceneCore& scene = test::CoreOf(holder);
    SceneSounds& sounds = test::OwnerOf<SceneSounds>(holder);
    SoundSet* set = test::AddSoundSet(sounds.mSoundSets, "Hit", {"hit.wav"});
    system.AddWav("hit.wav");
    auto play = [&] {
        return system.mSounds.PlaySound(set, StepOf(scene).mRandom, &scene, SoundOwnerScene, VectorF(), false, 0.0f,
                                        -1.0f, SoundTypeWorld) != nullptr;
    };
    EXPECT_TRUE(IsSoundPlayBlocked());
    EXPECT_FALSE(play());
    StepOf(scene).mFrame = 1;
    EXPECT_TRUE(play());
    game.mResetting = true;
    EXPECT_FALSE(play());
    game.DoSceneReset(false);
    EXPECT_FALSE(game.mResetting);
    // The frame is set again so that the step condition holds whatever the reset left there.
    StepOf(scene).mFrame = 1;
    EXPECT_TRUE(play());

    // The game's gain pass deletes what is over: with audio off, every play.
    EXPECT_EQ(system.mSounds.mSounds.count, 2);
    game.mFrameDriver->UpdateSoundGains();
    EXPECT_EQ(system.mSounds.mSounds.count, 0);
    EXPECT_EQ(sounds.mSounds.count, 0);
}

}  // namespace
}  // namespace SLV
