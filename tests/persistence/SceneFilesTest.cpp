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
#include "common/SharedScene.h"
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
#include "persistence/SceneFileIO.h"
#include "persistence/SceneRecords.h"
#include "persistence/SceneUndo.h"
#include "persistence/UndoFixture.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinFile.h"
#include "world/SceneDayLight.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditorState.h"
#include "world/SceneFields.h"
#include "world/SceneIdentity.h"
#include "world/SceneTerrain.h"
#include "world/scene/Scene.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

// A scene named after the test and the process, so that test processes
// running side by side never share a scene file; its files go at the end.
class SceneFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mLogger = std::make_unique<SLVLogger>();
        mName = "T" + std::to_string(getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        mName = mName.substr(0, 32);
        mData = win::NativePath(ResolvePath(u"DATA:"));
        Remove();
        Scene& scene = test::SharedScene();
        scene.Clear();
        scene.mName = mName;
        scene.Identity().mAuthorId = "saver-pc";
    }
    void TearDown() override
    {
        win::SetWriteFaultHookForTests(nullptr);
        Remove();
    }
    void Remove() const
    {
        std::error_code ec;
        for (const char* folder : {"Scenes/", "Scenes/Fragments/", "Scenes/Workshop/"})
            fs::remove(mData + "/" + folder + mName + ".png", ec);
        for (const auto& entry : fs::directory_iterator(mData + "/Scenes/backups", ec))
            if (entry.path().filename().string().rfind(mName, 0) == 0)
                fs::remove(entry.path(), ec);
        for (const char* folder : {"Textures/Scenes/", "Audio/Scenes/", "Blueprints/Scenes/", "Textures/Scenes/Fragments/"})
            fs::remove_all(mData + "/" + folder + mName, ec);
    }
    std::string Native(const std::string& relative) const { return mData + "/" + relative; }
    std::u16string ScenePath() const { return u"DATA:Scenes\\" + win::Utf8ToUtf16(mName) + u".png"; }
    bool Save(Scene& scene, int32_t kind = FileTypeScene)
    {
        File preview;
        const char png[] = "\x89PNG fake preview";
        preview.SaveBytes(png, int(sizeof(png) - 1));
        return scene.FileIO().SaveScene(preview, false, kind);
    }
    std::string Bytes(const std::string& relative) const
    {
        File file;
        file.Load(u"DATA:" + win::Utf8ToUtf16(relative));
        return std::string(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetSize()));
    }

    std::unique_ptr<SLVLogger> mLogger;
    std::string mName;
    std::string mData;
};

