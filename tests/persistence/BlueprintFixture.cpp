/*
 * Builds small blueprints in a scene of its own and sends them through BlueprintFileIO to and from
 * a scratch library. AddMO and AddJoint only fill blueprint entries; Build turns these into scene
 * objects, Save writes the assembly and Load reads a file into a fresh one. SetUp creates the
 * scene, the library and the list of folders belonging to it, and TearDown removes them again. The
 * helpers share that scene and library, so they work only between the two.
 */
#include "persistence/BlueprintFixture.h"

#include <filesystem>

#include "foundation/Drives.h"
#include "foundation/File.h"
#include "gameplay/SceneContent.h"
#include "persistence/BlueprintFileIO.h"
#include "platform/win/WinApi.h"
#include "world/SceneIdentity.h"
#include "world/SceneLists.h"
#include "world/SceneWorldCalls.h"

namespace SLV::test {

namespace fs = std::filesystem;

void BlueprintFixture::SetUp()
{
    TextureFolderTest::SetUp();
    // Eight rows of eight characters, one per pixel; the two pictures differ only in their letter.
    Write("box.png", ArtPng(std::vector<std::string>(8, std::string(8, '#'))));
    Write("red.png", ArtPng(std::vector<std::string>(8, std::string(8, 'R'))));
    mScene = MakeScene();
    mCore = &CoreOf(*mScene);
    // Saving records this id among the blueprint's authors, so tests can look for it there.
    Own<SceneIdentity>().mAuthorId = "tester-box";
    mData = std::make_unique<TempDataFolder>();
    // The order fixes the indexes: 0 is Scripts, 1 is Textures, 2 is Audio, and tests pick folders
    // by them. mData must exist by now because Library() reads its path.
    for (const char16_t* root : {u"Scripts\\", u"Textures\\", u"Audio\\"})
        mOwnFolders.push_back(win::NativePath(ResolvePath(u"DATA:" + std::u16string(root) + Library())));
    mScriptsNative = mOwnFolders[0];
}

void BlueprintFixture::TearDown()
{
    // Points into the scene, so it is cleared before the scene goes.
    mCore = nullptr;
    mScene.reset();
    // With an error code remove_all does not throw, so one folder that cannot be deleted does not
    // stop the rest of the cleanup.
    std::error_code ignored;
    for (const std::string& folder : mOwnFolders)
        fs::remove_all(folder, ignored);
    mData.reset();
    TextureFolderTest::TearDown();
}

std::string BlueprintFixture::Texture(const std::string& file) const
{
    const std::u16string name = Name(file);
    // Narrows each UTF-16 unit to one char, so file names have to be plain ASCII.
    return std::string(name.begin(), name.end());
}

BlueprintMO& BlueprintFixture::AddMO(Blueprint& b, const std::string& name, const std::string& file,
                                     VectorF position, bool master) const
{
    BlueprintMO& mo = *b.mMOs.AddNew();
    mo.mName = name;
    mo.mTextureFile = Texture(file);
    mo.mPosition = position;
    mo.mMaster = master;
    return mo;
}

// Objects are referred to by name, so a and bName must match the names given to AddMO; an empty
// bName makes a joint with no second object.
BlueprintJoint& BlueprintFixture::AddJoint(Blueprint& b, const std::string& name, const std::string& a,
                                           const std::string& bName, VectorF anchorA, VectorF anchorB) const
{
    BlueprintJoint& joint = *b.mJoints.AddNew();
    joint.mName = name;
    joint.mObjAName = a;
    joint.mObjBName = bName;
    joint.mObjAPos = anchorA;
    joint.mObjBPos = anchorB;
    // Comes before the selection so that index 0 refers to an existing pose.
    joint.mPoses.EnsureIdlePose();
    joint.mPoses.mSelected = 0;
    return joint;
}

Assembly* BlueprintFixture::NewAssembly(const std::string& name) const
{
    Assembly* assembly = ListsOf(mCore)->mAssemblies.Add();
    PutInScene(*assembly, NamesOf(test::CoreOf(*mScene)));
    assembly->mBlueprint.mName = name;
    return assembly;
}

bool BlueprintFixture::Build(Assembly* assembly, VectorF position, float angle, bool refresh, bool moveOnly,
                             bool hologram, float hue, float darkening) const
{
    return Own<BlueprintFileIO>().BuildAssemblyFromBlueprint(
        assembly,
        {.mPosition = position, .mAngle = angle, .mHologram = hologram, .mHueShift = hue, .mDarkening = darkening},
        {.mRefresh = refresh, .mMoveOnly = moveOnly});
}

bool BlueprintFixture::Save(Assembly* assembly, const std::string& type) const
{
    File picture;
    // Both temporary pictures live until the end of the statement, so the pointer stays valid
    // during the copy, and equal input gives an equal size.
    picture.SaveBytes(ArtPng({"#"}).data(), int(ArtPng({"#"}).size()));
    return Own<BlueprintFileIO>().SaveBlueprintFile(Library(), assembly, picture, false, type, true, false, RectF());
}

Assembly* BlueprintFixture::Load(const std::string& name, bool startPose, int32_t scriptMode,
                                 const std::u16string& explicitPath) const
{
    Assembly* assembly = ListsOf(mCore)->mAssemblies.Add();
    PutInScene(*assembly, NamesOf(test::CoreOf(*mScene)));
    if (Own<BlueprintFileIO>().LoadBlueprintFile(
            {.mFolder = Library(),
             .mFileName = win::Utf8ToUtf16(name + ".png"),
             .mExplicitPath = explicitPath,
             .mScriptMode = scriptMode,
             .mRead = {.mPlacement = {.mPosition = {5.0f, 5.0f}}, .mChooseStartPose = startPose}},
            assembly))
        return assembly;
    // Takes back the assembly added above, so a failed load leaves the scene's lists as they were.
    Own<SceneContent>().DeleteAssembly(assembly);
    return nullptr;
}

std::u16string BlueprintFixture::Library() const
{
    // Drops the five characters of "DATA:", so that SetUp can put a root such as "Scripts" between
    // the drive and the library folder.
    return mData->DrivePath().substr(5);
}

}  // namespace SLV::test
