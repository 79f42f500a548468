// The developers' read-outs on the shared scene: the physics debug views,
// the log panel's columns, the blueprint editor's information panel and the
// memory report.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "assembly/Assembly.h"
#include "common/SharedOwners.h"
#include "common/ShippedData.h"
#include "editor/SceneDebugPanels.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "gameplay/SceneServices.h"
#include "physics/MO.h"
#include "render/Mesh.h"
#include "render/PictureMan.h"
#include "render/TextureMan.h"
#include "world/SceneCameras.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"

namespace SLV {
namespace {

const ColorRGBA White{255, 255, 255, 255};

// Binds each case to the shared scene in edit mode with an 800 x 600 camera viewport. That scene
// outlives the case, so whatever a case changes in it has to be put back, here or in the case
// itself.
class SceneDebugPanelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The logger and the managers are made only where none exist yet; otherwise the pointers
        // stay null and the case owns nothing to free.
        if (!gSLVLogger)
            mLogger = std::make_unique<SLVLogger>();
        mScene.emplace(EditedSceneOf(*NamesOf(test::SharedCore()).mScene));
        test::InstallShippedData({"Textures/Fonts/FontWhite32.png"});
        if (!gTextureMan)
        {
            mPictures = std::make_unique<PictureMan>();
            mTextures = std::make_unique<TextureMan>();
        }
        EditModeOf(mScene->core).mEditMode = true;
        mScene->cameras.mEditCamera.mViewportSize = VectorF(800.0f, 600.0f);
        // Cases put null or the address of a local assembly here, so the scene's own pointer is
        // kept for TearDown.
        mSavedEdited = EditModeOf(mScene->core).mEditAssembly;
    }
    void TearDown() override
    {
        // Deletes from the end back to the count a case noted before adding. A case that notes
        // nothing leaves the mark at 0, and the list is then emptied.
        while (ListsOf(mScene->core).mMOs.count > mMOsBefore)
            ListsOf(mScene->core).mMOs.Delete(ListsOf(mScene->core).mMOs.count - 1);
        EditModeOf(mScene->core).mEditAssembly = mSavedEdited;
        mScene->services.mPhysicsDebugDecimals = 0;
        EditModeOf(mScene->core).mEditMode = false;
        // The shared scene outlives this case's texture manager.
        for (Mesh* mesh :
             {&Slot(SceneServices::PhysicsDebugSlot), &Slot(SceneServices::BlueprintInfoSlot), &mScene->drawing.mHUDMesh})
            mesh->Reset();
    }
    MO* AddMO(const VectorF& position, float mass)
    {
        MO* mo = ListsOf(mScene->core).mMOs.AddNew();
        mo->mPosition = position;
        mo->mMass = mass;
        return mo;
    }
    Mesh& Slot(SceneServices::HUDMeshSlot slot) { return mScene->services.HUDMesh(slot); }
    // The mesh holds exactly these texts, in order.
    static void ExpectTexts(const Mesh& mesh, const std::vector<std::tuple<std::string, VectorF, float, ColorRGBA>>& texts)
    {
        // The expected texts go through the same AddTextAt into a second mesh, so the check covers
        // string, place, size, colour and order without writing out glyph corners.
        Mesh expected;
        ASSERT_TRUE(expected.UseDefaultFont());
        for (const auto& [text, at, size, color] : texts)
            expected.AddTextAt(text, at, size, color);
        // Equal counts come first because the loop indexes both meshes with one range. A failed
        // ASSERT leaves only this helper, and the calling case goes on.
        ASSERT_EQ(mesh.mVertices.count, expected.mVertices.count);
        for (int32_t i = 0; i < mesh.mVertices.count; ++i)
        {
            ASSERT_EQ(mesh.mVertices.data[i], expected.mVertices.data[i]) << i;
            ASSERT_EQ(mesh.mColors.data[i], expected.mColors.data[i]) << i;
        }
    }

    // Members are destroyed from the last to the first, so the textures go before the pictures and
    // the logger goes last.
    std::unique_ptr<SLVLogger> mLogger;
    std::unique_ptr<PictureMan> mPictures;
    std::unique_ptr<TextureMan> mTextures;
    Assembly* mSavedEdited = nullptr;  // the scene's own, put back after the case
    std::optional<EditedScene> mScene;
    int32_t mMOsBefore = 0;
};

