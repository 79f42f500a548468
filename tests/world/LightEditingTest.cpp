/*
 * Exercises the editing operations of a light: building its outline marks, following a deformed
 * quad, renaming and copying its texture, and loading older records. Each test fills the light's
 * fields directly, calls one operation and reads the fields back. The deformation works from a
 * stored start position and angle, which must be set before the call. The name and copy operations
 * either give a name inside the target folder or leave the old name as it was. The loading test
 * also needs a scene and a linked assembly, because the assembly's folder decides what is cut from
 * the names.
 */
#include "world/Light.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "assembly/Assembly.h"
#include "audio/SoundSet.h"
#include "common/ScratchFolder.h"
#include "common/SharedOwners.h"
#include "common/SoundSystem.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/StringArray.h"
#include "geometry/TOQuad.h"
#include "world/SceneWorldCalls.h"

namespace SLV {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Colours are stored per vertex, so this counts line ends and not lines: a segment with the same
// alpha at both ends counts twice.
int CountAlpha(const Mesh& mesh, uint8_t alpha)
{
    int n = 0;
    for (int32_t i = 0; i < mesh.mColors.count; ++i)
        n += mesh.mColors.data[i].mAlpha == alpha;
    return n;
}

TEST(LightEditing, MarksOutlineTheLitAreaAndItsCone)
{
    Light light;
    light.mPosition = VectorF(10.0f, 20.0f);
    light.mRadius = 4.0f;
    light.BuildEditorMarks(false);
    // A reference, so the checks after the second build see the rebuilt mesh.
    const Mesh& marks = light.mMarksMesh;
    EXPECT_EQ(marks.mPrimitive, PrimitiveLines);
    // A circle of 30 segments, 30 marks from 0.95 x radius out, the centre mark.
    EXPECT_EQ(CountAlpha(marks, 55), 60);
    // Two vertices for each of the 30 circle segments give the 60 above, while each radial mark
    // has one end that fades to zero.
    EXPECT_EQ(CountAlpha(marks, 0), 30);
    EXPECT_EQ(marks.mColors.data[0], ColorRGBA(255, 255, 255, 55));
    // The circle fills slots 0 to 59, so the first radial mark starts at slot 60. It runs from
    // 0.95 x 4 = 3.8 to the full radius 4.
    EXPECT_NEAR((marks.mVertices.data[60] - light.mPosition).GetLength(), 3.8f, 1e-5f);
    EXPECT_NEAR((marks.mVertices.data[61] - light.mPosition).GetLength(), 4.0f, 1e-5f);

    light.mRayLight = true;
    light.mSpotLight = true;
    light.mSpotLightAngle = Pi / 2.0f;
    // The cone angle is the full width, centred on the spot angle: 90 degrees plus and minus 30
    // gives the limits of 60 and 120 degrees tested below.
    light.mSpotLightConeAngle = Pi / 3.0f;
    light.BuildEditorMarks(true);
    // The argument switches the marks from white to yellow; the alpha stays 55.
    EXPECT_EQ(marks.mColors.data[0], ColorRGBA(255, 255, 0, 55));
    // Five rays from the centre in to half the radius, fading out.
    EXPECT_EQ(CountAlpha(marks, 0), 5);
    for (int32_t i = 0; i < marks.mVertices.count; ++i)
    {
        const VectorF d = marks.mVertices.data[i] - light.mPosition;
        EXPECT_LE(d.GetLength(), 4.0f + 1e-4f);
        // Vertices closer than 0.5 belong to the centre mark, which reaches in all directions, so
        // they are left out of the angle test.
        if (d.GetLength() > 0.5f)
        {
            // Everything off the centre mark lies inside the cone.
            const float a = std::atan2(d.mY, d.mX);
            EXPECT_GE(a, Pi / 3.0f - 1e-4f) << i;
            EXPECT_LE(a, 2.0f * Pi / 3.0f + 1e-4f) << i;
        }
        if (marks.mColors.data[i].mAlpha == 0)
        {
            EXPECT_NEAR(d.GetLength(), 2.0f, 1e-5f);
        }
    }
}

TEST(LightEditing, QuadDeformationMovesThePositionAndTurnsTheSpot)
{
    const RectF rect(0.0f, 0.0f, 10.0f, 10.0f);
    Light light;
    light.mRadius = 2.0f;
    // The start values are the input of each deformation, while mPosition and mSpotLightAngle are
    // its results. Repeated calls while dragging therefore don't add up.
    light.mDeformStartPosition = VectorF(5.0f, 5.0f);
    light.mDeformStartAngle = 0.0f;

    // The quad of the rectangle itself changes nothing.
    TOQuad same;
    ASSERT_TRUE(same.SetRect(rect));
    light.DeformByQuad(same, rect);
    EXPECT_NEAR(light.mPosition.mX, 5.0f, 1e-4f);
    EXPECT_NEAR(light.mPosition.mY, 5.0f, 1e-4f);
    EXPECT_NEAR(light.mSpotLightAngle, 0.0f, 1e-4f);

    // Squeezed sideways to half its width and stood upright: the spot turns with it.
    TOQuad squeezed;
    ASSERT_TRUE(squeezed.SetRect(RectF(20.0f, 0.0f, 25.0f, 10.0f)));
    // Cleared so that the check below proves this call sets the flag.
    light.mChanged = false;
    light.DeformByQuad(squeezed, rect);
    // The start point is the middle of the source rectangle, so it maps to the middle of the
    // target: 20 + 0.5 x 5 = 22.5, with y still 5.
    EXPECT_NEAR(light.mPosition.mX, 22.5f, 1e-4f);
    EXPECT_NEAR(light.mPosition.mY, 5.0f, 1e-4f);
    EXPECT_NEAR(light.mSpotLightAngle, 0.0f, 1e-4f);
    EXPECT_TRUE(light.mChanged);
    light.mDeformStartAngle = Pi / 4.0f;
    light.DeformByQuad(squeezed, rect);
    // A 45 degree direction (1, 1) becomes (0.5, 1) when the width is halved, which is steeper,
    // about 63 degrees. A horizontal direction, as above, stays horizontal.
    EXPECT_NEAR(light.mSpotLightAngle, std::atan2(1.0f, 0.5f), 1e-4f);
}

TEST(LightEditing, TextureNamesAreRemappedInsideTheFolder)
{
    SLVLogger logger;
    // The two arrays are paired by slot: the new name for oldNames[i] is newNames[i], so they must
    // be filled in step.
    StringArray oldNames;
    StringArray newNames;
    oldNames.Add("lamp.png");
    newNames.Add("lamp 2.png");
    oldNames.Add("sneaky.png");
    newNames.Add("..\\..\\sneaky.png");
    const struct
    {
        const char* texture;
        const char* expected;
    } cases[] = {
        {"Old\\lamp.png", "Scenes\\Bob\\lamp 2.png"},
        {"glow.png", "Scenes\\Bob\\glow.png"},
        {"Old\\sneaky.png", "Old\\sneaky.png"},
        {"", ""},
    };
    // The folder is dropped before the lookup, so "Old\lamp.png" is found as lamp.png and gets the
    // new name in the new folder. A name not in the list keeps its file name but still moves to
    // the folder. A new name that climbs out with ".." is refused and the whole old name stays. An
    // empty name stays empty.
    for (const auto& c : cases)
    {
        Light light;
        light.mTextureFN = c.texture;
        light.RemapTextureName(oldNames, newNames, "Scenes\\Bob\\");
        EXPECT_EQ(light.mTextureFN, c.expected) << c.texture;
    }
    // Only the refused name logs an error; the unlisted and the empty name are ordinary cases.
    EXPECT_EQ(logger.errors.count, 1);
}

TEST(LightEditing, TextureCopiesGoBesideTheSavedFile)
{
    SLVLogger logger;
    test::TempDataFolder folder;
    const std::filesystem::path native(folder.NativePath());
    std::filesystem::create_directories(native / "Textures" / "Lights");
    // The stream is a temporary, closed at the end of this statement, so the picture is complete
    // on disk before it is copied.
    std::ofstream(native / "Textures" / "Lights" / "lamp.png") << "picture";
    Light light;
    light.mTextureFN = "Lights\\lamp.png";
    WStringArray copied;
    // The light gets the folder as a drive path with backslashes, while the checks look at the
    // same folder through its native path.
    const std::u16string base = folder.DrivePath() + u"\\Textures";
    ASSERT_TRUE(light.CopyTextureToFolder(copied, u"Package\\", base));
    // The leading folder is replaced and the file name kept, and the light now points to the copy.
    EXPECT_EQ(light.mTextureFN, "Package\\lamp.png");
    EXPECT_TRUE(std::filesystem::exists(native / "Textures" / "Package" / "lamp.png"));

    // A name that leads out of the base folder makes the copy fail, and a failed copy must not
    // change the light's name.
    light.mTextureFN = "..\\secret.png";
    EXPECT_FALSE(light.CopyTextureToFolder(copied, u"Package\\", base));
    EXPECT_EQ(light.mTextureFN, "..\\secret.png");
    EXPECT_FALSE(std::filesystem::exists(native / "Textures" / "Package" / "secret.png"));
}

TEST(LightEditing, OldAssemblyRecordsDropTheAssemblyFolderFromTheirNames)
{
    test::SoundSystem sound(false);
    const test::OwnScene scene = test::MakeScene();
    Assembly assembly;
    assembly.mTitle = "Bob";
    SoundSetMan sets;
    test::AddSoundSet(sets, "Hum", {"Bob\\hum.wav"});
    // Version 9 is the last one whose names have the assembly folder removed; from version 10 they
    // are kept as stored.
    for (const uint8_t version : {9, 10})
    {
        // Apart from the version byte both records hold the same bytes, so a difference in the
        // loaded names can come only from the version. The fields must be written in the order in
        // which Light::Load reads them, with the sound sets last.
        File file;
        file.SaveUChar(version);
        ColorRGBA(10, 20, 30, 40).Save(file);
        file.SaveUChar(0);
        for (float value : {5.0f, 6.0f, 8.0f})
            file.SaveFloat(value);
        // The folder occurs twice, and in the old version both go: "Bob\Lights\Bob\lamp.png"
        // becomes "Lights\lamp.png".
        file.SaveString("Bob\\Lights\\Bob\\lamp.png");
        file.SaveName(std::string("Old"));
        for (bool flag : {true, false, false})
            file.SaveBool(flag);
        ColorRGBA(1, 1, 1, 1).Save(file);
        ColorRGBA(2, 2, 2, 2).Save(file);
        for (float value : {0.1f, 0.4f})
            file.SaveFloat(value);
        file.SaveBool(true);
        file.SaveFloat(2.0f);
        file.SaveBool(false);
        file.SaveFloat(0.0f);
        file.SaveFloat(1.0f);
        file.SaveBool(false);
        sets.Save(file);
        file.Seek(0);
        // The assembly's folder is asked of it through the light's scene.
        Light light;
        PutInScene(light, NamesOf(test::CoreOf(*scene)));
        light.mLinkedAssembly = &assembly;
        light.Load(file, false);
        // The scene was set only for the load and is cleared before the light is destroyed.
        light.mScene = nullptr;
        const bool legacy = version <= 9;
        EXPECT_EQ(light.mTextureFN, legacy ? "Lights\\lamp.png" : "Bob\\Lights\\Bob\\lamp.png") << int(version);
        // This one stops the test on failure, since the next line indexes the first set.
        ASSERT_EQ(light.mSoundSets.count, 1);
        EXPECT_EQ(light.mSoundSets.data[0]->mSoundNames.strings[0], legacy ? "hum.wav" : "Bob\\hum.wav")
            << int(version);
    }
}

}  // namespace
}  // namespace SLV