// A body of an old version with the fields that version stored.
void WriteOldBody(File& file, int8_t v, float day, uint8_t activityByte)
{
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
    for (bool xml : {false, true})
    {
        SCOPED_TRACE(xml ? "xml" : "binary");
        Scene& scene = test::SharedScene();
        scene.mName = "  Round Trip  ";
        scene.Identity().mTags.SetSize(0, 0);
        scene.Identity().mTags.Add("moon");
        scene.Identity().mDescription = "about";
        scene.Identity().mGoal = "win";
        scene.Fields().mGravity = VectorF(1.0f, -3.0f);
        scene.Fields().mRadialGravity = true;
        scene.Fields().mGravityCenter = VectorF(100.0f, 200.0f);
        scene.Fields().mGravityStrength = 9.0f;
        scene.FileIO().mPivot = VectorF(5.0f, 6.0f);
        scene.FileIO().mPivotAngle = 0.75f;
        scene.Services().mZoomFadeInnerLimit = 3.0f;
        scene.Services().mZoomFadeOuterLimit = 12.0f;
        scene.Undo().mUndoLabel = "moved";
        scene.FileIO().mColor = ColorRGBA(1, 2, 3, 4);
        scene.Drawing().mAmbientLightColor.mBlue = 0.5f;
        scene.DayLight().mDayLight.SetSurfaceAmbientColorNight(ColorRGBA(7, 8, 9, 255));
        scene.DayLight().mDayLight.SetSurfaceAmbientColorDay(ColorRGBA(70, 80, 90, 255));
        scene.DayLight().mDayLight.mSpeed = 0.02f;
        scene.DayLight().mDayLight.mOrientationOnStart = 1.5f;
        scene.Fields().mAmbientTemperatureChangeSpeed = -0.5f;
        scene.Fields().mLightHeatingSpeed = 0.25f;
        scene.Fields().mAmbientTemperatureMax = 3.0f;
        scene.Fields().mAmbientTemperatureMin = -4.0f;
        scene.EditorState().mSelection.mTOCount = 3;
        scene.EditorState().mSelection.mToolBarShown = true;
        scene.Terrain().mGroups.DeleteAll();
        SceneGroup* group = scene.Terrain().mGroups.AddNew();
        group->mName = "walls";
        group->mLights.Add(4);
        group->mIncludeWhenSceneIsImported = 0;

        File file;
        if (xml)
            file.ClearXml();
        scene.FileIO().WriteScene(file);
        file.Seek(0);
        Scene& read = test::SharedScene();
        read.Clear();
        if (xml)
            file.SaveFullPath(win::Utf8ToUtf16(Native("scene_body.xml")));
        File back;
        if (xml)
        {
            back.ClearXml();
            ASSERT_TRUE(back.LoadFullPath(win::Utf8ToUtf16(Native("scene_body.xml"))));
            fs::remove(Native("scene_body.xml"));
        }
        File& source = xml ? back : file;
        read.FileIO().ReadScene(source, nullptr, nullptr, nullptr, nullptr, u"", u"");
        EXPECT_EQ(read.mName, "Round Trip");
        EXPECT_EQ(read.Identity().mTags.count, 1);
        EXPECT_EQ(read.Identity().mDescription, "about");
        EXPECT_EQ(read.Identity().mGoal, "win");
        EXPECT_EQ(read.Fields().mGravity, VectorF(1.0f, -3.0f));
        EXPECT_TRUE(read.Fields().mRadialGravity);
        EXPECT_EQ(read.Fields().mGravityCenter, VectorF(100.0f, 200.0f));
        EXPECT_EQ(read.Fields().mGravityStrength, 9.0f);
        EXPECT_EQ(read.FileIO().mPivot, VectorF(5.0f, 6.0f));
        EXPECT_EQ(read.FileIO().mPivotAngle, 0.75f);
        EXPECT_EQ(read.Services().mZoomFadeInnerLimit, 3.0f);
        EXPECT_EQ(read.Services().mZoomFadeOuterLimit, 12.0f);
        EXPECT_EQ(read.Undo().mUndoLabel, "moved");
        EXPECT_EQ(read.FileIO().mColor.GetUInt32(), ColorRGBA(1, 2, 3, 4).GetUInt32());
        EXPECT_EQ(read.Drawing().mAmbientLightColor.mBlue, 0.5f);
        EXPECT_EQ(read.DayLight().mDayLight.GetSurfaceAmbientColorNight().mGreen, 8);
        EXPECT_EQ(read.DayLight().mDayLight.GetSurfaceAmbientColorDay().mBlue, 90);
        EXPECT_EQ(read.DayLight().mDayLight.mSpeed, 0.02f);
        EXPECT_EQ(read.DayLight().mDayLight.mOrientationOnStart, 1.5f);
        EXPECT_EQ(read.Fields().mAmbientTemperatureChangeSpeed, -0.5f);
        EXPECT_EQ(read.Fields().mLightHeatingSpeed, 0.25f);
        EXPECT_EQ(read.Fields().mAmbientTemperatureMax, 3.0f);
        EXPECT_EQ(read.Fields().mAmbientTemperatureMin, -4.0f);
        EXPECT_TRUE(read.Fields().mLightHeatingOrCoolingON);
        EXPECT_EQ(read.EditorState().mSelection.mTOCount, 3);
        EXPECT_TRUE(read.EditorState().mSelection.mToolBarShown);
        ASSERT_EQ(read.Terrain().mGroups.count, 1);
        EXPECT_EQ(read.Terrain().mGroups.data[0]->mName, "walls");
        ASSERT_EQ(read.Terrain().mGroups.data[0]->mLights.count, 1);
        EXPECT_EQ(read.Terrain().mGroups.data[0]->mLights.data[0], 4);
        EXPECT_EQ(read.Terrain().mGroups.data[0]->mIncludeWhenSceneIsImported, 0);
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
        Scene& scene = test::SharedScene();
        scene.FileIO().mPivot = VectorF(9.0f, 9.0f);
        scene.FileIO().mPivotAngle = 2.0f;
        scene.Identity().mDescription = "stays?";
        scene.Fields().mLightHeatingSpeed = 9.0f;
        scene.Fields().mAmbientTemperatureChangeSpeed = 9.0f;
        scene.Terrain().mGroups.DeleteAll();
        scene.Terrain().mGroups.AddNew();
        File file;
        WriteOldBody(file, c.version, c.day, 1);
        file.Seek(0);
        scene.FileIO().ReadScene(file, nullptr, nullptr, nullptr, nullptr, u"", u"");
        EXPECT_FLOAT_EQ(scene.DayLight().mDayLight.mSpeed, c.expectedSpeed);
        EXPECT_EQ(scene.FileIO().mPivot == VectorF(0.0f, 0.0f), c.pivotReset);
        EXPECT_EQ(scene.FileIO().mPivotAngle == 0.0f, c.pivotReset);
        EXPECT_EQ(scene.Identity().mDescription, "");
        EXPECT_EQ(scene.Terrain().mGroups.count == 0, c.groupsEmpty);
        if (c.groupsEmpty)
        {
            EXPECT_EQ(scene.Terrain().mGroups.selected, -1);
        }
        EXPECT_EQ(scene.Fields().mLightHeatingSpeed, c.heatingSpeed);
        EXPECT_EQ(scene.Fields().mAmbientTemperatureChangeSpeed, c.changeSpeed);
        EXPECT_FALSE(file.ReadPastEnd());
    }
}

