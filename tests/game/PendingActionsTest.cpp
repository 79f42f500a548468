// The pending saves of the shared game, rendered off-screen in a real window
// (run under Xvfb) and written through the scene and blueprint files; the
// files are read back with stb and the scene loader.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/InputMan.h"
#include "assembly/Assembly.h"
#include "common/HiddenGLWindow.h"
#include "common/ScratchFolder.h"
#include "common/SharedGame.h"
#include "common/ShippedData.h"
#include "editor/SceneFragments.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/PackedFile.h"
#include "foundation/Strings.h"
#include "foundation/ThreadPool.h"
#include "game/GameHooks.h"
#include "game/GameSceneFiles.h"
#include "game/PendingActions.h"
#include "game/SceneSwitcher.h"
#include "gameplay/SceneCopies.h"
#include "particles/PS.h"
#include "persistence/BlueprintFileIO.h"
#include "persistence/FileLibrary.h"
#include "persistence/SceneFileIO.h"
#include "physics/materials/Material.h"
#include "physics/materials/MaterialMan.h"
#include "platform/win/WinApi.h"
#include "render/Picture.h"
#include "render/PictureMan.h"
#include "render/Renderer.h"
#include "render/TextureMan.h"
#include "render/draw/WorldDraw.h"
#include "script/LuaMan.h"
#include "world/SceneDayLight.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRequests.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"
#include "world/SceneWorldCalls.h"
#include "world/TO.h"
#include "world/scene/Scene.h"

namespace SLV::test {

namespace fs = std::filesystem;

namespace {

constexpr int Side = 64;

struct Decoded
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mPixels;
};

// The PNG image in front of a packed file.
Decoded DecodeFile(const std::u16string& drivePath)
{
    Decoded out;
    File file;
    if (!file.Load(drivePath))
        return out;
    int channels = 0;
    uint8_t* pixels = stbi_load_from_memory(file.GetData(), file.GetSize(), &out.mWidth, &out.mHeight, &channels, 4);
    if (pixels)
    {
        out.mPixels.assign(pixels, pixels + size_t(out.mWidth) * size_t(out.mHeight) * 4);
        stbi_image_free(pixels);
    }
    return out;
}

std::string WhitePng(int width, int height)
{
    File file;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 255);
    EncodePNG(pixels.data(), VectorI(width, height), true, VectorI(), &file, nullptr);
    return std::string(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetSize()));
}

// Hears the textures handed to the texture library.
class TextureHooks : public EditorFrameHooks
{
public:
    void AddRenderedTexture(const std::u16string& path) override { mAdded.push_back(path); }
    std::vector<std::u16string> mAdded;
};

// The window, the renderer and the textures of the program: the game's scenes
// outlive each case and keep the meshes and textures these made, so they are
// made once and kept to the end.
struct GLObjects
{
    GLObjects()
    {
        InstallShippedData({"Shaders", "Textures/Editor/Blueprint BG.png", "Textures/Editor/Blueprint PS.png"});
        if (!gPictureMan)
            mPictures = std::make_unique<PictureMan>();
        if (!gTextureMan)
            mTextures = std::make_unique<TextureMan>();
        if (!mWindow.Open("pending actions test", Side, Side))
            return;
        mRenderer.SetDrawer(std::make_unique<WorldDraw>(mRenderer));
        mRenderer.Context().mVerticalSync = 0;
        mOk = mRenderer.Context().Create(mWindow.Window(), VectorI(Side, Side));
    }

    ThreadPoolPair mPools;
    std::unique_ptr<PictureMan> mPictures;
    std::unique_ptr<TextureMan> mTextures;
    HiddenGLWindow mWindow;
    Renderer mRenderer;
    bool mOk = false;
};

GLObjects& TheGL()
{
    static GLObjects& objects = *new GLObjects;
    return objects;
}

class PendingActionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SLVGame& game = SharedGame();
        ASSERT_TRUE(TheGL().mOk);
        gRenderer = &TheGL().mRenderer;
        gRenderer->Frames().SetInstantMode(true);
        gRenderer->SetViewport(VectorI(Side, Side));
        game.SetShellHooks(&mHooks, nullptr, nullptr);
        game.mPendingActions->mLibraryThumbnailSide = Side;
        mName = "Pending" + std::to_string(getpid());
        mData = win::NativePath(ResolvePath(u"DATA:"));
        Scene& scene = game.mGameScene;
        scene.Clear();
        scene.mNames->mName = mName;
        scene.mNames->mFileName.clear();
    }
    void TearDown() override
    {
        SLVGame& game = SharedGame();
        game.SetShellHooks(nullptr, nullptr, nullptr);
        game.mPendingActions->mLibraryThumbnailSide = 1024;
        game.mGameScene.Clear();
        game.mCopyScene.Clear();
        TheGL().mRenderer.Frames().SetInstantMode(true);
        // The program's other cases draw nothing.
        gRenderer = nullptr;
        std::error_code ec;
        for (const std::string& path : mWritten)
            fs::remove_all(mData + "/" + path, ec);
        // The scene saves' folders of sounds and backups, by the name's prefix.
        for (const char* folder : {"Scenes/backups", "Scenes/Fragments/backups", "Particle Systems/backups",
                                   "Material PSs/backups", "Audio/Scenes", "Audio/Scenes/Fragments", "Textures/Particle Systems"})
            for (const auto& entry : fs::directory_iterator(mData + "/" + folder, ec))
                if (entry.path().filename().string().rfind(mName, 0) == 0)
                    fs::remove_all(entry.path(), ec);
    }

    // A white terrain object of layer 0 at the origin, from a picture of its own (45 pixels a unit).
    TO& AddTO(const std::string& file, int width, int height)
    {
        const std::string folder = "Textures/" + mName;
        fs::create_directories(mData + "/" + folder);
        std::ofstream(mData + "/" + folder + "/" + file, std::ios::binary) << WhitePng(width, height);
        Written(folder);
        Scene& scene = SharedGame().mGameScene;
        TO& to = *scene.Terrain().AddTO();
        to.mTextureFileName = win::Utf8ToUtf16(mName + "\\" + file);
        EXPECT_TRUE(to.SetTexture(to.ResolveTexturePath(), true));
        to.mLayer = 0;
        scene.mLists->mLayers.AddTO(&to);
        return to;
    }
    void Written(const std::string& path) { mWritten.push_back(path); }
    bool Exists(const std::string& path) const { return fs::exists(mData + "/" + path); }

    TextureHooks mHooks;
    std::string mName;
    std::string mData;
    std::vector<std::string> mWritten;
};

}  // namespace

TEST_F(PendingActionsTest, SceneSaveWritesItsThumbnailAndTheSceneLoadsBack)
{
    SLVGame& game = SharedGame();
    Scene& scene = game.mGameScene;
    AddTO("wide.png", 180, 90);
    // The update before the save puts the new object's lines into the world
    // grid, whose terrain cells the thumbnail frames.
    scene.Terrain().UpdateChangedTOLines();
    Written("Scenes/" + mName + ".png");
    Written("Textures/Scenes/" + mName);
    scene.Requests().mSaveRequested = true;
    EXPECT_EQ(game.mPendingActions->RunGroupB(), 1);
    EXPECT_FALSE(scene.Requests().mSaveRequested);

    const Decoded picture = DecodeFile(u"DATA:Scenes\\" + win::Utf8ToUtf16(mName) + u".png");
    ASSERT_EQ(picture.mWidth, Side);
    ASSERT_EQ(picture.mHeight, Side);
    // The terrain fills the middle of its square framing; the corners show nothing.
    EXPECT_EQ(picture.mPixels[(size_t(Side / 2) * Side + Side / 2) * 4 + 3], 255);
    EXPECT_EQ(picture.mPixels[3], 0);

    Scene& copy = game.mCopyScene;
    ASSERT_TRUE(copy.FileIO().LoadScene(win::Utf8ToUtf16(mName)));
    ASSERT_EQ(copy.Terrain().mTOs.count, 1);
    const RectF bounds = copy.Terrain().mTOs.data[0]->GetQuadBounds();
    EXPECT_NEAR(bounds.mP2.mX - bounds.mP1.mX, 4.0f, 1e-3f);
    EXPECT_NEAR(bounds.mP2.mY - bounds.mP1.mY, 2.0f, 1e-3f);
}

