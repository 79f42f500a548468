/*
 * Checks what a Joint draws by reading back the meshes it fills: mMeshes[0] and [1] for the icons,
 * [2] for the editor shape, [3] for the blueprint figure and [6] for the impulse line. SetUp
 * places two unit boxes side by side, centred at (10, 5) and (11, 5); a test ties them with
 * MakeJoint, calls a Draw method and compares vertices and colours. The expected coordinates
 * follow from those centres and the local anchors, so moving a box changes them. One test covers
 * the text form written by operator<< instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "../render/PictureFixtures.h"
#include "assembly/Assembly.h"
#include "common/SharedLinkTables.h"
#include "common/ShippedData.h"
#include "foundation/settings/SLVConfig.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "render/Texture.h"

namespace SLV {
namespace {

// Joints on two unit boxes, with the texture managers around them so that the
// icons load the shipped pictures.
class JointDrawTest : public test::TextureFolderTest
{
protected:
    void SetUp() override
    {
        TextureFolderTest::SetUp();
        test::InstallShippedData({"Textures/Editor/joint2.png", "Textures/Editor/joint.png"});
        mConfig = std::make_unique<SLVConfig>();
        Box(mA, {10.0f, 5.0f}, "left");
        Box(mB, {11.0f, 5.0f}, "right");
    }
    void TearDown() override
    {
        // The joint points at the MOs and goes first, while the config and the base fixture are
        // still up; the rest is undone in the reverse order of SetUp.
        mJoint.reset();
        mConfig.reset();
        TextureFolderTest::TearDown();
    }

    // Gives the MO a square outline around its own origin, so local coordinates inside it run from
    // -0.5 to 0.5. A failed ASSERT_TRUE returns from this helper; since SetUp is the caller, the
    // fatal failure also keeps the test body from running.
    static void Box(MO& mo, VectorF centre, const char* name)
    {
        BasicArray<VectorF> outline;
        outline.SetSize(4, 4);
        outline.data[0] = {-0.5f, -0.5f};
        outline.data[1] = {0.5f, -0.5f};
        outline.data[2] = {0.5f, 0.5f};
        outline.data[3] = {-0.5f, 0.5f};
        uint8_t error = 0;
        ASSERT_TRUE(mo.mShape.Create(outline, 0.3f, error, true));
        mo.ResetOutlineBuffers(outline);
        mo.SetPositionAndOrientation(centre, 0.0f, true);
        mo.mName = name;
    }

    // Replaces the fixture's joint: the previous one is destroyed, so a reference from an earlier
    // call, or to one of its meshes, is dead afterwards. The MO pointers are set directly and
    // AddJoint is not called. A null b makes a world joint.
    Joint& MakeJoint(MO* a, MO* b, VectorF pointA, VectorF pointB)
    {
        mJoint = std::make_unique<Joint>();
        mJoint->mLinks = &test::SharedLinkTables().physics;
        mJoint->mMOA = a;
        mJoint->mMOB = b;
        mJoint->mWorldJoint = b == nullptr;
        mJoint->mPointA = pointA;
        mJoint->mPointB = pointB;
        return *mJoint;
    }

    // The colours of a line mesh that are not the given one.
    static int CountColor(const Mesh& mesh, const ColorRGBA& color)
    {
        // Counts the entries equal to color. Colours are held per vertex, so a line of a single
        // colour adds 2.
        int n = 0;
        for (int32_t i = 0; i < mesh.mColors.count; ++i)
            n += mesh.mColors.data[i] == color;
        return n;
    }

    std::unique_ptr<SLVConfig> mConfig;
    MO mA;
    MO mB;
    std::unique_ptr<Joint> mJoint;
};

TEST_F(JointDrawTest, IconsAreTexturedQuadsOnAnchorA)
{
    // Anchor A at (0.5, 0) in a box centred at (10, 5) is (10.5, 5) in the world. The argument of
    // the icon calls is the opacity: 0.5 x 255 = 127.5 is expected as 128.
    Joint& j = MakeJoint(&mA, &mB, {0.5f, 0.0f}, {-0.5f, 0.0f});
    j.DrawIcon(0.5f);
    j.DrawIconAlt(1.0f);
    const struct
    {
        const Mesh& mesh;
        const char16_t* picture;
        uint8_t alpha;
    } cases[] = {{j.mMeshes[0], u"Editor\\joint2.png", 128}, {j.mMeshes[1], u"Editor\\joint.png", 255}};
    for (const auto& c : cases)
    {
        ASSERT_NE(c.mesh.mTexture, nullptr) << "the shipped icon did not load";
        EXPECT_EQ(c.mesh.mTexture->mFileName, c.picture);
        ASSERT_EQ(c.mesh.mVertices.count, 4);
        EXPECT_EQ(c.mesh.mTriangles.count, 2);
        // The bounds start at the first vertex and grow over all four, so the check does not
        // depend on the order of the corners.
        RectF box(c.mesh.mVertices.data[0], c.mesh.mVertices.data[0]);
        for (int32_t v = 0; v < 4; ++v)
        {
            const VectorF& p = c.mesh.mVertices.data[v];
            box = RectF(std::min(box.mP1.mX, p.mX), std::min(box.mP1.mY, p.mY), std::max(box.mP2.mX, p.mX),
                        std::max(box.mP2.mY, p.mY));
            EXPECT_EQ(c.mesh.mColors.data[v], ColorRGBA(255, 255, 255, c.alpha));
        }
        EXPECT_NEAR(box.mP1.mX, 10.3f, 1e-5f);
        EXPECT_NEAR(box.mP2.mX, 10.7f, 1e-5f);
        EXPECT_NEAR(box.mP1.mY, 4.8f, 1e-5f);
        EXPECT_NEAR(box.mP2.mY, 5.2f, 1e-5f);
    }
}

TEST_F(JointDrawTest, ImpulseLineGrowsWithTheRootOfTheImpulse)
{
    Joint& j = MakeJoint(&mA, &mB, {0.5f, 0.0f}, {-0.5f, 0.0f});
    j.mConstraint = VectorF(0.0f, 16.0f);
    j.DrawLines(false);
    // Held by reference, so the same variable shows the result of each later DrawLines call.
    const Mesh& mesh = j.mMeshes[6];
    ASSERT_EQ(mesh.mVertices.count, 2);
    EXPECT_EQ(mesh.mVertices.data[0], VectorF(10.5f, 5.0f));
    EXPECT_NEAR(mesh.mVertices.data[1].mX, 10.5f, 1e-6f);
    EXPECT_NEAR(mesh.mVertices.data[1].mY, 7.0f, 1e-6f) << "0.5 x sqrt(16) along the impulse";
    EXPECT_EQ(mesh.mColors.data[0], ColorRGBA(50, 50, 255, 255));
    EXPECT_EQ(mesh.mColors.data[1], ColorRGBA(50, 255, 255, 255));
    j.DrawLines(true);
    EXPECT_EQ(mesh.mColors.data[0], ColorRGBA(50, 255, 255, 255));

    // The mesh still holds the two points of the last draw; without MO A the call must empty it
    // rather than leave the old line standing.
    j.mMOA = nullptr;
    j.DrawLines(false);
    EXPECT_EQ(mesh.mVertices.count, 0);
}

TEST_F(JointDrawTest, EditorShapeShowsAnchorsMountAndSlide)
{
    const ColorRGBA yellow(255, 255, 0, 255), pale(255, 255, 225, 255), red(255, 0, 0, 255), green(0, 255, 0, 255);
    const ColorRGBA crossB(0, 128, 255, 255);
    const float size = 2.0f;
    // Lines (two points each): circle 16, cross 2 or mount circle 16, cross at B 2, arms 2, slide 3.
    const struct
    {
        const char* what;
        bool selected;
        VectorF pointA;
        bool mount;
        bool slide;
        int lines;
        ColorRGBA base;
    } cases[] = {
        {"plain", false, {0.4f, 0.0f}, false, false, 16 + 2 + 2, pale},
        {"selected", true, {0.4f, 0.0f}, false, false, 2 + 16 + 2 + 2, yellow},
        {"mount", false, {0.4f, 0.0f}, true, false, 16 + 16 + 2, pale},
        {"slide", false, {0.4f, 0.0f}, false, true, 16 + 2 + 2 + 3, pale},
        {"anchor outside", false, {0.8f, 0.0f}, false, false, 16 + 2 + 2, red},
    };
    for (const auto& c : cases)
    {
        Joint& j = MakeJoint(&mA, &mB, c.pointA, {-0.4f, 0.0f});
        j.mIsMountJoint = c.mount;
        if (c.slide)
        {
            j.SetSlideJoint(true);
            j.SetSlidePoint2({0.0f, 0.3f});
        }
        j.DrawEditorShape(c.selected, size, crossB);
        const Mesh& mesh = j.mMeshes[2];
        ASSERT_EQ(mesh.mVertices.count, 2 * c.lines) << c.what;
        // With the anchor outside its box the whole shape turns red, the cross at B included.
        // Otherwise the base colour covers what remains after the two lines at B, the slide lines
        // and the two selection lines: the selected case gives 22 - 2 - 2 = 18 lines, or 36
        // colours.
        const bool outside = c.base == red;
        EXPECT_EQ(CountColor(mesh, c.base), outside ? 2 * c.lines : 2 * (c.lines - 2 - (c.slide ? 3 : 0) -
                                                                       (c.selected ? 2 : 0)))
            << c.what;
        EXPECT_EQ(CountColor(mesh, crossB), outside ? 0 : 4) << c.what;
        EXPECT_EQ(CountColor(mesh, green), c.slide ? 6 : 0) << c.what;
        // The first circle point lies 1.1 x 0.1 x size from anchor A.
        const int first = c.selected ? 4 : 0;
        // The two extra lines of a selected joint come first in the mesh, so its circle starts at
        // vertex 4 instead of 0.
        const VectorF anchor = mA.GetWorldPointFromLocalPoint(c.pointA);
        EXPECT_NEAR((mesh.mVertices.data[first] - anchor).GetLength(), 0.22f, 1e-5f) << c.what;
        if (c.mount)
        {
            // The mount circle follows the 16 lines of the first circle, hence vertex 32; its
            // radius is 0.33 x 0.22.
            EXPECT_NEAR((mesh.mVertices.data[32] - anchor).GetLength(), 0.0726f, 1e-5f) << c.what;
        }
    }

    // A world joint marks its fixed point; a gear without MO A draws nothing.
    Joint& world = MakeJoint(&mA, nullptr, {0.5f, 0.0f}, {});
    world.mWorldPoint = VectorF(3.0f, 4.0f);
    world.DrawEditorShape(false, size, crossB);
    const Mesh& wire = world.mMeshes[2];
    ASSERT_EQ(wire.mVertices.count, 2 * (16 + 2 + 2));
    // Vertex 36 comes after the 18 lines at anchor A and starts the cross at the fixed point, 0.1
    // x size = 0.2 to its left.
    EXPECT_EQ(wire.mVertices.data[36], VectorF(2.8f, 4.0f));
    Joint& gear = MakeJoint(nullptr, &mB, {}, {});
    gear.mGearJoint = true;
    gear.DrawEditorShape(true, size, crossB);
    EXPECT_EQ(gear.mMeshes[2].mVertices.count, 0);
}

// Names are printed in quotes, so a bare nil or No cannot be mistaken for a body or blueprint of
// that name.
TEST_F(JointDrawTest, TextFormNamesBodiesAndBlueprint)
{
    Assembly assembly;
    assembly.mBlueprint.mName = "Kelvan";
    const struct
    {
        MO* a;
        MO* b;
        Assembly* assembly;
        const char* text;
    } cases[] = {
        {&mA, &mB, nullptr, R"(Joint, name: "knee"; obj A: "left"; obj B: "right"; linked to Blueprint: No)"},
        {&mA, nullptr, &assembly, R"(Joint, name: "knee"; obj A: "left"; obj B: nil; linked to Blueprint: "Kelvan")"},
        {nullptr, nullptr, nullptr, R"(Joint, name: "knee"; obj A: nil; obj B: nil; linked to Blueprint: No)"},
    };
    for (const auto& c : cases)
    {
        Joint& j = MakeJoint(c.a, c.b, {}, {});
        j.mName = "knee";
        j.mAssemblyLinked = c.assembly;
        std::ostringstream out;
        out << j;
        EXPECT_EQ(out.str(), c.text);
    }
}

TEST_F(JointDrawTest, BlueprintFigureLiftsEachAnchorToItsMOsDepth)
{
    Assembly assembly;
    // The order of adding matters: index 0 puts mA at depth 0 and index 1 puts mB at -0.25.
    assembly.mMOs.Add(&mA);
    assembly.mMOs.Add(&mB);
    Joint& j = MakeJoint(&mA, &mB, {0.4f, 0.0f}, {-0.4f, 0.0f});
    j.mAssemblyLinked = &assembly;
    j.mIsMountJoint = true;
    j.DrawBlueprintEditorShape(false, 2.0f);
    const Mesh& mesh = j.mMeshes[3];
    // Circle and mount circle at A, circle at B, the pin between them.
    ASSERT_EQ(mesh.mVertices3D.count, 2 * (16 + 16 + 16 + 1));
    // Vertices run in drawing order: 0 to 31 the circle at A, 32 to 63 the mount circle, 64 to 95
    // the circle at B, then 96 and 97 the pin, whose ends lie at different depths.
    EXPECT_EQ(mesh.mVertices3D.data[0].mZ, 0.0f);
    EXPECT_EQ(mesh.mVertices3D.data[64].mZ, -0.25f) << "the second MO one depth step behind, as it is drawn";
    EXPECT_EQ(mesh.mVertices3D.data[96].mZ, 0.0f);
    EXPECT_EQ(mesh.mVertices3D.data[97].mZ, -0.25f);

    Joint& lone = MakeJoint(&mA, nullptr, {}, {});
    lone.DrawBlueprintEditorShape(false, 2.0f);
    EXPECT_EQ(lone.mMeshes[3].mVertices3D.count, 0);
}

}  // namespace
}  // namespace SLV