TEST(SceneRemap, TextureNamesFollowTheExtractedFiles)
{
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
    const fs::path folder = fs::path(test::BinaryDir()) / "fuzz-corpus" / "fuzz_scenefile";
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary);
    out.put(char(stage));
    out << bytes;
}

// A scene file of header version 5 around a version 13 body.
std::string OldSceneFile(const std::string& name)
{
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
    Scene& scene = test::SharedScene();
    scene.FileIO().mIncludeBlueprints = false;
    scene.mSceneChanged = false;
    ASSERT_TRUE(scene.FileIO().LoadScene(win::Utf8ToUtf16(mName), false, false, false, false));
    EXPECT_EQ(scene.mName, mName);
    EXPECT_EQ(scene.Identity().mAuthor, "old-author");
    EXPECT_TRUE(scene.FileIO().mIncludeBlueprints);
    EXPECT_TRUE(scene.mSceneChanged);
    EXPECT_FLOAT_EQ(scene.DayLight().mDayLight.mSpeed, 6.2831855f / 120.0f);
    // The loading author joins the authors.
    EXPECT_GE(scene.Identity().mAuthors.Find("old-author", scene.Identity().mAuthors.count), 0);
}

TEST_F(SceneFileTest, SceneFromTheWorkshopIsSavedToTheMainFolder)
{
    Scene& scene = test::SharedScene();
    ASSERT_TRUE(Save(scene));
    fs::create_directories(Native("Scenes/Workshop"));
    fs::rename(Native("Scenes/" + mName + ".png"), Native("Scenes/Workshop/" + mName + ".png"));
    fs::remove(Native("Scenes/backups/" + mName + ".png"));
    FileLibrary workshop;
    workshop.Load(u"Scenes\\Workshop", u"*.png");
    gWorkshopSceneLib = &workshop;
    const bool loaded = scene.FileIO().LoadScene(win::Utf8ToUtf16(mName), true, false, false, false);
    gWorkshopSceneLib = nullptr;
    ASSERT_TRUE(loaded);
    EXPECT_EQ(scene.mFilePath, u"Scenes\\Workshop\\" + win::Utf8ToUtf16(mName));
    ASSERT_TRUE(Save(scene));
    EXPECT_EQ(scene.mFilePath, u"Scenes\\" + win::Utf8ToUtf16(mName));
    EXPECT_TRUE(fs::exists(Native("Scenes/" + mName + ".png")));
}