TEST_F(PendingActionsTest, ASavedBlueprintOfTheSceneSavesTheSceneOnce)
{
    SLVGame& game = SharedGame();
    Scene& scene = game.mGameScene;
    Written("Scenes/" + mName + ".png");
    Written("Textures/Scenes/" + mName);
    struct Case
    {
        bool saveRequested;
        bool blueprintSaved;
        int group;
    };
    for (const Case& c : {Case{false, false, 0}, Case{false, true, 1}, Case{true, true, 1}})
    {
        SCOPED_TRACE(testing::Message() << "save asked " << c.saveRequested << ", blueprint saved " << c.blueprintSaved);
        // Each row's save is its own: the file an earlier row wrote goes first.
        std::error_code ec;
        fs::remove(mData + "/Scenes/" + mName + ".png", ec);
        ASSERT_FALSE(Exists("Scenes/" + mName + ".png"));
        scene.Requests().mSaveRequested = c.saveRequested;
        scene.BlueprintFileIO().mBlueprintSavedFlag = c.blueprintSaved;
        EXPECT_EQ(game.mPendingActions->RunGroupB(), c.group);
        EXPECT_FALSE(scene.Requests().mSaveRequested);
        EXPECT_FALSE(scene.BlueprintFileIO().mBlueprintSavedFlag);
        EXPECT_EQ(Exists("Scenes/" + mName + ".png"), c.group == 1);
        // Taken once: the next frame saves nothing again.
        EXPECT_EQ(game.mPendingActions->RunGroupB(), 0);
    }
}

TEST_F(PendingActionsTest, EachGroupSavesOneThingAFrame)
{
    SLVGame& game = SharedGame();
    Scene& scene = game.mGameScene;
    TempDataFolder library;
    const std::u16string folder = library.DrivePath().substr(5);
    const std::string bpName = mName + "Cart";
    Assembly* cart = scene.mLists->mAssemblies.Add();
    PutInScene(*cart, *scene.mNames);
    cart->mBlueprint.mName = bpName;
    cart->mFilePath = folder + u"\\" + win::Utf8ToUtf16(bpName) + u".png";
    scene.BlueprintFileIO().mBlueprintPhotoRequest = true;
    scene.BlueprintFileIO().mBlueprintPhotoAssembly = cart;
    Written("Textures/" + win::Utf16ToUtf8(folder));

    PS* ps = scene.mLists->mPSs.AddPS();
    ps->mName = mName + "Sparks";
    ps->AddParticle(VectorF(1.0f, 1.0f), 1.0f, ColorRGBA(255, 255, 255, 255));
    scene.mMode->mEditedPS = ps;
    scene.Copies().SavePSToPSLib(PercentEncode(ps->mName));
    ASSERT_TRUE(scene.Copies().mSaveBPRequested);
    Written("Particle Systems/" + ps->mName + ".png");

    scene.Requests().mSaveRequested = true;
    Written("Scenes/" + mName + ".png");
    Written("Textures/Scenes/" + mName);

    // One frame: the blueprint of group A and the scene of group B.
    EXPECT_EQ(game.mPendingActions->RunGroupA(), 1);
    EXPECT_EQ(game.mPendingActions->RunGroupB(), 1);
    const Decoded thumbnail = DecodeFile(u"DATA:" + folder + u"\\" + win::Utf8ToUtf16(bpName) + u".png");
    ASSERT_EQ(thumbnail.mWidth, 256);
    ASSERT_EQ(thumbnail.mHeight, 256);
    for (size_t i = 3; i < thumbnail.mPixels.size(); i += 4)
        ASSERT_EQ(thumbnail.mPixels[i], 255);
    File saved;
    ASSERT_TRUE(saved.Load(u"DATA:" + folder + u"\\" + win::Utf8ToUtf16(bpName) + u".png"));
    const std::string bytes(reinterpret_cast<const char*>(saved.GetData()), size_t(saved.GetSize()));
    EXPECT_NE(bytes.find(PackedTextBlueprint), std::string::npos);
    EXPECT_TRUE(Exists("Textures/" + win::Utf16ToUtf8(folder) + "/" + bpName + "/Blueprint Preview Picture.png"));
    EXPECT_TRUE(Exists("Scenes/" + mName + ".png"));
    EXPECT_FALSE(Exists("Particle Systems/" + ps->mName + ".png"));

    // The next frame: the particle system; its temporary assembly is gone.
    EXPECT_EQ(game.mPendingActions->RunGroupA(), 2);
    EXPECT_TRUE(Exists("Particle Systems/" + ps->mName + ".png"));
    EXPECT_EQ(scene.Copies().GetPSSaveAssembly(), nullptr);
    EXPECT_EQ(game.mPendingActions->RunGroupA(), 0);
    scene.mMode->mEditedPS = nullptr;
}