TEST_F(SceneDebugPanelsTest, PhysicsViewsDrawOnlyInEditModeAndNeverView9)
{
    mMOsBefore = ListsOf(mScene->core).mMOs.count;
    // The text check below expects exactly one weight, so an object already in the scene would add
    // a text and break it.
    ASSERT_EQ(mMOsBefore, 0);
    const VectorF world(3.0f, 2.0f);
    AddMO(world, 12.5f);
    // The layer transform turns the world point into a fraction of the view. Multiplied by 800 and
    // 600 and cut to whole pixels, it is where the weight is expected.
    const VectorF f = ListsOf(mScene->core).mLayers.InvertLayerTransform(world, 0);
    const VectorF at(float(int32_t(f.mX * 800.0f)), float(int32_t(f.mY * 600.0f)));
    const ColorRGBA green(0, 255, 0, 255);
    Mesh& mesh = Slot(SceneServices::PhysicsDebugSlot);
    struct Case
    {
        int32_t mMode;
        bool mEdit;
        bool mDrawn;
    };
    // The one drawn case comes last, so edit mode is on and the mesh holds view 1 when its texts
    // are compared after the loop.
    for (const Case& c : {Case{0, true, false}, Case{9, true, false}, Case{1, false, false}, Case{8, false, false},
                          Case{1, true, true}})
    {
        EditModeOf(mScene->core).mEditMode = c.mEdit;
        SceneDebugPanels(*mScene).DrawPhysicsDebugView(c.mMode);
        EXPECT_EQ(mesh.mVertices.count > 0, c.mDrawn) << c.mMode << c.mEdit;
    }
    // The title at the middle of the bottom, then the mass with the decimals asked for.
    ExpectTexts(mesh, {{"OBJECT WEIGHTS", VectorF(400.0f, 30.0f), 12.0f, green}, {"12", at, 8.0f, green}});
    // The mass 12.5 reads "12" with 0 decimals and "12.5" with 1. TearDown sets the count back to
    // 0.
    mScene->services.mPhysicsDebugDecimals = 1;
    SceneDebugPanels(*mScene).DrawPhysicsDebugView(1);
    ExpectTexts(mesh, {{"OBJECT WEIGHTS", VectorF(400.0f, 30.0f), 12.0f, green}, {"12.5", at, 8.0f, green}});
}

TEST_F(SceneDebugPanelsTest, ALogPanelTallerThanTheScreenGoesOnInColumns)
{
    Mesh mesh;
    ASSERT_TRUE(mesh.UseDefaultFont());
    // Traced: the title is at y 125, "a" at 115, and the empty line uses up 105 without drawing.
    // The next y would be 95, below 100, so "b" opens a column at x 410 and y 600 - 100 = 500.
    // StartColumn then forces x 810 for "c".
    SceneDebugPanels::LogPen pen{mesh, VectorF(10.0f, 125.0f), 600.0f};
    pen.AddTitle("T");
    pen.AddLine("a");
    pen.AddLine("");
    pen.AddLine("b");
    pen.StartColumn();
    pen.AddLine("c");
    // Lines 10 apart; below y = 100 the next goes 400 right, 100 below the top.
    ExpectTexts(mesh, {{"T", VectorF(10.0f, 125.0f), 8.0f, ColorRGBA(255, 0, 0, 255)},
                       {"a", VectorF(10.0f, 115.0f), 8.0f, White},
                       {"b", VectorF(410.0f, 500.0f), 8.0f, White},
                       {"c", VectorF(810.0f, 500.0f), 8.0f, White}});

    // The whole panel from near the bottom of a short screen stays on it and spreads right.
    const VectorI viewport = StepOf(mScene->core).mViewport;
    StepOf(mScene->core).mViewport = VectorI(800, 300);
    Mesh& hud = mScene->drawing.mHUDMesh;
    ASSERT_TRUE(hud.UseDefaultFont());
    SceneDebugPanels(*mScene).DrawLogPanel(VectorF(10.0f, 150.0f));
    // The viewport belongs to the shared scene, so it is put back before the first ASSERT that
    // could leave the case.
    StepOf(mScene->core).mViewport = viewport;
    ASSERT_GT(hud.mVertices.count, 0);
    float right = 0.0f;
    for (int32_t i = 0; i < hud.mVertices.count; ++i)
    {
        const VectorF& v = hud.mVertices.data[i];
        right = std::max(right, v.mX);
        // In a height of 300 a new column starts at 200, so 208 leaves room for one text of size 8
        // there, while 90 is 10 below the lowest line start of 100.
        ASSERT_GE(v.mY, 90.0f) << i;
        ASSERT_LE(v.mY, 208.0f) << i;
    }
    // Columns start at x 10, 410 and 810, so a vertex beyond 810 shows that the panel reached its
    // third column.
    EXPECT_GT(right, 810.0f);
    hud.UseDefaultFont();
}