TEST_F(SceneFileTest, SavedFileHasItsLayoutAndTheLibraryReadsItsHeader)
{
    Scene& scene = test::SharedScene();
    scene.mName = mName;
    scene.FileIO().mIncludeBlueprints = false;
    scene.Identity().mTags.Add("cave");
    scene.Drawing().mMapRect = RectF(-10.0f, -20.0f, 30.0f, 40.0f);
    scene.Identity().mEditCount = 5;
    scene.Identity().mEditSeconds = 7.0f;
    scene.mSceneChanged = true;
    ASSERT_TRUE(Save(scene));
    EXPECT_FALSE(scene.mSceneChanged);
    EXPECT_EQ(scene.Identity().mEditCount, 0);
    EXPECT_EQ(scene.Identity().mEditSeconds, 0.0f);
    const int32_t me = scene.Identity().mAuthors.Find("saver-pc", scene.Identity().mAuthors.count);
    ASSERT_GE(me, 0);
    EXPECT_EQ(scene.Identity().mAuthorEditCounts.data[me], 5);

    File file;
    ASSERT_TRUE(file.Load(ScenePath()));
    const std::string bytes(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetSize()));
    const std::string picture = "\x89PNG fake preview";
    ASSERT_EQ(bytes.compare(0, picture.size(), picture), 0);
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
    EXPECT_EQ(file.ReadInt(), 1);
    EXPECT_EQ(file.ReadInt(), 5);
    EXPECT_EQ(file.ReadInt(), 1);
    file.ReadFloat();
    StringArray tags;
    tags.Load(file);
    EXPECT_EQ(tags.count, 1);
    StringArray empty;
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
    EXPECT_EQ(file.ReadByte(), 26);
    // Trailer: magic, picture size, data size.
    file.Seek(file.GetSize() - 12);
    EXPECT_EQ(file.ReadInt(), int32_t(PackedFileMagic));
    EXPECT_EQ(file.ReadInt(), int32_t(picture.size()));
    EXPECT_EQ(file.ReadInt(), file.GetSize() - 12 - int32_t(picture.size()));
    EXPECT_EQ(uint8_t(bytes[bytes.size() - 13]), 0);  // end of data

    LibraryItem item;
    EXPECT_EQ(ReadLibraryItemHeader(ScenePath(), &item, false), FileTypeScene);
    EXPECT_EQ(item.name, mName);
    EXPECT_EQ(item.author, "saver-pc");
    EXPECT_EQ(item.listV7.count, 1);
    EXPECT_EQ(item.bounds.mP1.mX, -10.0f);

    // The plain copy in the backups folder; a second save backs the old file up by its author.
    EXPECT_EQ(Bytes("Scenes\\backups\\" + mName + ".png"), bytes);
    ASSERT_TRUE(Save(scene));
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
    Scene& scene = test::SharedScene();
    scene.mName = mName;
    scene.Identity().mGoal = "reach the top";
    scene.Fields().mGravityStrength = 11.0f;
    ASSERT_TRUE(Save(scene));
    const std::string first = Bytes("Scenes\\" + mName + ".png");
    WriteFuzzSeed("scene", 0, first);

    scene.Clear();
    ASSERT_TRUE(scene.FileIO().LoadScene(win::Utf8ToUtf16(mName), false, false, false, false));
    EXPECT_EQ(scene.mName, mName);
    EXPECT_EQ(scene.Identity().mGoal, "reach the top");
    EXPECT_EQ(scene.Fields().mGravityStrength, 11.0f);
    EXPECT_EQ(scene.mFilePath, u"Scenes\\" + win::Utf8ToUtf16(mName));
    ASSERT_TRUE(Save(scene));
    EXPECT_EQ(Bytes("Scenes\\" + mName + ".png"), first);
}