// A script's save of the selected particle system under a new name: a system
// of the scene goes to the particle-system library, a material effect's to
// the material one; with none selected the request ends with nothing written.
TEST_F(PendingActionsTest, TheSelectedParticleSystemIsSavedUnderTheScriptsName)
{
    SLVGame& game = SharedGame();
    Scene& scene = game.mGameScene;
    LuaMan& lua = *scene.mRuntime->mLuaMan;
    MaterialMan materials;
    MaterialMan* const savedMaterials = gMaterialMan;
    gMaterialMan = &materials;
    Material* steel = materials.AddNew();
    PS* dust = materials.mMaterialPSs.AddPS();
    dust->mName = "Dust";
    dust->AddParticle(VectorF(1.0f, 1.0f), 1.0f, ColorRGBA(255, 255, 255, 255));
    steel->mDentPSNames.Add("Dust");
    steel->mDentPSs.Add(dust);
    steel->mDentPSNames.selected = 0;

    PS* sparks = scene.mLists->mPSs.AddPS();
    sparks->mName = mName + "Sparks";
    sparks->AddParticle(VectorF(1.0f, 1.0f), 1.0f, ColorRGBA(255, 255, 255, 255));
    struct Case
    {
        const char* call;
        int32_t slot;  // the material effect edited, 0 for none
        PS* edited;
        const char* folder;  // where the file goes, empty for nowhere
    };
    const Case cases[] = {
        {"SaveSelPSAs", 0, sparks, "Particle Systems"},
        {"SaveSelMatPSAs", 3, sparks, "Material PSs"},
        {"SaveSelPSAs", 0, nullptr, ""},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.call + std::to_string(index));
        const std::string name = mName + "Saved" + std::to_string(index++);
        for (const char* folder : {"Particle Systems", "Material PSs"})
            Written(std::string(folder) + "/" + name + ".png");
        scene.mMode->mEditedPS = c.edited;
        scene.EditorState().mEditMaterialPSSlot = c.slot;
        ASSERT_TRUE(lua.RunString(std::string("slv:") + c.call + "('" + name + "')", true));
        EXPECT_EQ(game.mPendingActions->RunGroupB(), 5);
        EXPECT_TRUE(game.mSceneFiles->mSaveSelectedPSAsRequest.empty());
        for (const char* folder : {"Particle Systems", "Material PSs"})
            EXPECT_EQ(Exists(std::string(folder) + "/" + name + ".png"), std::string(folder) == c.folder) << folder;
        EXPECT_EQ(scene.Copies().GetPSSaveAssembly(), nullptr);
        EXPECT_FALSE(scene.Copies().mSaveBPRequested);
    }
    // The saved system carries the new name as its blueprint's.
    File saved;
    ASSERT_TRUE(saved.Load(u"DATA:Particle Systems\\" + win::Utf8ToUtf16(mName) + u"Saved0.png"));
    const std::string bytes(reinterpret_cast<const char*>(saved.GetData()), size_t(saved.GetSize()));
    EXPECT_NE(bytes.find(mName + "Saved0"), std::string::npos);
    EXPECT_EQ(game.mPendingActions->RunGroupB(), 0);
    scene.mMode->mEditedPS = nullptr;
    scene.EditorState().mEditMaterialPSSlot = 0;
    gMaterialMan = savedMaterials;
}