TEST_F(SceneDebugPanelsTest, TheBlueprintPanelBlinksItsProblemAtTwoHertz)
{
    Mesh& mesh = Slot(SceneServices::BlueprintInfoSlot);
    const VectorF size(600.0f, 400.0f);
    EditModeOf(mScene->core).mEditAssembly = nullptr;
    SceneDebugPanels(*mScene).DrawBlueprintEditInfo(size);
    ExpectTexts(mesh, {{"blueprint editing error", VectorF(230.0f, 352.0f), 8.0f, White}});

    // A blueprint without a name cannot be saved: its problem blinks between full and half alpha.
    Assembly assembly;
    // The scene now points at a local. It is cleared at the end of the case, and TearDown replaces
    // it if an ASSERT leaves early.
    EditModeOf(mScene->core).mEditAssembly = &assembly;
    const std::string problem = assembly.mBlueprint.Validate();
    ASSERT_FALSE(problem.empty());
    // One blink lasts 0.5 seconds: alpha 128 in the first quarter second, 255 in the second. The
    // time 0.8 is 0.3 into its period, hence 255.
    const std::pair<float, uint8_t> times[] = {{0.0f, 128}, {0.24f, 128}, {0.25f, 255}, {0.49f, 255}, {0.5f, 128},
                                               {0.8f, 255}};
    for (const auto& [time, alpha] : times)
    {
        mScene->services.mRealTime = time;
        SceneDebugPanels(*mScene).DrawBlueprintEditInfo(size);
        ASSERT_GT(mesh.mColors.count, 0);
        // Only the first colour is read, so this also requires the problem to be the first text
        // put into the mesh.
        EXPECT_EQ(mesh.mColors.data[0], ColorRGBA(255, 55, 55, alpha)) << time;
    }
    mScene->services.mRealTime = 0.0f;
    EditModeOf(mScene->core).mEditAssembly = nullptr;
}

TEST_F(SceneDebugPanelsTest, TheMemoryReportWritesItsBlocksWithGroupedNumbers)
{
    // The mark is set before the two objects are added, so TearDown removes just these. The
    // expected "( 2 )" needs a list that was empty before.
    mMOsBefore = ListsOf(mScene->core).mMOs.count;
    AddMO(VectorF(), 1.0f);
    AddMO(VectorF(), 1.0f);
    const std::string text = SceneDebugPanels(*mScene).GetMemoryReport();
    size_t at = 0;
    for (const std::string& part :
         {"SCENE: " + NamesOf(mScene->core).mFileName + "\r\n\r\n", std::string(" WorldGrid:\r\n  buffers: "),
          " TOs:  ( " + IntToString(mScene->terrain.mTOs.count) + " )\r\n  meshes: ", std::string("  parameters: "),
          std::string(" MOs:  ( 2 )\r\n  meshes: "), std::string("  polygons: "),
          "  parameters: " + IntToStringGrouped(int32_t(2 * sizeof(MO))) + "\r\n\r\n", std::string(" PSs:  ( ")})
    {
        const size_t found = text.find(part, at);
        ASSERT_NE(found, std::string::npos) << part;
        at = found + part.size();
    }
    // Below 1000 the number would have no group separator, so this keeps the comma check that
    // follows meaningful.
    ASSERT_GE(2 * sizeof(MO), 1000u);
    EXPECT_NE(text.find(','), std::string::npos);
    // Every line ends with "\r\n", and nothing follows the last.
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\n')
        {
            ASSERT_EQ(text[i - 1], '\r') << i;
        }
    }
}

}  // namespace
}  // namespace SLV