// Scene files of their own on the shared scene's owners, whose clear hook
// counts its calls and notes the goal the scene had at each: a load empties
// the scene once before it reads, again when it refuses the body, never when
// it refuses the header or finds no file.
TEST_F(SceneFileTest, ALoadEmptiesTheSceneThroughItsClearHook)
{
    struct Clears
    {
        Scene* scene = nullptr;
        std::vector<std::string> goalsSeen;
    };
    Scene& scene = test::SharedScene();
    Clears clears{&scene, {}};
    const SceneFilePeers peers{scene.Identity(), scene.Terrain(), scene.Sounds(),      scene.Fields(),
                               scene.DayLight(), scene.Drawing(), scene.EditorState(), scene.Lifecycle(),
                               scene.Services(), scene.Undo()};
    const SceneFileHooks hooks{&clears, [](void* context) {
                                   Clears& c = *static_cast<Clears*>(context);
                                   c.goalsSeen.push_back(c.scene->Identity().mGoal);
                                   c.scene->Clear();
                               }};
    SceneFileIO files(scene, peers, hooks);

    scene.mName = mName;
    scene.Identity().mGoal = "saved";
    File preview;
    preview.SaveBytes("\x89PNG", 4);
    ASSERT_TRUE(files.SaveScene(preview, false, FileTypeScene));
    EXPECT_TRUE(clears.goalsSeen.empty()) << "a save never empties the scene";
    fs::remove(Native("Scenes/backups/" + mName + ".png"));
    const std::string good = Bytes("Scenes\\" + mName + ".png");

    // The picture, the data block's start and the header up to the name's end.
    const size_t header = 4 + 4 + 7 + 4 + 17 + 1 + 4 + mName.size() + 2;
    struct Case
    {
        const char* what;
        size_t keep;  // bytes of the saved file kept; 0: no file at all
        bool loaded;
        size_t clears;
    };
    const Case cases[] = {{"intact", good.size(), true, 1},
                          {"body cut", good.size() - 40, false, 2},
                          {"header cut", header, false, 0},
                          {"no file", 0, false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove(Native("Scenes/" + mName + ".png"));
        if (c.keep > 0)
        {
            File cut;
            cut.SaveBytes(good.data(), int(c.keep));
            if (c.keep < good.size())
            {
                // A trailer that still points at the data block after the 4-byte picture.
                cut.SaveUInt(PackedFileMagic);
                cut.SaveInt(4);
                cut.SaveInt(int32_t(c.keep - 4));
            }
            ASSERT_TRUE(cut.Save(ScenePath()));
        }
        clears.goalsSeen.clear();
        scene.Identity().mGoal = "before";
        EXPECT_EQ(files.LoadScene(win::Utf8ToUtf16(mName), false, false, false, false), c.loaded);
        ASSERT_EQ(clears.goalsSeen.size(), c.clears);
        if (c.clears > 0)
        {
            EXPECT_EQ(clears.goalsSeen[0], "before") << "emptied before the file is read";
        }
        if (c.loaded)
        {
            EXPECT_EQ(scene.Identity().mGoal, "saved");
        }
    }
}

TEST_F(SceneFileTest, MissingFileIsRestoredFromItsBackupCopy)
{
    Scene& scene = test::SharedScene();
    ASSERT_TRUE(Save(scene));
    fs::remove(Native("Scenes/" + mName + ".png"));
    scene.mName = "elsewhere";
    ASSERT_TRUE(scene.FileIO().LoadScene(win::Utf8ToUtf16(mName), false, false, false, false));
    EXPECT_EQ(scene.mName, mName);
    EXPECT_TRUE(fs::exists(Native("Scenes/" + mName + ".png")));

    // Nothing at all: false, and the scene is as it was.
    scene.mName = "kept";
    EXPECT_FALSE(scene.FileIO().LoadScene(u"NoSuchScene" + win::Utf8ToUtf16(mName), false, false, false, false));
    EXPECT_EQ(scene.mName, "kept");
}

TEST_F(SceneFileTest, FragmentCarriesItsTypeAndNoDayLight)
{
    Scene& scene = test::SharedScene();
    ASSERT_TRUE(Save(scene, FileTypeSceneFragment));
    File file;
    ASSERT_TRUE(file.Load(u"DATA:Scenes\\Fragments\\" + win::Utf8ToUtf16(mName) + u".png"));
    EXPECT_EQ(ReadPackedFileType(file), FileTypeSceneFragment);
    // Byte 1 in place of the day-light block, then the end byte and the trailer.
    EXPECT_EQ(file.GetData()[file.GetSize() - 14], 1);
    WriteFuzzSeed("fragment", 1, std::string(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetSize())));
    EXPECT_EQ(file.GetData()[file.GetSize() - 13], 0);
    ASSERT_TRUE(scene.FileIO().LoadScene(win::Utf8ToUtf16(mName), false, false, true, false));
    EXPECT_FALSE(scene.DayLight().mDayLight.HasBakedData());
    EXPECT_EQ(scene.DayLight().mDayLight.mDataSize, 0);
}

TEST_F(SceneFileTest, DamagedFilesAreRefusedWithTheirName)
{
    Scene& scene = test::SharedScene();
    scene.Identity().mGoal = "a goal";
    ASSERT_TRUE(Save(scene));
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
    const size_t header = picture.size() + 4 + 7 + 4 + 17 + 1 + 4 + size_t(mName.size()) + 2;
    const Case cases[] = {{"header", header, false}, {"body", good.size() - 40, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        File cut;
        cut.SaveBytes(good.data(), int(c.keep));
        // A trailer that still points at the data block.
        cut.SaveUInt(PackedFileMagic);
        cut.SaveInt(int32_t(picture.size()));
        cut.SaveInt(int32_t(c.keep - picture.size()));
        ASSERT_TRUE(cut.Save(ScenePath()));
        scene.Identity().mGoal = "before";
        scene.Fields().mGravityStrength = 5.0f;
        EXPECT_FALSE(scene.FileIO().LoadScene(win::Utf8ToUtf16(mName), false, false, false, false));
        EXPECT_NE(SLVLogger::GetLastError().find(mName), std::string::npos) << SLVLogger::GetLastError();
        // Refused at the header the scene is untouched; refused in the body it is cleared.
        EXPECT_EQ(scene.Fields().mGravityStrength, c.cleared ? 20.0f : 5.0f);
        if (!c.cleared)
        {
            EXPECT_EQ(scene.Identity().mGoal, "before");
        }
    }
}

TEST_F(SceneFileTest, FailedWriteKeepsTheOldFileAndTheChangedFlag)
{
    Scene& scene = test::SharedScene();
    ASSERT_TRUE(Save(scene));
    const std::string old = Bytes("Scenes\\" + mName + ".png");
    scene.Identity().mGoal = "new";
    scene.mSceneChanged = true;
    scene.Identity().mEditCount = 3;
    win::SetWriteFaultHookForTests([](const std::u16string&, win::WriteStage stage) {
        return stage == win::WriteStage::Write ? 28 : 0;
    });
    EXPECT_FALSE(Save(scene));
    win::SetWriteFaultHookForTests(nullptr);
    EXPECT_TRUE(scene.mSceneChanged);
    EXPECT_EQ(scene.Identity().mEditCount, 3);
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
    ASSERT_EQ(stored.count, 1);
    EXPECT_EQ(stored.strings[0], u"rock.png");
    EXPECT_EQ(Bytes(from + "into/rock.png"), "ROCK");
}

TEST_F(SceneFileTest, EmbeddedNamesNeverLeaveTheSceneFolderAndCountsAreBounded)
{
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
    EXPECT_TRUE(fs::exists(Native("Textures/Scenes/" + mName + "/evil.png")));
    EXPECT_FALSE(fs::exists(Native("evil.png")));

    File huge;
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
        same.SaveInt(0);
    }
    same.SaveInt(0);
    same.Seek(0);
    EXPECT_FALSE(ReadEmbeddedFiles(same, stored, renamed, folder, storedSounds, renamedSounds, folder));
    EXPECT_FALSE(fs::exists(Native("Textures/Scenes/" + mName + "/same.png")));
}