TEST_F(PendingActionsTest, AFailedRenderEndsItsActionWithNothingWritten)
{
    SLVGame& game = SharedGame();
    Scene& scene = game.mGameScene;
    // Without a renderer there is no picture, so nothing is saved.
    gRenderer = nullptr;
    Written("Scenes/" + mName + ".png");
    scene.Requests().mSaveRequested = true;
    game.mSaveSceneFragmentRequest = mName;
    Written("Scenes/Fragments/" + mName + ".png");
    EXPECT_EQ(game.mPendingActions->RunGroupB(), 1);
    EXPECT_EQ(game.mPendingActions->RunGroupC(), 1);
    EXPECT_FALSE(scene.Requests().mSaveRequested);
    EXPECT_TRUE(game.mSaveSceneFragmentRequest.empty());
    EXPECT_FALSE(Exists("Scenes/" + mName + ".png"));
    EXPECT_FALSE(Exists("Scenes/Fragments/" + mName + ".png"));
    gRenderer = &TheGL().mRenderer;

    // A name that would leave its folder is refused before anything renders.
    game.mSaveSceneFragmentRequest = "..\\" + mName;
    EXPECT_EQ(game.mPendingActions->RunGroupC(), 1);
    EXPECT_FALSE(Exists("Scenes/" + mName + ".png"));
    EXPECT_TRUE(game.mSaveSceneFragmentRequest.empty());
}

// The frame's fragment save: the selection, cut out by the editor's owner,
// written with its thumbnail into the fragment folder; the fragment scene is
// empty again afterwards.
TEST_F(PendingActionsTest, FragmentSaveWritesTheSelectionWithItsThumbnail)
{
    SLVGame& game = SharedGame();
    SceneFragments fragments(game);
    game.mSceneFiles->SetFragmentHooks(&fragments);
    AddTO("wide.png", 180, 90).mSelected = true;
    AddTO("other.png", 90, 90);  // not selected: left out
    Written("Scenes/Fragments/" + mName + ".png");
    Written("Textures/Scenes/Fragments/" + mName);
    game.mSaveSceneFragmentRequest = mName;
    EXPECT_EQ(game.mPendingActions->RunGroupC(), 1);
    game.mSceneFiles->SetFragmentHooks(nullptr);
    EXPECT_TRUE(game.mSaveSceneFragmentRequest.empty());
    EXPECT_EQ(game.mSFScene.Terrain().mTOs.count, 0);

    const Decoded picture = DecodeFile(u"DATA:Scenes\\Fragments\\" + win::Utf8ToUtf16(mName) + u".png");
    EXPECT_EQ(picture.mWidth, 256);
    EXPECT_EQ(picture.mHeight, 256);
    Scene& copy = game.mCopyScene;
    ASSERT_TRUE(copy.FileIO().LoadScene(win::Utf8ToUtf16(mName), {.mFragment = true}));
    ASSERT_EQ(copy.Terrain().mTOs.count, 1);
    const RectF bounds = copy.Terrain().mTOs.data[0]->GetQuadBounds();
    EXPECT_NEAR(bounds.mP2.mX - bounds.mP1.mX, 4.0f, 1e-3f);
}

