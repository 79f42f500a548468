/*
 * Saves and loads scene files of the shared scene and checks bytes, names and folders on the disk
 * as well as the fields in memory. WriteScene and ReadScene handle the body alone; SaveScene and
 * LoadScene wrap it in picture, header, embedded files and trailer, and also deal with backups.
 * Tests of damaged files build them from the bytes of a good save, so they depend on the exact
 * order and size of the fields. Backup copies matter throughout: a load falls back on them, so a
 * test that wants a refusal has to remove them first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "common/Paths.h"
#include "common/ScratchFolder.h"
#include "common/SharedOwners.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/LibraryItem.h"
#include "foundation/PackedFile.h"
#include "foundation/SLVLogger.h"
#include "foundation/StringArray.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/SceneServices.h"
#include "particles/PS.h"
#include "persistence/FileLibrary.h"
#include "persistence/SceneFileFixture.h"
#include "persistence/SceneFileIO.h"
#include "persistence/SceneRecords.h"
#include "persistence/SceneUndo.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinFile.h"
#include "world/SceneDayLight.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneFields.h"
#include "world/SceneIdentity.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneTerrain.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

using test::SceneFileTest;

// A body of an old version with the fields that version stored.
void WriteOldBody(File& file, int8_t v, float day, uint8_t activityByte)
{
    // The version byte leads, and a block follows only if that version already had it. The order
    // is the file's own order, since no field carries a tag: one block moved or left out shifts
    // everything behind it. Version 13, for example, gets gravity, zoom limits, label, layers,
    // lights, ambient light, colours and day value, but no name, tags, pivot or groups.
    file.SaveChar(v);
    if (v >= 17)
        file.SaveName(std::string("Old"));
    if (v >= 22)
        StringArray().Save(file);
    if (v >= 26)
    {
        file.SaveString("d");
        file.SaveString("g");
    }
    if (v >= 12)
    {
        VectorF(1.0f, -5.0f).Save(file);
        file.SaveBool(true);
        VectorF(10.0f, 20.0f).Save(file);
        file.SaveFloat(7.0f);
    }
    if (v >= 23)
    {
        VectorF(3.0f, 4.0f).Save(file);
        file.SaveFloat(0.5f);
    }
    if (v >= 13)
    {
        file.SaveFloat(2.0f);
        file.SaveFloat(10.0f);
    }
    if (v >= 5)
        file.SaveString("label");
    if (v >= 19)
        ColorRGBA(1, 2, 3, 4).Save(file);
    if (v >= 15)
        SoundSetMan().Save(file);
    if (v >= 4)
    {
        LayerList layers;
        layers.ResetToDefaults();
        layers.Save(file);
    }
    if (v >= 7)
        LightList().Save(file);
    if (v >= 8)
        for (int i = 0; i < 4; ++i)
            file.SaveFloat(0.25f);
    if (v >= 9)
        for (uint8_t b : {10, 20, 30, 40, 50, 60})
            file.SaveUChar(b);
    // The same number has two meanings: up to version 13 it is the length of a day, from 14 on the
    // speed itself.
    if (v >= 10)
        file.SaveFloat(day);
    if (v >= 16)
        file.SaveFloat(0.0f);
    if (v >= 18)
        for (float f : {0.5f, 0.25f, 2.0f, -3.0f})
            file.SaveFloat(f);
    file.SaveInt(0);
    file.SaveInt(0);
    if (v >= 21)
        file.SaveInt(0);
    SaveTerrainEditState(file, SelectionInfo{});
    if (v >= 11)
        file.SaveUChar(activityByte);
    // Versions 3 to 10 stored the activity without announcing it. From 11 on it follows only when
    // the byte before it is above zero, so both conditions must match what the reader does.
    if ((v >= 3 && v <= 10) || (v >= 11 && activityByte > 0))
        Activity().Save(file);
    if (v >= 24)
    {
        DefaultMan<SceneGroup> groups;
        groups.AddNew()->mName = "g";
        SaveSceneGroups(file, groups);
    }
}

TEST_F(SceneFileTest, BodyRoundTripsEveryFieldInBothForms)
{
    // Both forms go through the same WriteScene and ReadScene. The values are unlike each other,
    // so two swapped fields would show.
    for (bool xml : {false, true})
    {
        SCOPED_TRACE(xml ? "xml" : "binary");
        SceneCore& scene = test::SharedCore();
        SceneIdentity& identity = test::Shared<SceneIdentity>();
        SceneFields& fields = test::Shared<SceneFields>();
        SceneFileIO& files = test::Shared<SceneFileIO>();
        SceneServices& services = test::Shared<SceneServices>();
        SceneDayLight& dayLight = test::Shared<SceneDayLight>();
        SceneEditorState& editorState = test::Shared<SceneEditorState>();
        SceneTerrain& terrain = test::Shared<SceneTerrain>();
        // The spaces at both ends are meant to be lost: the name must come back as "Round Trip".
        NamesOf(scene).mName = "  Round Trip  ";
        identity.mTags.SetSize(0, 0);
        identity.mTags.Add("moon");
        identity.mDescription = "about";
        identity.mGoal = "win";
        fields.mGravity = VectorF(1.0f, -3.0f);
        fields.mRadialGravity = true;
        fields.mGravityCenter = VectorF(100.0f, 200.0f);
        fields.mGravityStrength = 9.0f;
        files.mPivot = VectorF(5.0f, 6.0f);
        files.mPivotAngle = 0.75f;
        services.mZoomFadeInnerLimit = 3.0f;
        services.mZoomFadeOuterLimit = 12.0f;
        test::Shared<SceneUndo>().mUndoLabel = "moved";
        files.mColor = ColorRGBA(1, 2, 3, 4);
        test::Shared<SceneDrawing>().mAmbientLightColor.mBlue = 0.5f;
        dayLight.mDayLight.SetSurfaceAmbientColorNight(ColorRGBA(7, 8, 9, 255));
        dayLight.mDayLight.SetSurfaceAmbientColorDay(ColorRGBA(70, 80, 90, 255));
        dayLight.mDayLight.mSpeed = 0.02f;
        dayLight.mDayLight.mOrientationOnStart = 1.5f;
        fields.mAmbientTemperatureChangeSpeed = -0.5f;
        fields.mLightHeatingSpeed = 0.25f;
        fields.mAmbientTemperatureMax = 3.0f;
        fields.mAmbientTemperatureMin = -4.0f;
        editorState.mSelection.mTOCount = 3;
        editorState.mSelection.mToolBarShown = true;
        terrain.mGroups.DeleteAll();
        SceneGroup* group = terrain.mGroups.AddNew();
        group->mName = "walls";
        group->mLights.Add(4);
        group->mIncludeWhenSceneIsImported = 0;

        File file;
        // The file has to be switched to XML before the first field is written.
        if (xml)
            file.ClearXml();
        files.WriteScene(file);
        file.Seek(0);
        SceneCore& read = test::SharedCore();
        // Empties the scene between writing and reading, so that the expected values can come only
        // from the file. The references taken above stay in use, because the clear resets the
        // owners and does not replace them.
        test::ClearShared();
        if (xml)
            file.SaveFullPath(win::Utf8ToUtf16(Native("scene_body.xml")));
        File back;
        if (xml)
        {
            // The XML form goes through a real file on disk and is read from its text. The binary
            // form is read back from memory.
            back.ClearXml();
            ASSERT_TRUE(back.LoadFullPath(win::Utf8ToUtf16(Native("scene_body.xml"))));
            fs::remove(Native("scene_body.xml"));
        }
        File& source = xml ? back : file;
        files.ReadScene(source, nullptr, nullptr, nullptr, nullptr, u"", u"");
        EXPECT_EQ(NamesOf(read).mName, "Round Trip");
        EXPECT_EQ(identity.mTags.count, 1);
        EXPECT_EQ(identity.mDescription, "about");
        EXPECT_EQ(identity.mGoal, "win");
        EXPECT_EQ(fields.mGravity, VectorF(1.0f, -3.0f));
        EXPECT_TRUE(fields.mRadialGravity);
        EXPECT_EQ(fields.mGravityCenter, VectorF(100.0f, 200.0f));
        EXPECT_EQ(fields.mGravityStrength, 9.0f);
        EXPECT_EQ(files.mPivot, VectorF(5.0f, 6.0f));
        EXPECT_EQ(files.mPivotAngle, 0.75f);
        EXPECT_EQ(services.mZoomFadeInnerLimit, 3.0f);
        EXPECT_EQ(services.mZoomFadeOuterLimit, 12.0f);
        EXPECT_EQ(test::Shared<SceneUndo>().mUndoLabel, "moved");
        EXPECT_EQ(files.mColor.GetUInt32(), ColorRGBA(1, 2, 3, 4).GetUInt32());
        EXPECT_EQ(test::Shared<SceneDrawing>().mAmbientLightColor.mBlue, 0.5f);
        EXPECT_EQ(dayLight.mDayLight.GetSurfaceAmbientColorNight().mGreen, 8);
        EXPECT_EQ(dayLight.mDayLight.GetSurfaceAmbientColorDay().mBlue, 90);
        EXPECT_EQ(dayLight.mDayLight.mSpeed, 0.02f);
        EXPECT_EQ(dayLight.mDayLight.mOrientationOnStart, 1.5f);
        EXPECT_EQ(fields.mAmbientTemperatureChangeSpeed, -0.5f);
        EXPECT_EQ(fields.mLightHeatingSpeed, 0.25f);
        EXPECT_EQ(fields.mAmbientTemperatureMax, 3.0f);
        EXPECT_EQ(fields.mAmbientTemperatureMin, -4.0f);
        // Not set above: it must be on after a read that brings speeds of -0.5 and 0.25.
        EXPECT_TRUE(fields.mLightHeatingOrCoolingON);
        EXPECT_EQ(editorState.mSelection.mTOCount, 3);
        EXPECT_TRUE(editorState.mSelection.mToolBarShown);
        ASSERT_EQ(terrain.mGroups.count, 1);
        EXPECT_EQ(terrain.mGroups.data[0]->mName, "walls");
        ASSERT_EQ(terrain.mGroups.data[0]->mLights.count, 1);
        EXPECT_EQ(terrain.mGroups.data[0]->mLights.data[0], 4);
        EXPECT_EQ(terrain.mGroups.data[0]->mIncludeWhenSceneIsImported, 0);
    }
}

TEST_F(SceneFileTest, OldBodiesAreConvertedByTheirVersion)
{
    struct Case
    {
        int8_t version;
        float day;
        float expectedSpeed;
        bool pivotReset;
        bool groupsEmpty;
        float heatingSpeed;
        float changeSpeed;
    };
    // Each row sits at a version where the format changed. Version 13 stores a day of 120, read as
    // 2 pi / 120, about 0.052; version 14 stores 120 as the speed itself. Below 18 the two
    // temperature speeds are not in the file and keep the 9 set beforehand. From 18 on the stored
    // 0.5 and 0.25 come back as 0.5 and -0.25, the second with its sign turned. The pivot is read
    // from 23 on, the groups from 24.
    const Case cases[] = {
        {13, 120.0f, 6.2831855f / 120.0f, true, true, 9.0f, 9.0f},
        {14, 120.0f, 120.0f, true, true, 9.0f, 9.0f},
        {20, 1.0f, 1.0f, true, true, 0.5f, -0.25f},
        {22, 1.0f, 1.0f, true, true, 0.5f, -0.25f},
        {23, 1.0f, 1.0f, false, true, 0.5f, -0.25f},
        {24, 1.0f, 1.0f, false, false, 0.5f, -0.25f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.version));
        test::SharedCore();  // each body is read into a reset scene
        SceneFileIO& files = test::Shared<SceneFileIO>();
        SceneIdentity& identity = test::Shared<SceneIdentity>();
        SceneFields& fields = test::Shared<SceneFields>();
        SceneTerrain& terrain = test::Shared<SceneTerrain>();
        // Values no reset would leave, so that a field the reader forgot is seen. The missing
        // fields are not treated alike: pivot, description and groups are emptied for versions
        // without them, while the temperature speeds stay as they are.
        files.mPivot = VectorF(9.0f, 9.0f);
        files.mPivotAngle = 2.0f;
        identity.mDescription = "stays?";
        fields.mLightHeatingSpeed = 9.0f;
        fields.mAmbientTemperatureChangeSpeed = 9.0f;
        terrain.mGroups.DeleteAll();
        terrain.mGroups.AddNew();
        File file;
        WriteOldBody(file, c.version, c.day, 1);
        file.Seek(0);
        files.ReadScene(file, nullptr, nullptr, nullptr, nullptr, u"", u"");
        EXPECT_FLOAT_EQ(test::Shared<SceneDayLight>().mDayLight.mSpeed, c.expectedSpeed);
        EXPECT_EQ(files.mPivot == VectorF(0.0f, 0.0f), c.pivotReset);
        EXPECT_EQ(files.mPivotAngle == 0.0f, c.pivotReset);
        EXPECT_EQ(identity.mDescription, "");
        EXPECT_EQ(terrain.mGroups.count == 0, c.groupsEmpty);
        if (c.groupsEmpty)
        {
            EXPECT_EQ(terrain.mGroups.selected, -1);
        }
        EXPECT_EQ(fields.mLightHeatingSpeed, c.heatingSpeed);
        EXPECT_EQ(fields.mAmbientTemperatureChangeSpeed, c.changeSpeed);
        // The reader must not want more bytes than the version wrote. A wrong version limit for a
        // block often shows here first.
        EXPECT_FALSE(file.ReadPastEnd());
    }
}

TEST(SceneRemap, TextureNamesFollowTheExtractedFiles)
{
    // The two lists belong together by index: the file stored as rock.png was extracted as
    // rock1.png.
    WStringArray stored;
    WStringArray renamed;
    stored.Add(u"rock.png");
    renamed.Add(u"rock1.png");
    const std::u16string folder = u"Scenes\\Moon\\";
    struct Case
    {
        std::u16string name;
        std::u16string expected;
    };
    // The old folder is dropped and the file name looked up among the stored names. rock.png takes
    // its new name, sand.png is not in the list and keeps its own, and a name without an extension
    // gives an empty result.
    const Case cases[] = {
        {u"", u""},
        {u"Other\\noextension", u""},
        {u"Other\\sand.png", u"Scenes\\Moon\\sand.png"},
        {u"Old\\rock.png", u"Scenes\\Moon\\rock1.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemapTextureName(c.name, stored, renamed, folder), c.expected);
}

// The scene file fuzz target starts from the files these tests make: the
// stage byte, then the file.
void WriteFuzzSeed(const std::string& name, uint8_t stage, const std::string& bytes)
{
    // The seeds go below the build folder, so a test run adds nothing to the sources. A seed of
    // the same name is overwritten by the next run.
    const fs::path folder = fs::path(test::BinaryDir()) / "fuzz-corpus" / "fuzz_scenefile";
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary);
    // The stage is 0 for whole scenes and 1 for the fragment.
    out.put(char(stage));
    out << bytes;
}

// A scene file of header version 5 around a version 13 body.
std::string OldSceneFile(const std::string& name)
{
    // Picture, packed header, scene header, body and trailer are put together by hand, because
    // SaveScene writes the present version alone. The picture is 3 bytes long, and the trailer
    // repeats that number so that the data can be found from the file's end.
    File file;
    file.SaveBytes("PNG", 3);
    file.WritePackedFileHeader(PackedTextScene);
    file.SaveUChar(5);
    file.SaveString(name);
    file.SaveString("old-author");
    RectF(-1.0f, -1.0f, 1.0f, 1.0f).Save(file);
    file.SaveInt(0);
    file.SaveInt(0);
    WriteOldBody(file, 13, 120.0f, 1);
    file.SaveUChar(0);
    file.SaveUChar(0);
    // Taken before the trailer is added: the size covers the data without the picture and without
    // the trailer itself.
    const int32_t dataSize = file.GetSize() - 3;
    file.SaveUInt(PackedFileMagic);
    file.SaveInt(3);
    file.SaveInt(dataSize);
    return std::string(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetSize()));
}

TEST_F(SceneFileTest, OldHeaderTurnsCarriedBlueprintsOnAndMarksTheSceneChanged)
{
    const std::string bytes = OldSceneFile(mName);
    WriteFuzzSeed("old-version", 0, bytes);
    File file;
    file.SaveBytes(bytes.data(), int(bytes.size()));
    fs::create_directories(Native("Scenes"));
    ASSERT_TRUE(file.Save(ScenePath()));
    SceneCore& scene = test::SharedCore();
    SceneFileIO& files = test::Shared<SceneFileIO>();
    SceneIdentity& identity = test::Shared<SceneIdentity>();
    // Both flags start as the opposite of what the load must leave. A header of version 5 does not
    // settle whether blueprints are carried, so the load turns this on.
    files.mIncludeBlueprints = false;
    EditModeOf(scene).mSceneChanged = false;
    ASSERT_TRUE(files.LoadScene(win::Utf8ToUtf16(mName)));
    EXPECT_EQ(NamesOf(scene).mName, mName);
    EXPECT_EQ(identity.mAuthor, "old-author");
    EXPECT_TRUE(files.mIncludeBlueprints);
    EXPECT_TRUE(EditModeOf(scene).mSceneChanged);
    // The body is of version 13, so its 120 is a day's length and becomes a speed of 2 pi / 120 on
    // the way through the whole file too.
    EXPECT_FLOAT_EQ(test::Shared<SceneDayLight>().mDayLight.mSpeed, 6.2831855f / 120.0f);
    // The loading author joins the authors.
    EXPECT_GE(identity.mAuthors.Find("old-author", identity.mAuthors.count), 0);
}

TEST_F(SceneFileTest, SceneFromTheWorkshopIsSavedToTheMainFolder)
{
    SceneCore& scene = test::SharedCore();
    ASSERT_TRUE(Save());
    fs::create_directories(Native("Scenes/Workshop"));
    fs::rename(Native("Scenes/" + mName + ".png"), Native("Scenes/Workshop/" + mName + ".png"));
    // A load restores a missing scene from its backup. With this copy left in place the main
    // folder could supply the file and the workshop would not be asked.
    fs::remove(Native("Scenes/backups/" + mName + ".png"));
    FileLibrary workshop;
    workshop.Load(u"Scenes\\Workshop", u"*.png");
    gWorkshopSceneLib = &workshop;
    const bool loaded = test::Shared<SceneFileIO>().LoadScene(win::Utf8ToUtf16(mName), {.mLookUp = true});
    // Reset before the assertion, which would leave the test at once and keep the global pointing
    // at a local library.
    gWorkshopSceneLib = nullptr;
    ASSERT_TRUE(loaded);
    EXPECT_EQ(NamesOf(scene).mFilePath, u"Scenes\\Workshop\\" + win::Utf8ToUtf16(mName));
    // The loaded path lies in the workshop folder. Saving must leave that folder alone, write to
    // the main one and move the scene's path there.
    ASSERT_TRUE(Save());
    EXPECT_EQ(NamesOf(scene).mFilePath, u"Scenes\\" + win::Utf8ToUtf16(mName));
    EXPECT_TRUE(fs::exists(Native("Scenes/" + mName + ".png")));
}

// The player has a scene of the downloaded one's name: saving the downloaded
// scene takes the next free name and leaves the player's file as it was;
// the copy then saves over itself.
TEST_F(SceneFileTest, ADownloadedSceneNeverReplacesThePlayersSceneOfItsName)
{
    SceneCore& scene = test::SharedCore();
    ASSERT_TRUE(Save());
    fs::create_directories(Native("Scenes/Workshop"));
    fs::copy_file(Native("Scenes/" + mName + ".png"), Native("Scenes/Workshop/" + mName + ".png"),
                  fs::copy_options::overwrite_existing);
    // Text that is no scene at all: whatever the save does to these two files shows in a plain
    // comparison. With the name and its " 2" both taken, " 3" is the next one free.
    const std::string own = "the player's own scene";
    { std::ofstream(Native("Scenes/" + mName + ".png"), std::ios::binary) << own; }
    { std::ofstream(Native("Scenes/" + mName + " 2.png"), std::ios::binary) << own; }
    FileLibrary workshop;
    workshop.Load(u"Scenes\\Workshop", u"*.png");
    gWorkshopSceneLib = &workshop;
    const bool loaded = test::Shared<SceneFileIO>().LoadScene(win::Utf8ToUtf16(mName), {.mLookUp = true});
    gWorkshopSceneLib = nullptr;
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(Save());
    const std::string copy = mName + " 3";
    EXPECT_EQ(NamesOf(scene).mFilePath, u"Scenes\\" + win::Utf8ToUtf16(copy));
    EXPECT_EQ(Bytes("Scenes/" + mName + ".png"), own);
    EXPECT_EQ(Bytes("Scenes/" + mName + " 2.png"), own);
    EXPECT_TRUE(fs::exists(Native("Scenes/" + copy + ".png")));
    EXPECT_EQ(NamesOf(scene).mName, mName) << "the header keeps the scene's name";
    // The scene now has a path of its own in the main folder, so the second save writes there
    // again and does not go on to " 4".
    ASSERT_TRUE(Save());
    EXPECT_EQ(NamesOf(scene).mFilePath, u"Scenes\\" + win::Utf8ToUtf16(copy));
    EXPECT_FALSE(fs::exists(Native("Scenes/" + mName + " 4.png")));
    // The fixture's clean-up knows the scene's plain name only, so the numbered files are removed
    // here.
    for (const std::string& name : {mName + " 2", copy})
        fs::remove(Native("Scenes/" + name + ".png"));
    fs::remove(Native("Scenes/Workshop/" + mName + ".png"));
}

TEST_F(SceneFileTest, SavedFileHasItsLayoutAndTheLibraryReadsItsHeader)
{
    SceneCore& scene = test::SharedCore();
    SceneIdentity& identity = test::Shared<SceneIdentity>();
    NamesOf(scene).mName = mName;
    test::Shared<SceneFileIO>().mIncludeBlueprints = false;
    identity.mTags.Add("cave");
    test::Shared<SceneDrawing>().mMapRect = RectF(-10.0f, -20.0f, 30.0f, 40.0f);
    // A save hands the open edits over to the author: 5 moves into the author's count and the
    // running count goes back to 0, so that the next save does not add them twice.
    identity.mEditCount = 5;
    identity.mEditSeconds = 7.0f;
    EditModeOf(scene).mSceneChanged = true;
    ASSERT_TRUE(Save());
    EXPECT_FALSE(EditModeOf(scene).mSceneChanged);
    EXPECT_EQ(identity.mEditCount, 0);
    EXPECT_EQ(identity.mEditSeconds, 0.0f);
    const int32_t me = identity.mAuthors.Find("saver-pc", identity.mAuthors.count);
    ASSERT_GE(me, 0);
    EXPECT_EQ(identity.mAuthorEditCounts.data[me], 5);

    File file;
    ASSERT_TRUE(file.Load(ScenePath()));
    const std::string bytes(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetSize()));
    const std::string picture = "\x89PNG fake preview";
    ASSERT_EQ(bytes.compare(0, picture.size(), picture), 0);
    // From here the header is read field by field in file order. The first check that fails names
    // the field that moved, and the ones after it then fail as well. Whoever adds a header field
    // has to extend this walk and the one in EmbeddedSectionAt.
    file.Seek(int(picture.size()));
    EXPECT_EQ(file.ReadInt(), int32_t(PackedFileMagic));
    EXPECT_EQ(file.ReadString(), "SLV");
    EXPECT_EQ(file.ReadInt(), 85);
    EXPECT_EQ(file.ReadString(), "Solvane Scene");
    EXPECT_EQ(file.ReadByte(), 16);
    EXPECT_EQ(file.ReadString(), mName);
    file.ReadString();
    file.ReadString();
    EXPECT_EQ(file.ReadString(), "saver-pc");
    StringArray authors;
    authors.Load(file);
    EXPECT_EQ(authors.count, 1);
    // Two lists run beside the authors, each led by its own count: the edit counts, here one entry
    // of 5, and the edit times, here one float.
    EXPECT_EQ(file.ReadInt(), 1);
    EXPECT_EQ(file.ReadInt(), 5);
    EXPECT_EQ(file.ReadInt(), 1);
    file.ReadFloat();
    StringArray tags;
    tags.Load(file);
    EXPECT_EQ(tags.count, 1);
    StringArray empty;
    // An empty string list read in its raw form: a byte of 2, a count of 0 and a last value of -1,
    // nine bytes together. EmbeddedSectionAt takes the same bytes with Load.
    EXPECT_EQ(file.ReadByte(), 2);
    EXPECT_EQ(file.ReadInt(), 0);
    EXPECT_EQ(file.ReadInt(), -1);
    RectF rect;
    rect.Load(file);
    EXPECT_EQ(rect.mP2.mY, 40.0f);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(file.ReadFloat(), 0.0f);
    EXPECT_EQ(file.ReadInt(), 0);
    EXPECT_EQ(file.ReadInt(), 0);
    EXPECT_EQ(file.ReadInt(), 0);  // no textures
    EXPECT_EQ(file.ReadInt(), 0);  // no sounds
    EXPECT_EQ(file.ReadByte(), 0);  // carries no blueprints, and no section follows
    // The body starts here with its version byte, the number WriteOldBody compares for older
    // versions.
    EXPECT_EQ(file.ReadByte(), 26);
    // Trailer: magic, picture size, data size.
    file.Seek(file.GetSize() - 12);
    EXPECT_EQ(file.ReadInt(), int32_t(PackedFileMagic));
    EXPECT_EQ(file.ReadInt(), int32_t(picture.size()));
    // The trailer is three numbers of 4 bytes, and the data is what remains without it and the
    // picture. A file of 1000 bytes with the 17-byte picture would say 1000 - 12 - 17 = 971.
    EXPECT_EQ(file.ReadInt(), file.GetSize() - 12 - int32_t(picture.size()));
    EXPECT_EQ(uint8_t(bytes[bytes.size() - 13]), 0);  // end of data

    // The library reads the header on its own, without loading the scene, so it must agree with
    // what the save wrote.
    LibraryItem item;
    EXPECT_EQ(ReadLibraryItemHeader(ScenePath(), &item, false), FileTypeScene);
    EXPECT_EQ(item.name, mName);
    EXPECT_EQ(item.author, "saver-pc");
    EXPECT_EQ(item.listV7.count, 1);
    EXPECT_EQ(item.bounds.mP1.mX, -10.0f);

    // The plain copy in the backups folder; a second save backs the old file up by its author.
    EXPECT_EQ(Bytes("Scenes\\backups\\" + mName + ".png"), bytes);
    ASSERT_TRUE(Save());
    // Counts names with both a dated middle part and the author at the end. The plain backup copy
    // also begins with the scene's name and a dot, but it lacks the author and is not counted.
    int dated = 0;
    for (const auto& entry : fs::directory_iterator(Native("Scenes/backups")))
    {
        const std::string name = entry.path().filename().string();
        if (name.rfind(mName + ".", 0) == 0 && name.find(".saver-pc.png") != std::string::npos)
            ++dated;
    }
    EXPECT_EQ(dated, 1);
}

TEST_F(SceneFileTest, SavedSceneLoadsBackAndSavesToTheSameBytes)
{
    SceneCore& scene = test::SharedCore();
    SceneIdentity& identity = test::Shared<SceneIdentity>();
    SceneFields& fields = test::Shared<SceneFields>();
    NamesOf(scene).mName = mName;
    identity.mGoal = "reach the top";
    fields.mGravityStrength = 11.0f;
    ASSERT_TRUE(Save());
    const std::string first = Bytes("Scenes\\" + mName + ".png");
    WriteFuzzSeed("scene", 0, first);

    // The clear makes sure the second save writes what the load brought and not what was still in
    // memory.
    test::ClearShared();
    ASSERT_TRUE(test::Shared<SceneFileIO>().LoadScene(win::Utf8ToUtf16(mName)));
    EXPECT_EQ(NamesOf(scene).mName, mName);
    EXPECT_EQ(identity.mGoal, "reach the top");
    EXPECT_EQ(fields.mGravityStrength, 11.0f);
    EXPECT_EQ(NamesOf(scene).mFilePath, u"Scenes\\" + win::Utf8ToUtf16(mName));
    ASSERT_TRUE(Save());
    // Equal bytes cover the fields no test names. This holds because nothing is edited in between,
    // so the author's counts do not grow.
    EXPECT_EQ(Bytes("Scenes\\" + mName + ".png"), first);
}

TEST_F(SceneFileTest, MissingFileIsRestoredFromItsBackupCopy)
{
    SceneCore& scene = test::SharedCore();
    SceneFileIO& files = test::Shared<SceneFileIO>();
    ASSERT_TRUE(Save());
    // The save has left a copy in the backups folder. The load must take that copy and also put
    // the scene file back in its place.
    fs::remove(Native("Scenes/" + mName + ".png"));
    NamesOf(scene).mName = "elsewhere";
    ASSERT_TRUE(files.LoadScene(win::Utf8ToUtf16(mName)));
    EXPECT_EQ(NamesOf(scene).mName, mName);
    EXPECT_TRUE(fs::exists(Native("Scenes/" + mName + ".png")));

    // Nothing at all: false, and the scene is as it was.
    NamesOf(scene).mName = "kept";
    EXPECT_FALSE(files.LoadScene(u"NoSuchScene" + win::Utf8ToUtf16(mName)));
    EXPECT_EQ(NamesOf(scene).mName, "kept");
}

TEST_F(SceneFileTest, FragmentCarriesItsTypeAndNoDayLight)
{
    SceneDayLight& dayLight = test::Shared<SceneDayLight>();
    ASSERT_TRUE(Save(FileTypeSceneFragment));
    File file;
    ASSERT_TRUE(file.Load(u"DATA:Scenes\\Fragments\\" + win::Utf8ToUtf16(mName) + u".png"));
    // Counted from the end: the trailer takes 12 bytes, the end byte lies at size - 13, and the
    // byte that stands for the day light at size - 14.
    EXPECT_EQ(ReadPackedFileType(file), FileTypeSceneFragment);
    // Byte 1 in place of the day-light block, then the end byte and the trailer.
    EXPECT_EQ(file.GetData()[file.GetSize() - 14], 1);
    WriteFuzzSeed("fragment", 1, std::string(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetSize())));
    EXPECT_EQ(file.GetData()[file.GetSize() - 13], 0);
    // The flag sends the load to the fragments folder, where the save with the fragment type has
    // put the file.
    ASSERT_TRUE(test::Shared<SceneFileIO>().LoadScene(win::Utf8ToUtf16(mName), {.mFragment = true}));
    EXPECT_FALSE(dayLight.mDayLight.HasBakedData());
    EXPECT_EQ(dayLight.mDayLight.mDataSize, 0);
}

TEST_F(SceneFileTest, DamagedFilesAreRefusedWithTheirName)
{
    test::SharedCore();
    SceneIdentity& identity = test::Shared<SceneIdentity>();
    SceneFields& fields = test::Shared<SceneFields>();
    identity.mGoal = "a goal";
    ASSERT_TRUE(Save());
    // Without a backup copy to fall back on.
    fs::remove(Native("Scenes/backups/" + mName + ".png"));
    const std::string good = Bytes("Scenes\\" + mName + ".png");
    const std::string picture = "\x89PNG fake preview";
    // Cut in the header (data block start + a few bytes) and in the body.
    struct Case
    {
        const char* what;
        size_t keep;
        bool cleared;
    };
    // Adds up the parts in file order: 17 for the picture, 4 for the mark, 4 + 3 for "SLV", 4 for
    // the version, 4 + 13 for "Solvane Scene", 1 for the header version and 4 plus the name's
    // length. The last 2 bytes end inside the length of the next string. For a name of 32
    // characters the cut falls at byte 88.
    const size_t header = picture.size() + 4 + 7 + 4 + 17 + 1 + 4 + size_t(mName.size()) + 2;
    // Forty bytes off the end take the 12 of the trailer and 28 of the data, so the header reads
    // well and the body breaks off.
    const Case cases[] = {{"header", header, false}, {"body", good.size() - 40, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        File cut;
        cut.SaveBytes(good.data(), int(c.keep));
        // A trailer that still points at the data block.
        cut.SaveUInt(PackedFileMagic);
        cut.SaveInt(int32_t(picture.size()));
        // The size fits the shortened data, so the trailer passes and the damage is met only while
        // the fields are read.
        cut.SaveInt(int32_t(c.keep - picture.size()));
        ASSERT_TRUE(cut.Save(ScenePath()));
        identity.mGoal = "before";
        fields.mGravityStrength = 5.0f;
        EXPECT_FALSE(test::Shared<SceneFileIO>().LoadScene(win::Utf8ToUtf16(mName)));
        EXPECT_NE(SLVLogger::GetLastError().find(mName), std::string::npos) << SLVLogger::GetLastError();
        // Refused at the header the scene is untouched; refused in the body it is cleared.
        EXPECT_EQ(fields.mGravityStrength, c.cleared ? 20.0f : 5.0f);
        if (!c.cleared)
        {
            EXPECT_EQ(identity.mGoal, "before");
        }
    }
}

TEST_F(SceneFileTest, FailedWriteKeepsTheOldFileAndTheChangedFlag)
{
    SceneCore& scene = test::SharedCore();
    SceneIdentity& identity = test::Shared<SceneIdentity>();
    ASSERT_TRUE(Save());
    const std::string old = Bytes("Scenes\\" + mName + ".png");
    identity.mGoal = "new";
    EditModeOf(scene).mSceneChanged = true;
    identity.mEditCount = 3;
    // A code other than zero at the write stage makes the write fail; the other stages go through.
    win::SetWriteFaultHookForTests([](const std::u16string&, win::WriteStage stage) {
        return stage == win::WriteStage::Write ? 28 : 0;
    });
    EXPECT_FALSE(Save());
    // Taken off before the checks, so that nothing after this point runs with the fault still on.
    win::SetWriteFaultHookForTests(nullptr);
    EXPECT_TRUE(EditModeOf(scene).mSceneChanged);
    // The edits stay open after a failed save, so the next one that works can still credit them to
    // the author.
    EXPECT_EQ(identity.mEditCount, 3);
    EXPECT_EQ(Bytes("Scenes\\" + mName + ".png"), old);
    EXPECT_NE(SLVLogger::GetLastError().find(mName), std::string::npos);
}

TEST_F(SceneFileTest, EmbeddedTexturesKeepOrChangeTheirNameByContent)
{
    File section;
    WStringArray names;
    names.Add(u"rock.png");
    names.Add(u"sand.png");
    // Written from one folder, read into another that already holds files.
    const std::string from = "Textures/Scenes/" + mName + "/";
    const std::string to = "Textures/Scenes/" + mName + "/into/";
    fs::create_directories(Native(to));
    for (const auto& [file, content] : {std::pair{"rock.png", "ROCK"}, std::pair{"sand.png", "SAND"}})
    {
        File f;
        f.SaveBytes(content, 4);
        f.Save(u"DATA:" + win::Utf8ToUtf16(from + file));
    }
    // The target folder already holds both names: sand.png with the same content and rock.png with
    // another. The first can be shared as it is. The second must not be overwritten, so the
    // embedded rock.png is written as rock1.png.
    File same;
    same.SaveBytes("SAND", 4);
    same.Save(u"DATA:" + win::Utf8ToUtf16(to + "sand.png"));
    File other;
    other.SaveBytes("ELSE", 4);
    other.Save(u"DATA:" + win::Utf8ToUtf16(to + "rock.png"));
    WriteEmbeddedFiles(section, names, u"Scenes\\" + win::Utf8ToUtf16(mName), WStringArray(),
                       u"Scenes\\" + win::Utf8ToUtf16(mName));
    section.Seek(0);
    WStringArray stored, renamed, storedSounds, renamedSounds;
    const std::u16string into = u"Scenes\\" + win::Utf8ToUtf16(mName) + u"\\into";
    ASSERT_TRUE(ReadEmbeddedFiles(section, stored, renamed, into, storedSounds, renamedSounds, into));
    // Both names are reported at their old index, also the one that did not change, so that
    // texture names can be mapped through the two lists.
    ASSERT_EQ(renamed.count, 2);
    EXPECT_EQ(renamed.strings[0], u"rock1.png");
    EXPECT_EQ(renamed.strings[1], u"sand.png");
    EXPECT_EQ(Bytes(to + "rock1.png"), "ROCK");
    EXPECT_EQ(Bytes(to + "rock.png"), "ELSE");
}

// A file the scene names but the drive lacks (a light's missing texture) is
// left out: an empty entry would make the whole scene unreadable.
TEST_F(SceneFileTest, EmbeddedFilesLeaveOutWhatCannotBeRead)
{
    const std::string from = "Textures/Scenes/" + mName + "/";
    fs::create_directories(Native(from));
    File rock;
    rock.SaveBytes("ROCK", 4);
    rock.Save(u"DATA:" + win::Utf8ToUtf16(from + "rock.png"));
    WStringArray names;
    names.Add(u"missing.png");
    names.Add(u"rock.png");
    File section;
    WriteEmbeddedFiles(section, names, u"Scenes\\" + win::Utf8ToUtf16(mName), WStringArray(),
                       u"Scenes\\" + win::Utf8ToUtf16(mName));
    section.Seek(0);
    WStringArray stored, renamed, storedSounds, renamedSounds;
    const std::u16string into = u"Scenes\\" + win::Utf8ToUtf16(mName) + u"\\into";
    ASSERT_TRUE(ReadEmbeddedFiles(section, stored, renamed, into, storedSounds, renamedSounds, into));
    // The count in the section must be that of the files really written. The missing one leaves no
    // entry behind, and rock.png moves up to index 0.
    ASSERT_EQ(stored.count, 1);
    EXPECT_EQ(stored.strings[0], u"rock.png");
    EXPECT_EQ(Bytes(from + "into/rock.png"), "ROCK");
}

TEST_F(SceneFileTest, EmbeddedNamesNeverLeaveTheSceneFolderAndCountsAreBounded)
{
    // Built by hand, since the writer makes no such names. A section lists its names and sizes
    // first and then the contents: two names of size 1, the bytes "AB", and a count of 0 for the
    // sounds.
    File section;
    section.SaveInt(2);
    section.SaveString("..\\..\\evil.png");
    section.SaveInt(1);
    section.SaveString("..");
    section.SaveInt(1);
    section.SaveBytes("AB", 2);
    section.SaveInt(0);
    section.Seek(0);
    WStringArray stored, renamed, storedSounds, renamedSounds;
    const std::u16string folder = u"Scenes\\" + win::Utf8ToUtf16(mName);
    ASSERT_TRUE(ReadEmbeddedFiles(section, stored, renamed, folder, storedSounds, renamedSounds, folder));
    // The first name loses its path and lands in the scene's own folder. The entry named ".." does
    // not make the read fail.
    EXPECT_TRUE(fs::exists(Native("Textures/Scenes/" + mName + "/evil.png")));
    EXPECT_FALSE(fs::exists(Native("evil.png")));

    File huge;
    // A count with nothing behind it must be refused by comparing it with the bytes that are left,
    // before the lists grow to that size.
    huge.SaveInt(0x7fffffff);
    huge.Seek(0);
    EXPECT_FALSE(ReadEmbeddedFiles(huge, stored, renamed, folder, storedSounds, renamedSounds, folder));

    // Thousands of empty entries of one name would each be renamed past all
    // the ones before: refused before any file is written.
    File same;
    const int32_t entries = 5000;
    same.SaveInt(entries);
    for (int32_t i = 0; i < entries; ++i)
    {
        same.SaveString("same.png");
        // A size of 0 costs no content, so the file stays small however many entries it names.
        same.SaveInt(0);
    }
    same.SaveInt(0);
    same.Seek(0);
    EXPECT_FALSE(ReadEmbeddedFiles(same, stored, renamed, folder, storedSounds, renamedSounds, folder));
    EXPECT_FALSE(fs::exists(Native("Textures/Scenes/" + mName + "/same.png")));
}

TEST_F(SceneFileTest, ReindexQueueDropsEveryEntryOfAGonePS)
{
    SceneCore& scene = test::SharedCore();
    SceneDrawing& drawing = test::Shared<SceneDrawing>();
    PS* ps = ListsOf(scene).mPSs.AddPS();
    ASSERT_NE(ps, nullptr);
    ps->mScene = NamesOf(scene).mScene;
    drawing.QueuePSReindex(ps);
    drawing.QueuePSReindex(ps);
    // The queue may hold the same PS more than once. Taking it out has to remove both entries, or
    // a pointer to a deleted PS would remain.
    EXPECT_EQ(ListsOf(scene).mPSsToReindex.count, 2);
    drawing.UnqueuePSReindex(ps);
    EXPECT_EQ(ListsOf(scene).mPSsToReindex.count, 0);

    // Not filed in a layer: only the queued flag goes.
    ps->mLayerIndex = 0xFFFF;
    ps->mReindexQueued = true;
    drawing.QueuePSReindex(ps);
    // The layer index fits no layer, so there is nothing to sort in again. The flag must go all
    // the same, or the PS would count as queued from then on.
    drawing.ReindexQueuedPSs();
    EXPECT_FALSE(ps->mReindexQueued);
    EXPECT_EQ(ListsOf(scene).mPSsToReindex.count, 0);
    // Takes the PS out of the shared scene, so the next test does not find it.
    test::ClearShared();
}

// Where a saved scene file's embedded-files section starts: past the picture,
// the packed header and the scene header.
size_t EmbeddedSectionAt(const std::string& bytes)
{
    File file;
    file.SaveBytes(bytes.data(), int(bytes.size()));
    // The walk follows the saved layout from the 17-byte picture on and checks nothing. A changed
    // header would make it return a wrong place, which the caller notices by looking at the bytes
    // found there.
    file.Seek(int(std::strlen("\x89PNG fake preview")));
    file.ReadInt();
    file.ReadString();
    file.ReadInt();
    file.ReadString();
    file.ReadByte();
    for (int i = 0; i < 4; ++i)
        file.ReadString();
    StringArray list;
    list.Load(file);
    // The second list holds floats, but they are 4 bytes wide like the integers, so one loop can
    // step over both.
    for (int k = 0; k < 2; ++k)
    {
        const int32_t count = file.ReadInt();
        for (int32_t i = 0; i < count; ++i)
            file.ReadInt();
    }
    // Two string lists follow one another: the tags and one that is empty in these tests.
    list.Load(file);
    list.Load(file);
    RectF().Load(file);
    for (int i = 0; i < 6; ++i)
        file.ReadFloat();
    file.ReadInt();
    const int32_t attachments = file.ReadInt();
    // The attachments are stepped over unread at 16 bytes each.
    file.Seek(file.GetPosition() + 16 * attachments);
    return size_t(file.GetPosition());
}

// A start scene that is cut, random or empty is said to be damaged, put
// aside, and its backup copy loaded in its place; without a backup the load
// fails with the same message.
TEST_F(SceneFileTest, ADamagedSceneIsSaidAndItsBackupLoaded)
{
    test::SharedCore();
    SceneIdentity& identity = test::Shared<SceneIdentity>();
    SceneFileIO& files = test::Shared<SceneFileIO>();
    identity.mGoal = "from the backup";
    ASSERT_TRUE(Save());
    const std::string good = Bytes("Scenes\\" + mName + ".png");
    const std::string backup = Bytes("Scenes\\backups\\" + mName + ".png");
    ASSERT_EQ(backup, good);
    std::string random(3000, '\0');
    // A fixed start value gives the same 3000 bytes in each run. It must not be 0, because these
    // shifts would then yield zeros for ever.
    uint32_t x = 88172645u;
    for (char& c : random)
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    // The cases fail at different depths. The first three have no trailer that could lead to the
    // data. In the last, 28 bytes are missing in front of a trailer that still stands at the end,
    // so its stated size is 28 too large.
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"random", random},
        {"cut", good.substr(0, good.size() / 2)},
        {"body damaged", good.substr(0, good.size() - 40) + good.substr(good.size() - 12)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        {
            std::ofstream(Native("Scenes/" + mName + ".png"), std::ios::binary) << c.bytes;
        }
        // The damaged file of the round before goes, so that the one compared below is from this
        // round.
        fs::remove(Native("Scenes/" + mName + ".png.damaged"));
        mLogger->errors.Clear();
        identity.mGoal = "before";
        EXPECT_TRUE(files.LoadScene(win::Utf8ToUtf16(mName)));
        EXPECT_EQ(identity.mGoal, "from the backup");
        bool said = false;
        for (int32_t i = 0; i < mLogger->errors.count; ++i)
            said = said || (mLogger->errors.entries[i].find("is damaged or is not a scene") != std::string::npos &&
                            mLogger->errors.entries[i].find(mName) != std::string::npos);
        EXPECT_TRUE(said) << SLVLogger::GetLastError();
        // The scene file has been replaced by the backup, not merely bypassed, and the damaged
        // bytes are kept beside it unchanged. A user can still look at them.
        EXPECT_EQ(Bytes("Scenes\\" + mName + ".png"), good);
        std::ifstream aside(Native("Scenes/" + mName + ".png.damaged"), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), c.bytes);
    }
    // A damaged backup is not tried twice, and nothing at all fails as before.
    fs::remove(Native("Scenes/" + mName + ".png.damaged"));
    // With the scene and its only backup both damaged the load has to end with an error and not go
    // round again.
    std::ofstream(Native("Scenes/" + mName + ".png"), std::ios::binary) << random;
    std::ofstream(Native("Scenes/backups/" + mName + ".png"), std::ios::binary) << good.substr(0, good.size() / 2);
    EXPECT_FALSE(files.LoadScene(win::Utf8ToUtf16(mName)));
    EXPECT_NE(SLVLogger::GetLastError().find(mName), std::string::npos) << SLVLogger::GetLastError();
    fs::remove(Native("Scenes/" + mName + ".png.damaged"));
}

// The backup the last save left can be empty (a save killed while it was
// copied) or damaged further in: the newest dated backup that loads takes
// the damaged file's place, and one line says which. Backups of other names
// and names that carry no date are never taken.
TEST_F(SceneFileTest, ADamagedSceneIsRestoredFromTheNewestBackupThatLoads)
{
    test::SharedCore();
    SceneIdentity& identity = test::Shared<SceneIdentity>();
    SceneFileIO& files = test::Shared<SceneFileIO>();
    identity.mGoal = "older";
    ASSERT_TRUE(Save());
    const std::string older = Bytes("Scenes\\" + mName + ".png");
    identity.mGoal = "newer";
    ASSERT_TRUE(Save());
    const std::string newer = Bytes("Scenes\\" + mName + ".png");
    // Leaves out 28 bytes near the end of the body and keeps the trailer, so the copy looks whole
    // until the body is read.
    const std::string deeper = newer.substr(0, newer.size() - 40) + newer.substr(newer.size() - 12);
    // The two forms a dated backup can have, without and with an author. The date is written so
    // that the newer name is also the later one in sorted order.
    const std::string oldDate = mName + ".2026-01-01--00-00-00.png";
    const std::string newDate = mName + ".2026-06-01--00-00-00.author-pc.png";
    // The undated copy is tried first and the dated ones after it from new to old, until one
    // loads. In the first row the undated copy is empty and the June backup wins. In the second
    // June is damaged as well and January wins. In the third the undated copy loads, so its older
    // content beats the newer dated ones.
    const struct
    {
        const char* what;
        std::string undated, newest, oldest;
        const char* goal;  // null: nothing loads
        std::string takenName;
    } cases[] = {
        {"an empty undated backup", "", newer, older, "newer", newDate},
        {"damaged further in", deeper, deeper, older, "older", oldDate},
        {"the undated backup first", older, newer, newer, "older", mName + ".png"},
        {"none loads", "", older.substr(0, 100), deeper, nullptr, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Only this test's backups go: other test programs save scenes (and
        // their backups) into the same folder at the same time.
        std::error_code ec;
        fs::create_directories(Native("Scenes/backups"), ec);
        for (const auto& entry : fs::directory_iterator(Native("Scenes/backups"), ec))
            if (entry.path().filename().string().rfind(mName, 0) == 0)
                fs::remove_all(entry.path(), ec);
        auto write = [&](const std::string& name, const std::string& bytes) {
            std::ofstream(Native(name), std::ios::binary) << bytes;
        };
        write("Scenes/" + mName + ".png", "damaged beyond reading, and long enough to be looked at");
        write("Scenes/backups/" + mName + ".png", c.undated);
        write("Scenes/backups/" + newDate, c.newest);
        write("Scenes/backups/" + oldDate, c.oldest);
        // Never taken: another scene's backup, and a name without a date.
        write("Scenes/backups/" + mName + "2.2027-01-01--00-00-00.png", newer);
        // Both names begin like the scene's, and both hold a file that would load. A search by the
        // beginning of the name alone would find them, and the last row would then load.
        write("Scenes/backups/" + mName + ".copy.png", newer);
        mLogger->infos.Clear();
        mLogger->errors.Clear();
        identity.mGoal = "before";
        EXPECT_EQ(files.LoadScene(win::Utf8ToUtf16(mName)), c.goal != nullptr);
        if (!c.goal)
        {
            EXPECT_NE(SLVLogger::GetLastError().find("could not be restored"), std::string::npos)
                << SLVLogger::GetLastError();
            // The damaged file has been moved aside and nothing took its place, so the name is
            // free.
            EXPECT_FALSE(fs::exists(Native("Scenes/" + mName + ".png")));
            continue;
        }
        EXPECT_EQ(identity.mGoal, c.goal);
        EXPECT_EQ(Bytes("Scenes\\" + mName + ".png"), c.goal == std::string("older") ? older : newer);
        // Adds 1 for each log line that names the expected backup. Exactly one is wanted, so
        // neither silence nor a line for each failed try passes.
        int said = 0;
        for (int32_t i = 0; i < mLogger->infos.count; ++i)
            said += mLogger->infos.entries[i].find("restored from its backup copy DATA:Scenes\\backups\\" +
                                                    c.takenName) != std::string::npos;
        EXPECT_EQ(said, 1);
        // The backups stay as they were.
        EXPECT_EQ(Bytes("Scenes\\backups\\" + newDate), c.newest);
    }
    fs::remove(Native("Scenes/" + mName + ".png.damaged"));
}

// The scene's backup copy cannot be written (here: a folder holds its name,
// as a full disk would refuse it): the save stands and says so.
TEST_F(SceneFileTest, AFailedBackupCopyIsSaid)
{
    fs::create_directories(Native("Scenes/backups/" + mName + ".png"));
    mLogger->errors.Clear();
    // The scene file itself has been written by then, so the save counts as done and the failed
    // copy is reported as an error beside it.
    EXPECT_TRUE(Save());
    EXPECT_NE(SLVLogger::GetLastError().find("backup copy could not be written"), std::string::npos)
        << SLVLogger::GetLastError();
    EXPECT_NE(SLVLogger::GetLastError().find(mName), std::string::npos);
    fs::remove_all(Native("Scenes/backups/" + mName + ".png"));
}

// Embedded files past the limits: refused with the reason and the file's
// name before a single file is written, in either section.
TEST_F(SceneFileTest, EmbeddedFilesAboveTheLimitsAreRefusedBeforeAnythingIsWritten)
{
    // The limits are lowered on this config, which is handed to none of the calls below. It has to
    // live to the end of the test, because the scene load there meets the same limit.
    SLVConfig config;
    config.mSceneEmbeddedFilesMax = 100;
    config.mSceneEmbeddedMBMax = 1;
    const std::u16string folder = u"Scenes\\" + win::Utf8ToUtf16(mName);
    // Sections: textures, then sounds, each a list of (name, size).
    using Section = std::vector<std::pair<std::string, int32_t>>;
    // Writes a section as the reader expects it: the count, then the names with their sizes, then
    // the contents in the same order. Since the sizes come first, a section can be judged before
    // its contents are touched.
    auto section = [](File& file, const Section& textures, const Section& sounds) {
        for (const Section* list : {&textures, &sounds})
        {
            file.SaveInt(int32_t(list->size()));
            for (const auto& [name, size] : *list)
            {
                file.SaveString(name);
                file.SaveInt(size);
            }
            for (const auto& entry : *list)
                file.SaveBytes(std::string(size_t(entry.second), 'b').data(), entry.second);
        }
        file.Seek(0);
    };
    auto distinct = [](int count, int32_t size) {
        Section list;
        for (int i = 0; i < count; ++i)
            list.push_back({"f" + std::to_string(i) + ".png", size});
        return list;
    };
    // The file limit is for one section: 101 is one above it, and 3 textures do not help or harm
    // the sounds. The size limit is for both together: 600,000 bytes pass alone, but twice that is
    // 1,200,000 and more than 1 MB.
    const struct
    {
        const char* what;
        Section textures;
        Section sounds;
        const char* reason;
    } cases[] = {
        {"too many textures", distinct(101, 1), {}, "101 files in one section"},
        {"too many sounds", distinct(3, 1), distinct(101, 1), "101 files in one section"},
        {"too large together", distinct(1, 600000), distinct(1, 600000), "more than the limit of 1 MB"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        File file;
        section(file, c.textures, c.sounds);
        EmbeddedFileList list;
        std::string refusal;
        EXPECT_FALSE(ReadEmbeddedFileList(file, list, &refusal));
        EXPECT_NE(refusal.find(c.reason), std::string::npos) << refusal;
    }
    // Through a whole scene load: the message names the file, and no folder was made.
    ASSERT_TRUE(Save());
    // An empty start, so that a folder found at the end must come from the refused load.
    fs::remove_all(Native("Textures/Scenes/" + mName));
    const std::string good = Bytes("Scenes\\" + mName + ".png");
    File many;
    section(many, distinct(3, 1), distinct(101, 1));
    const std::string manyBytes(reinterpret_cast<const char*>(many.GetData()), size_t(many.GetSize()));
    // The saved file's empty sections (two zero counts) take the hostile ones' place.
    const size_t at = EmbeddedSectionAt(good);
    // Proves that the place was found: two counts of 4 bytes, both 0, and the byte that says no
    // blueprints are carried. The first 8 are replaced and the ninth stays.
    ASSERT_EQ(good.substr(at, 9), std::string(9, '\0'));
    std::string hostile = good.substr(0, at) + manyBytes + good.substr(at + 8);
    // The trailer's data size grows with the file.
    File trailer;
    trailer.SaveBytes(hostile.data(), int(hostile.size()));
    trailer.Seek(int(hostile.size()) - 4);
    // The new section takes the place of 8 bytes, so the size grows by its length minus 8. Three
    // textures need 4 + 3 x 14 + 3 = 49 bytes and 101 sounds 1611, together 1660, so the trailer's
    // number rises by 1652.
    const int32_t dataSize = trailer.ReadInt() + int32_t(manyBytes.size()) - 8;
    std::memcpy(hostile.data() + hostile.size() - 4, &dataSize, 4);
    {
        std::ofstream(Native("Scenes/" + mName + ".png"), std::ios::binary) << hostile;
    }
    // A backup would be loaded in place of the refused file and the load would succeed.
    fs::remove(Native("Scenes/backups/" + mName + ".png"));
    mLogger->errors.Clear();
    EXPECT_FALSE(test::Shared<SceneFileIO>().LoadScene(win::Utf8ToUtf16(mName)));
    EXPECT_NE(SLVLogger::GetLastError().find("Scene file refused, it embeds 101 files"), std::string::npos)
        << SLVLogger::GetLastError();
    EXPECT_NE(SLVLogger::GetLastError().find(mName), std::string::npos);
    EXPECT_FALSE(fs::exists(Native("Textures/Scenes/" + mName)));
    EXPECT_FALSE(fs::exists(Native("Audio/Scenes/" + mName)));
    WriteFuzzSeed("many-sounds", 0, hostile);
}

// A file named Other whose header names this scene: it keeps to its own
// folders and save path, shows the header's name, never overwrites this
// scene's carried blueprints, and writes "x.png" as "x.png".
TEST_F(SceneFileTest, AFileNamingAnotherSceneKeepsToItsOwnName)
{
    // Cut to 28 characters before the ending is added, so the name stays within 32 and still
    // carries the process number in front.
    const std::string other = mName.substr(0, 28) + "Othr";
    const std::string blueprint = "Bp" + std::to_string(getpid());
    auto write = [&](const std::string& relative, const std::string& bytes) {
        fs::create_directories(fs::path(Native(relative)).parent_path());
        std::ofstream(Native(relative), std::ios::binary) << bytes;
    };
    auto read = [&](const std::string& relative) {
        std::ifstream in(Native(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    write("Blueprints/" + blueprint + ".png", "CARRIED");
    // A blueprint whose name already looks like a file name, with the extension twice. It must
    // come out in the scene's folder with one of them less.
    write("Blueprints/" + blueprint + "x.png.png", "DOTTED");

    // The hostile file: saved under this scene's name with two carried blueprints, then renamed.
    SceneCore& scene = test::SharedCore();
    SceneFileIO& files = test::Shared<SceneFileIO>();
    SceneIdentity& identity = test::Shared<SceneIdentity>();
    files.mIncludeBlueprints = true;
    RuntimeOf(scene).mActivity->AddNewBlueprint()->mName = blueprint;
    RuntimeOf(scene).mActivity->AddNewBlueprint()->mName = blueprint + "x.png.png";
    ASSERT_TRUE(Save());
    // Both blueprints have to be in the saved file, or the checks after the load would prove
    // nothing.
    ASSERT_EQ(files.mEmbeddedBlueprints.mItems.count, 2);
    // After the rename the file is called one way and its header says another. This is the only
    // difference the rest of the test depends on.
    fs::rename(Native("Scenes/" + mName + ".png"), Native("Scenes/" + other + ".png"));
    fs::remove_all(Native("Blueprints/Scenes/" + mName));
    fs::remove(Native("Scenes/backups/" + mName + ".png"));
    // Stands in the folder the header's name leads to. It would be overwritten if the load chose
    // its folder by that name.
    write("Blueprints/Scenes/" + mName + "/" + blueprint + ".png", "VICTIM");

    ASSERT_TRUE(files.LoadScene(win::Utf8ToUtf16(other)));
    EXPECT_EQ(NamesOf(scene).mName, mName);
    // Two names are kept apart: the one shown comes from the header, while folders and save path
    // come from the file.
    EXPECT_EQ(identity.GetSceneFileName(), other);
    EXPECT_EQ(NamesOf(scene).mFilePath, u"Scenes\\" + win::Utf8ToUtf16(other));
    EXPECT_EQ(read("Blueprints/Scenes/" + mName + "/" + blueprint + ".png"), "VICTIM");
    EXPECT_EQ(read("Blueprints/Scenes/" + other + "/" + blueprint + ".png"), "CARRIED");
    EXPECT_EQ(read("Blueprints/Scenes/" + other + "/" + blueprint + "x.png"), "DOTTED");
    EXPECT_FALSE(fs::exists(Native("Blueprints/Scenes/" + other + "/" + blueprint + "x.png.png")));

    // The next save goes to its own file.
    ASSERT_TRUE(Save());
    EXPECT_TRUE(fs::exists(Native("Scenes/" + other + ".png")));
    EXPECT_FALSE(fs::exists(Native("Scenes/" + mName + ".png")));

    // A different file already of the blueprint's name stays; the carried one takes the next name.
    write("Blueprints/Scenes/" + other + "/" + blueprint + ".png", "LOCAL EDIT");
    ASSERT_TRUE(files.LoadScene(win::Utf8ToUtf16(other)));
    EXPECT_EQ(read("Blueprints/Scenes/" + other + "/" + blueprint + ".png"), "LOCAL EDIT");
    // The name the carried blueprint gets is left open. What counts is that exactly one file has
    // its content while the local one is unchanged.
    int carried = 0;
    for (const auto& entry : fs::directory_iterator(Native("Blueprints/Scenes/" + other)))
        carried += read("Blueprints/Scenes/" + other + "/" + entry.path().filename().string()) == "CARRIED";
    EXPECT_EQ(carried, 1);

    // A rename is a new file: the save follows the new name.
    identity.SetName("Renamed");
    EXPECT_EQ(identity.GetSceneFileName(), "Renamed");

    // These files are not named after the scene, so the fixture's clean-up would leave them.
    // Errors are ignored, since some of the folders may not exist.
    std::error_code ec;
    for (const std::string& name : {other})
    {
        fs::remove(Native("Scenes/" + name + ".png"), ec);
        fs::remove(Native("Scenes/backups/" + name + ".png"), ec);
        fs::remove_all(Native("Blueprints/Scenes/" + name), ec);
        fs::remove_all(Native("Textures/Scenes/" + name), ec);
    }
    fs::remove(Native("Blueprints/" + blueprint + ".png"), ec);
    fs::remove(Native("Blueprints/" + blueprint + "x.png.png"), ec);
    // The activity and the flag belong to the shared scene and would put these blueprints into the
    // files of later tests.
    RuntimeOf(scene).mActivity->DeleteAllBlueprints();
    files.mIncludeBlueprints = false;
}

}  // namespace
}  // namespace SLV