TEST_F(SceneFileTest, ClearAndCleanUpLeaveTheirStartValues)
{
    Scene& scene = test::SharedScene();
    scene.FileIO().mIncludeBlueprints = true;
    scene.Fields().mGravityCenter = VectorF(3.0f, 3.0f);
    scene.Undo().mUndoLabel = "x";
    scene.Clear();
    EXPECT_EQ(scene.Fields().mGravityCenter, VectorF(0.0f, 0.0f));
    EXPECT_FALSE(scene.FileIO().mIncludeBlueprints);
    EXPECT_FALSE(scene.Fields().mRadialGravity);
    EXPECT_EQ(scene.Undo().mUndoLabel, "");

    // The old scene's activity goes too: a scene made after it carries none
    // of its entries or its script.
    ASSERT_NE(scene.mActivity, nullptr);
    scene.mActivity->AddBlueprint("Crate", -1);
    scene.mActivity->mScript = "x = 1";
    scene.mActivity->mChanged = scene.mActivity->mUnsaved = true;
    scene.CleanUp();
    EXPECT_EQ(scene.mActivity->mBlueprints.count, 0);
    EXPECT_EQ(scene.mActivity->mScript, "");
    EXPECT_FALSE(scene.mActivity->mChanged || scene.mActivity->mUnsaved);
    EXPECT_EQ(scene.mName, "Untitled");
    EXPECT_TRUE(scene.Fields().mRadialGravity);
    EXPECT_EQ(scene.Fields().mGravityCenter, VectorF(512.0f, 512.0f));
    EXPECT_TRUE(scene.mDrawOptions.mCircleGrid);
}

TEST_F(SceneFileTest, ReindexQueueDropsEveryEntryOfAGonePS)
{
    Scene& scene = test::SharedScene();
    PS* ps = scene.mPSs.AddPS();
    ASSERT_NE(ps, nullptr);
    ps->mScene = &scene;
    scene.Drawing().QueuePSReindex(ps);
    scene.Drawing().QueuePSReindex(ps);
    EXPECT_EQ(scene.mPSsToReindex.count, 2);
    scene.Drawing().UnqueuePSReindex(ps);
    EXPECT_EQ(scene.mPSsToReindex.count, 0);

    // Not filed in a layer: only the queued flag goes.
    ps->mLayerIndex = 0xFFFF;
    ps->mReindexQueued = true;
    scene.Drawing().QueuePSReindex(ps);
    scene.Drawing().ReindexQueuedPSs();
    EXPECT_FALSE(ps->mReindexQueued);
    EXPECT_EQ(scene.mPSsToReindex.count, 0);
    scene.Clear();
}

// Where a saved scene file's embedded-files section starts: past the picture,
// the packed header and the scene header.
size_t EmbeddedSectionAt(const std::string& bytes)
{
    File file;
    file.SaveBytes(bytes.data(), int(bytes.size()));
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
    for (int k = 0; k < 2; ++k)
    {
        const int32_t count = file.ReadInt();
        for (int32_t i = 0; i < count; ++i)
            file.ReadInt();
    }
    list.Load(file);
    list.Load(file);
    RectF().Load(file);
    for (int i = 0; i < 6; ++i)
        file.ReadFloat();
    file.ReadInt();
    const int32_t attachments = file.ReadInt();
    file.Seek(file.GetPosition() + 16 * attachments);
    return size_t(file.GetPosition());
}

