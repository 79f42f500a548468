/*
 * Builds the scene and the edited blueprint that undo tests change, and writes the scene body out
 * as bytes for comparison. The base fixture is set up first; then come the options and the picture
 * file, the scene objects, and last the blueprint, which is rebuilt into the editor once its
 * entries exist. Tear-down unhooks the game links before the base goes and the options after it.
 */
#include "persistence/UndoFixture.h"

#include "assembly/Blueprint.h"
#include "foundation/File.h"
#include "particles/PS.h"
#include "persistence/BlueprintEditLoads.h"
#include "persistence/BlueprintFileIO.h"
#include "persistence/SceneFileIO.h"
#include "persistence/SceneUndo.h"
#include "world/Light.h"
#include "world/SceneEditMode.h"
#include "world/SceneGameLinks.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneSetUp.h"
#include "world/SceneTerrain.h"
#include "world/SceneWorldCalls.h"
#include "world/TO.h"

namespace SLV::test {

namespace {


TO* AddRock(SceneCore& scene, SceneTerrain& terrain, const std::u16string& texture, const std::string& name,
            VectorF position)
{
    TO* to = terrain.AddTO();
    PutInScene(*to, NamesOf(scene));
    // The editor numbers every object it makes; a read scene numbers the rest.
    to->mSceneId = EditModeOf(scene).mNextEditId++;
    to->mName = name;
    to->mTextureFileName = texture;
    // Needs the file name set above, since the path is resolved from the object itself.
    to->SetTexture(to->ResolveTexturePath(), true);
    to->Move(position);
    return to;
}

}  // namespace

void UndoFixture::SetUp()
{
    BlueprintFixture::SetUp();
    mOptions = std::make_unique<SLVConfig>();
    gSLVOptions = mOptions.get();
    mUser = std::make_unique<UserConfig>();
    // Written before the rocks are added, because adding one loads this picture.
    Write("rock.png", ArtPng(std::vector<std::string>(16, std::string(16, '#'))));
    SceneCore& scene = *mCore;
    NamesOf(scene).mName = "Undo Scene";
    ListsOf(scene).mLayers.ResetToDefaults();
    mRockA = AddRock(scene, Own<SceneTerrain>(), Name("rock.png"), "Rock A", VectorF(10.0f, 0.0f));
    mRockB = AddRock(scene, Own<SceneTerrain>(), Name("rock.png"), "Rock B", VectorF(-10.0f, 0.0f));
    mLight = ListsOf(scene).mLights.AddLight(true);
    mLight->mName = "Lamp";
    mLight->mPosition = VectorF(0.0f, 5.0f);
    mLight->mSceneID = 5;
    mSmoke = ListsOf(scene).mPSs.AddPS();
    mSmoke->mScene = NamesOf(scene).mScene;
    mSmoke->mName = "Smoke";
    mSmoke->mIncludeInScene = true;
    mSmoke->mSceneID = 6;
    // Above the ids 5 and 6 given by hand, so that an object made later cannot take either.
    EditModeOf(scene).mNextEditId = 7;
    Own<SceneSetUp>().ComputeLayers();

    Own<BlueprintEditLoads>().ClearBlueprintForEditing();
    Blueprint& blueprint = Edited().mBlueprint;
    blueprint.mName = "Cart";
    AddMO(blueprint, "Body", "box.png", VectorF(0.0f, 0.0f), true);
    AddMO(blueprint, "Wheel", "red.png", VectorF(2.0f, 0.0f));
    blueprint.mMOs.selected = 0;
    RebuildEdited();

    mSkips = 0;
    // The callback gets this pointer back untyped and casts it to int32_t, so both must keep the
    // counter's type.
    mGameLinks.game = &mSkips;
    mGameLinks.skipClockFrame = [](void* skips) { ++*static_cast<int32_t*>(skips); };
    Own<SceneUndo>().mGameLinks = &mGameLinks;
}

void UndoFixture::TearDown()
{
    Own<SceneUndo>().mGameLinks = nullptr;
    BlueprintFixture::TearDown();
    // Cleared before the owner is reset, so the global never points at destroyed options.
    gSLVOptions = nullptr;
    mOptions.reset();
    mUser.reset();
}

std::string UndoFixture::Body()
{
    File file;
    Own<SceneFileIO>().WriteScene(file);
    // The explicit size keeps zero bytes inside the binary body, where a plain C string would
    // stop.
    return std::string(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetSize()));
}

void UndoFixture::RebuildEdited() const
{
    Own<BlueprintFileIO>().BuildAssemblyFromBlueprint(EditModeOf(mCore)->mEditAssembly, {.mIntoBlueprintEditor = true},
                                                      {.mRefresh = true});
}

}  // namespace SLV::test