// The scene selected in the scene library, saved under a new name through
// the copy scene, with a thumbnail of its own; the game scene is untouched.
TEST_F(PendingActionsTest, LibrarySceneIsSavedUnderTheNewName)
{
    SLVGame& game = SharedGame();
    Scene& scene = game.mGameScene;
    SceneFragments fragments(game);
    game.mSceneFiles->SetFragmentHooks(&fragments);
    FileLibrary library;
    FileLibrary* const savedLibrary = gSceneLib;
    gSceneLib = &library;
    AddTO("wide.png", 180, 90);
    const std::string copyName = mName + "Copy";
    for (const std::string& name : {mName, copyName})
    {
        Written("Scenes/" + name + ".png");
        Written("Textures/Scenes/" + name);
    }
    scene.Requests().mSaveRequested = true;
    EXPECT_EQ(game.mPendingActions->RunGroupB(), 1);
    library.mSelectedName = win::Utf8ToUtf16(mName);

    game.mSaveLibrarySceneAsRequest = copyName;
    EXPECT_EQ(game.mPendingActions->RunGroupB(), 2);
    gSceneLib = savedLibrary;
    game.mSceneFiles->SetFragmentHooks(nullptr);
    EXPECT_TRUE(game.mSaveLibrarySceneAsRequest.empty());
    EXPECT_EQ(scene.mNames->mName, mName);

    const Decoded picture = DecodeFile(u"DATA:Scenes\\" + win::Utf8ToUtf16(copyName) + u".png");
    EXPECT_EQ(picture.mWidth, Side);
    Scene& copy = game.mCopyScene;
    copy.Clear();
    ASSERT_TRUE(copy.FileIO().LoadScene(win::Utf8ToUtf16(copyName)));
    EXPECT_EQ(copy.mNames->mName, copyName);
    EXPECT_EQ(copy.Terrain().mTOs.count, 1);
}

TEST_F(PendingActionsTest, LayerTextureTakesTheNextFreeNameAndGoesToTheTextureLibrary)
{
    SLVGame& game = SharedGame();
    Scene& scene = game.mGameScene;
    TO& to = AddTO("tall.png", 135, 270);
    to.mSelected = true;
    const std::string folder = "Textures/" + mName;
    // The scene's texture folder is the one the terrain picture lies in.
    fs::copy_file(mData + "/" + folder + "/tall.png", mData + "/" + folder + "/RenderedTexture.png");
    game.mCreateTextureRequest = "layer";
    game.mCreateTextureLayer = 0;
    game.mCreateTextureScale = 1.0f;
    EXPECT_EQ(game.mPendingActions->RunGroupC(), 2);
    ASSERT_EQ(mHooks.mAdded.size(), 1u);
    const std::u16string expected = u"Textures\\" + win::Utf8ToUtf16(mName) + u"\\RenderedTexture1.png";
    EXPECT_EQ(mHooks.mAdded[0], expected);
    const Decoded picture = DecodeFile(u"DATA:" + expected);
    EXPECT_NEAR(picture.mWidth, 270, 2);
    EXPECT_NEAR(picture.mHeight, 135, 2);
    EXPECT_TRUE(game.mCreateTextureRequest.empty());
    EXPECT_EQ(game.mCreateTextureLayer, 0);
    (void)scene;
}

TEST_F(PendingActionsTest, EscapeStopsTheDayLightBakeInTheSameFrame)
{
    SLVGame& game = SharedGame();
    Scene& scene = game.mGameScene;
    scene.mStep->mDayLightBaking = true;
    scene.DayLight().mDayLightBakeFlag = true;
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    escape.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    InputMan& input = static_cast<InputMan&>(*gGameInput);
    input.HandleEvent(escape);
    ASSERT_TRUE(input.IsKeyPressed(0, SDLK_ESCAPE));
    EXPECT_EQ(game.mPendingActions->RunGroupC(), 5);
    EXPECT_FALSE(scene.mStep->mDayLightBaking);
    EXPECT_TRUE(scene.DayLight().mDayLightBakeFlag) << "no reset ran";
    EXPECT_FALSE(input.IsKeyPressed(0, SDLK_ESCAPE)) << "the key is not seen again this frame";
    EXPECT_EQ(game.mPendingActions->RunGroupC(), 0);
    escape.type = SDL_KEYUP;
    input.HandleEvent(escape);
    input.EndFrame(VectorF());
}