// A start scene that is cut, random or empty is said to be damaged, put
// aside, and its backup copy loaded in its place; without a backup the load
// fails with the same message.
TEST_F(SceneFileTest, ADamagedSceneIsSaidAndItsBackupLoaded)
{
    Scene& scene = test::SharedScene();
    scene.Identity().mGoal = "from the backup";
    ASSERT_TRUE(Save(scene));
    const std::string good = Bytes("Scenes\\" + mName + ".png");
    const std::string backup = Bytes("Scenes\\backups\\" + mName + ".png");
    ASSERT_EQ(backup, good);
    std::string random(3000, '\0');
    uint32_t x = 88172645u;
    for (char& c : random)
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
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
        fs::remove(Native("Scenes/" + mName + ".png.damaged"));
        mLogger->errors.Clear();
        scene.Identity().mGoal = "before";
        EXPECT_TRUE(scene.FileIO().LoadScene(win::Utf8ToUtf16(mName), false, false, false, false));
        EXPECT_EQ(scene.Identity().mGoal, "from the backup");
        bool said = false;
        for (int32_t i = 0; i < mLogger->errors.count; ++i)
            said = said || (mLogger->errors.entries[i].find("is damaged or is not a scene") != std::string::npos &&
                            mLogger->errors.entries[i].find(mName) != std::string::npos);
        EXPECT_TRUE(said) << SLVLogger::GetLastError();
        EXPECT_EQ(Bytes("Scenes\\" + mName + ".png"), good);
        std::ifstream aside(Native("Scenes/" + mName + ".png.damaged"), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), c.bytes);
    }
    // A damaged backup is not tried twice, and nothing at all fails as before.
    fs::remove(Native("Scenes/" + mName + ".png.damaged"));
    std::ofstream(Native("Scenes/" + mName + ".png"), std::ios::binary) << random;
    std::ofstream(Native("Scenes/backups/" + mName + ".png"), std::ios::binary) << good.substr(0, good.size() / 2);
    EXPECT_FALSE(scene.FileIO().LoadScene(win::Utf8ToUtf16(mName), false, false, false, false));
    EXPECT_NE(SLVLogger::GetLastError().find(mName), std::string::npos) << SLVLogger::GetLastError();
    fs::remove(Native("Scenes/" + mName + ".png.damaged"));
}

// The scene's backup copy cannot be written (here: a folder holds its name,
// as a full disk would refuse it): the save stands and says so.
TEST_F(SceneFileTest, AFailedBackupCopyIsSaid)
{
    Scene& scene = test::SharedScene();
    fs::create_directories(Native("Scenes/backups/" + mName + ".png"));
    mLogger->errors.Clear();
    EXPECT_TRUE(Save(scene));
    EXPECT_NE(SLVLogger::GetLastError().find("backup copy could not be written"), std::string::npos)
        << SLVLogger::GetLastError();
    EXPECT_NE(SLVLogger::GetLastError().find(mName), std::string::npos);
    fs::remove_all(Native("Scenes/backups/" + mName + ".png"));
}

// Embedded files past the limits: refused with the reason and the file's
// name before a single file is written, in either section.
TEST_F(SceneFileTest, EmbeddedFilesAboveTheLimitsAreRefusedBeforeAnythingIsWritten)
{
    SLVConfig config;
    config.mSceneEmbeddedFilesMax = 100;
    config.mSceneEmbeddedMBMax = 1;
    const std::u16string folder = u"Scenes\\" + win::Utf8ToUtf16(mName);
    // Sections: textures, then sounds, each a list of (name, size).
    using Section = std::vector<std::pair<std::string, int32_t>>;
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
    Scene& scene = test::SharedScene();
    ASSERT_TRUE(Save(scene));
    fs::remove_all(Native("Textures/Scenes/" + mName));
    const std::string good = Bytes("Scenes\\" + mName + ".png");
    File many;
    section(many, distinct(3, 1), distinct(101, 1));
    const std::string manyBytes(reinterpret_cast<const char*>(many.GetData()), size_t(many.GetSize()));
    // The saved file's empty sections (two zero counts) take the hostile ones' place.
    const size_t at = EmbeddedSectionAt(good);
    ASSERT_EQ(good.substr(at, 9), std::string(9, '\0'));
    std::string hostile = good.substr(0, at) + manyBytes + good.substr(at + 8);
    // The trailer's data size grows with the file.
    File trailer;
    trailer.SaveBytes(hostile.data(), int(hostile.size()));
    trailer.Seek(int(hostile.size()) - 4);
    const int32_t dataSize = trailer.ReadInt() + int32_t(manyBytes.size()) - 8;
    std::memcpy(hostile.data() + hostile.size() - 4, &dataSize, 4);
    {
        std::ofstream(Native("Scenes/" + mName + ".png"), std::ios::binary) << hostile;
    }
    fs::remove(Native("Scenes/backups/" + mName + ".png"));
    mLogger->errors.Clear();
    EXPECT_FALSE(scene.FileIO().LoadScene(win::Utf8ToUtf16(mName), false, false, false, false));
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
    write("Blueprints/" + blueprint + "x.png.png", "DOTTED");

    // The hostile file: saved under this scene's name with two carried blueprints, then renamed.
    Scene& scene = test::SharedScene();
    scene.FileIO().mIncludeBlueprints = true;
    scene.mActivity->AddNewBlueprint()->mName = blueprint;
    scene.mActivity->AddNewBlueprint()->mName = blueprint + "x.png.png";
    ASSERT_TRUE(Save(scene));
    ASSERT_EQ(scene.FileIO().mEmbeddedBlueprints.mItems.count, 2);
    fs::rename(Native("Scenes/" + mName + ".png"), Native("Scenes/" + other + ".png"));
    fs::remove_all(Native("Blueprints/Scenes/" + mName));
    fs::remove(Native("Scenes/backups/" + mName + ".png"));
    write("Blueprints/Scenes/" + mName + "/" + blueprint + ".png", "VICTIM");

    ASSERT_TRUE(scene.FileIO().LoadScene(win::Utf8ToUtf16(other), false, false, false, false));
    EXPECT_EQ(scene.mName, mName);
    EXPECT_EQ(scene.Identity().GetSceneFileName(), other);
    EXPECT_EQ(scene.mFilePath, u"Scenes\\" + win::Utf8ToUtf16(other));
    EXPECT_EQ(read("Blueprints/Scenes/" + mName + "/" + blueprint + ".png"), "VICTIM");
    EXPECT_EQ(read("Blueprints/Scenes/" + other + "/" + blueprint + ".png"), "CARRIED");
    EXPECT_EQ(read("Blueprints/Scenes/" + other + "/" + blueprint + "x.png"), "DOTTED");
    EXPECT_FALSE(fs::exists(Native("Blueprints/Scenes/" + other + "/" + blueprint + "x.png.png")));

    // The next save goes to its own file.
    ASSERT_TRUE(Save(scene));
    EXPECT_TRUE(fs::exists(Native("Scenes/" + other + ".png")));
    EXPECT_FALSE(fs::exists(Native("Scenes/" + mName + ".png")));

    // A different file already of the blueprint's name stays; the carried one takes the next name.
    write("Blueprints/Scenes/" + other + "/" + blueprint + ".png", "LOCAL EDIT");
    ASSERT_TRUE(scene.FileIO().LoadScene(win::Utf8ToUtf16(other), false, false, false, false));
    EXPECT_EQ(read("Blueprints/Scenes/" + other + "/" + blueprint + ".png"), "LOCAL EDIT");
    int carried = 0;
    for (const auto& entry : fs::directory_iterator(Native("Blueprints/Scenes/" + other)))
        carried += read("Blueprints/Scenes/" + other + "/" + entry.path().filename().string()) == "CARRIED";
    EXPECT_EQ(carried, 1);

    // A rename is a new file: the save follows the new name.
    scene.Identity().SetName("Renamed");
    EXPECT_EQ(scene.Identity().GetSceneFileName(), "Renamed");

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
    scene.mActivity->DeleteAllBlueprints();
    scene.FileIO().mIncludeBlueprints = false;
}

// The holder's clear, and the load that calls it, empty the scene's undo
// history on the undo fixture's own scene.
class SceneUndoClearTest : public test::UndoFixture
{
protected:
    void SetUp() override
    {
        UndoFixture::SetUp();
        mCore->mEditWhat = EditWhatScene;
    }
    UndoHistory& History() const { return mScene->Undo().mUndo; }
};

TEST_F(SceneUndoClearTest, ClearAndLoadEmptyTheHistory)
{
    Scene& scene = *mScene;
    scene.Undo().UndoAutoSave("one");
    scene.Undo().UndoAutoSaveStartSerie("drag");
    scene.Undo().UndoAutoSaveEndSerie();
    History().SetMaxSize(4096000);
    scene.Clear();
    EXPECT_EQ(History().GetCount(), 0);
    EXPECT_EQ(History().mPendingSnapshot, nullptr);
    EXPECT_EQ(History().mTotalSize, 0);
    EXPECT_EQ(History().mMaxSize, 4096000) << "the limit stays";
    EXPECT_TRUE(scene.Undo().mUndoLabel.empty());
    EXPECT_FALSE(scene.mSceneChanged);

    scene.Undo().UndoAutoSave("two");
    EXPECT_FALSE(scene.FileIO().LoadScene(u"No Such Scene Here", false, false, false, false));
    EXPECT_EQ(History().GetCount(), 0) << "emptied before the lookup";
}

}  // namespace
}  // namespace SLV