TEST(PendingActions, DayLightProgressCountsInWholePercent)
{
    const std::pair<std::pair<int32_t, int32_t>, const char*> cases[] = {
        {{0, 40}, "Rendering day light animation... 0 %"},
        {{20, 40}, "Rendering day light animation... 50 %"},
        {{39, 40}, "Rendering day light animation... 97 %"},
        {{3, 0}, "Rendering day light animation... 0 %"},
    };
    for (const auto& [frames, text] : cases)
        EXPECT_EQ(PendingActions::DayLightProgressText(frames.first, frames.second), text);
}

// Names from scripts for the saves and loads: "..", both separators, a drive
// colon, a control character. Whatever the frame then does, nothing of that
// name turns up outside the data folder.
TEST_F(PendingActionsTest, ScriptNamesForFilesStayInsideTheDataFolder)
{
    SLVGame& game = SharedGame();
    Scene& scene = game.mGameScene;
    SceneFragments fragments(game);
    game.mSceneFiles->SetFragmentHooks(&fragments);
    AddTO("wide.png", 180, 90);
    Written("Scenes/" + mName + ".png");
    Written("Textures/Scenes/" + mName);
    scene.Requests().mSaveRequested = true;
    game.mPendingActions->RunGroupB();
    FileLibrary scenes;
    FileLibrary blueprints;
    FileLibrary* const saved[] = {gSceneLib, gBlueprintLib};
    gSceneLib = &scenes;
    gBlueprintLib = &blueprints;
    scenes.mSelectedName = win::Utf8ToUtf16(mName);

    const std::string marker = "Escaped" + mName;
    // As Lua literals: backslashes doubled, the control character escaped.
    const std::string names[] = {
        "..\\\\..\\\\" + marker, "../../" + marker, "..\\\\" + marker, "C:" + marker,
        "\\\\\\\\host\\\\" + marker, "/tmp/" + marker, marker + "\\1x", "Scenes\\\\..\\\\..\\\\" + marker,
    };
    LuaMan& lua = *scene.mRuntime->mLuaMan;
    for (const std::string& name : names)
        for (const char* method : {"SaveScene", "SaveSceneFragment", "SaveSelSceneAs", "SaveSelBPAs", "SaveSelPSAs", "SavePSToPSLib",
                                   "SavePSToMaterialPSLib", "LoadScene", "PlaySoundFilePreview", "StartDragItem",
                                   "DeleteDownloadedBP", "DeleteDownloadedScene", "SetSaveSceneAs"})
        {
            const std::string call = std::string("slv:") + method +
                                     (std::string(method) == "StartDragItem" ? "('scene', '" : "('") + name + "')";
            EXPECT_TRUE(lua.RunString(call, true)) << call;
        }
    lua.RunString("slv:SaveScene()", true);
    for (int frame = 0; frame < 3; ++frame)
    {
        game.mPendingActions->RunGroupA();
        game.mPendingActions->RunGroupB();
        game.mPendingActions->RunGroupC();
    }
    game.mSceneSwitcher->TakeSceneLoad();
    gSceneLib = saved[0];
    gBlueprintLib = saved[1];
    game.mSceneFiles->SetFragmentHooks(nullptr);

    const fs::path data = fs::weakly_canonical(fs::path(mData));
    std::error_code ec;
    for (const fs::path& outside : {data.parent_path(), data.parent_path().parent_path(), fs::path("/tmp")})
        for (fs::directory_iterator it(outside, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
            EXPECT_EQ(it->path().filename().string().find(marker), std::string::npos) << it->path();
    // Inside, nothing left its library folder for the data folder's top; what
    // a cleaned name wrote into its folder goes again.
    ec.clear();
    std::vector<fs::path> found;
    // Other test programs make and remove folders here meanwhile: a folder
    // that vanishes under the walk ends it instead of throwing.
    fs::recursive_directory_iterator it(data, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->path().filename().string().find(marker) != std::string::npos)
            found.push_back(it->path());
    for (const fs::path& path : found)
    {
        EXPECT_NE(path.parent_path(), data) << path;
        fs::remove_all(path, ec);
    }
}

}  // namespace SLV::test
