// How activity entries show: preview pictures from real blueprint files,
// their traced outlines and markers, and the labels of their links.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/ActivityFixtures.h"
#include "foundation/Drives.h"
#include "geometry/PictureShape.h"
#include "platform/win/WinApi.h"
#include "render/Picture.h"
#include "render/PictureFixtures.h"
#include "render/PictureMan.h"
#include "render/TextureMan.h"
#include "world/SceneDrawing.h"
#include "world/SceneStep.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

// Entries show the blueprint file itself ("..\Blueprints\" + name below
// "Textures"), so the files are also written into the data drive's own
// "Blueprints" folder under names unique to the process.
class ActivityDisplayTest : public test::ActivityTest
{
protected:
    // The managers and both folders must exist before a test asks an entry for its picture. The
    // folders lie on the DATA drive, apart from the temporary libraries that the base fixture
    // makes.
    void SetUp() override
    {
        ActivityTest::SetUp();
        mPictures = std::make_unique<PictureMan>();
        mTextures = std::make_unique<TextureMan>();
        mBlueprintsFolder = win::NativePath(ResolvePath(u"DATA:Blueprints"));
        fs::create_directories(mBlueprintsFolder);
        // Texture names are below "Textures", which the ".." climbs out of.
        fs::create_directories(win::NativePath(ResolvePath(u"DATA:Textures")));
    }
    void TearDown() override
    {
        // The scene goes first, while the texture and picture managers still exist, and those go
        // in the reverse order of their creation. The base TearDown resets the scene again, which
        // does nothing on an empty pointer.
        mScene.reset();
        mTextures.reset();
        mPictures.reset();
        // With an error code a file that is already gone does not throw, so the rest of the
        // teardown still runs.
        std::error_code ec;
        for (const std::string& file : mWritten)
            fs::remove(file, ec);
        ActivityTest::TearDown();
    }
    // A main-library blueprint of an 8 x 8 opaque square; returns its entry name.
    std::string Blueprint(const std::string& base, const test::BlueprintHeader& header)
    {
        // The process id keeps parallel test runs from overwriting each other's files in the
        // shared folder.
        const std::string name = base + "_" + std::to_string(getpid());
        const std::vector<std::string> art(8, std::string(8, '#'));
        AddBlueprint(Main, name, header, art);
        const std::string path = mBlueprintsFolder + "/" + name + ".png";
        // The same art and header go into the library and into this folder, so the library's
        // record and the picture on disk agree. The temporary stream closes at the end of the
        // statement, which flushes the file before anyone loads it.
        std::ofstream(path, std::ios::binary) << test::PackedBlueprint(name, art, header);
        mWritten.push_back(path);
        return name + ".png";
    }
    ActivityBlueprint& Placed(const std::string& name, VectorF position)
    {
        ActivityBlueprint* entry = A().AddNewBlueprint();
        entry->mName = name;
        entry->mPosition = position;
        return *entry;
    }

    std::unique_ptr<PictureMan> mPictures;
    std::unique_ptr<TextureMan> mTextures;
    std::string mBlueprintsFolder;
    std::vector<std::string> mWritten;
};

// Loads one blueprint per stored rectangle and compares the rectangle that the entry shows. An
// empty one and the one from -10 to 10 both become the square from -1 to 1, while the uneven one
// from (-2, -1) to (3, 4) passes through unchanged.
TEST_F(ActivityDisplayTest, PreviewRectangleFallsBackToTheUnitSquare)
{
    struct Case
    {
        RectF stored;
        RectF shown;
    };
    const Case cases[] = {{RectF(), RectF(-1, -1, 1, 1)},
                          {RectF(-10, -10, 10, 10), RectF(-1, -1, 1, 1)},
                          {RectF(-2, -1, 3, 4), RectF(-2, -1, 3, 4)}};
    int i = 0;
    for (const Case& c : cases)
    {
        test::BlueprintHeader header;
        header.bounds = c.stored;
        // The counter gives each case its own file (Rect0, Rect1, Rect2), so no case can see the
        // picture of the one before.
        ActivityBlueprint& entry = Placed(Blueprint("Rect" + std::to_string(i++), header), {5, 5});
        ASSERT_NE(entry.LoadPreviewTexture(), nullptr);
        EXPECT_EQ(entry.mPreviewRect, c.shown);
        ASSERT_NE(entry.mPictureMesh.mTexture, nullptr);
        EXPECT_FALSE(entry.mPreviewFromFolder);
    }
    // A name that would leave the data folder shows nothing.
    ActivityBlueprint& outside = Placed("..\\..\\x.png", {0, 0});
    // Two steps up from "Textures" leave the data folder, where "..\Blueprints\" takes only one.
    // The refusal must leave the mesh without a texture too.
    EXPECT_EQ(outside.LoadPreviewTexture(), nullptr);
    EXPECT_EQ(outside.mPictureMesh.mTexture, nullptr);
}

// Builds the meshes of a whole and a broken entry for each of two blueprints and counts marker
// vertices. The whole plain entry has 16 besides its outline; being broken adds 6 and the two
// point records add 8, so both together give 16 + 6 + 8 = 30.
TEST_F(ActivityDisplayTest, MarkersCountCornersCrackAndPointRecords)
{
    test::BlueprintHeader plain;
    test::BlueprintHeader withPoints;
    withPoints.records = {{1, 0, 0.5f, 0.5f}, {2, 0, -0.5f, 0.0f}};
    const std::string plainName = Blueprint("Plain", plain);
    const std::string pointsName = Blueprint("Points", withPoints);
    struct Case
    {
        const std::string* name;
        bool broken;
        int32_t markerEnds;
    };
    for (const Case& c : {Case{&plainName, false, 16}, Case{&plainName, true, 22}, Case{&pointsName, false, 24},
                          Case{&pointsName, true, 30}})
    {
        ActivityBlueprint& entry = Placed(*c.name, {5, 5});
        entry.mIsBroken = c.broken;
        entry.UpdateMeshes(mScene.get(), true);
        entry.BuildOutline();
        // Each outline point, less the one taken off the count, accounts for two marker vertices.
        // Subtracting them keeps the expected numbers independent of how many points the trace
        // finds.
        const int32_t outlinePoints = entry.mOutline.count - 1;
        ASSERT_GE(outlinePoints, 3);
        EXPECT_EQ(entry.mMarkerMesh.mVertices.count - 2 * outlinePoints, c.markerEnds) << *c.name << c.broken;
    }
}

// Places one blueprint twice at the same spot, mirrors one entry and compares the two point by
// point. With the position at x = 5 the reflection maps x to 10 - x, so an edge at 8 lands on 2,
// and y stays as it was.
TEST_F(ActivityDisplayTest, MirroredEntriesSwapTheirCornersAndReflectTheirBounds)
{
    // Off-centre picture and point record, so that a reflection shows.
    test::BlueprintHeader header;
    header.bounds = RectF(-2, -1, 3, 4);
    header.records = {{1, 0, 3.0f, 0.0f}};
    const std::string name = Blueprint("Mirror", header);
    ActivityBlueprint& plain = Placed(name, {5, 5});
    ActivityBlueprint& mirrored = Placed(name, {5, 5});
    mirrored.mMirror = true;
    plain.UpdateMeshes(mScene.get(), true);
    mirrored.UpdateMeshes(mScene.get(), true);
    // Down gravity: the mirror line is the vertical through the position.
    auto reflected = [](VectorF p) { return VectorF(10.0f - p.mX, p.mY); };
    // Reflection exchanges left and right, so corner 0 of the mirrored entry matches corner 1 of
    // the plain one, and 2 matches 3. Comparing equal indices would fail.
    for (auto [a, b] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{2, 3}, std::pair{3, 2}})
    {
        EXPECT_NEAR(mirrored.mCorners[a].mX, reflected(plain.mCorners[b]).mX, 1e-4f) << a;
        EXPECT_NEAR(mirrored.mCorners[a].mY, reflected(plain.mCorners[b]).mY, 1e-4f) << a;
    }
    // Proves that the bounds reach clearly further right than left of the position. With even
    // bounds the next checks would pass without any mirroring.
    ASSERT_GT(plain.mBounds.mP2.mX - 5.0f, 5.0f - plain.mBounds.mP1.mX + 0.5f);
    // The reflected right edge becomes the new left edge, hence mP1 is compared with mP2.
    EXPECT_NEAR(mirrored.mBounds.mP1.mX, reflected(plain.mBounds.mP2).mX, 1e-4f);
    EXPECT_NEAR(mirrored.mBounds.mP2.mX, reflected(plain.mBounds.mP1).mX, 1e-4f);
    EXPECT_NEAR(mirrored.mBounds.mP1.mY, plain.mBounds.mP1.mY, 1e-4f);
    EXPECT_NEAR(mirrored.mBounds.mP2.mY, plain.mBounds.mP2.mY, 1e-4f);
    const BasicArray<VectorF>& p = plain.mPictureMesh.mVertices;
    const BasicArray<VectorF>& m = mirrored.mPictureMesh.mVertices;
    ASSERT_EQ(p.count, m.count);
    // Unlike the corners, the picture vertices keep their index under mirroring, and so do the
    // marker vertices below.
    for (int32_t i = 0; i < p.count; ++i)
        EXPECT_NEAR(m.data[i].mX, reflected(p.data[i]).mX, 1e-4f);
    ASSERT_EQ(plain.mMarkerMesh.mVertices.count, mirrored.mMarkerMesh.mVertices.count);
    for (int32_t i = 0; i < plain.mMarkerMesh.mVertices.count; ++i)
        EXPECT_NEAR(mirrored.mMarkerMesh.mVertices.data[i].mX,
                    reflected(plain.mMarkerMesh.mVertices.data[i]).mX, 1e-4f);
}

TEST_F(ActivityDisplayTest, LabelsToOneTargetSpread16PixelsAboutTheMidpoint)
{
    const std::string name = Blueprint("Label", {});
    Placed(name, {10, 10});
    Placed(name, {30, 10});
    for (int32_t i = 0; i < 2; ++i)
        Entry(i).UpdateMeshes(mScene.get(), true);
    // One world unit is one pixel, so the spread reads directly.
    StepOf(Core()).mViewport = VectorI(1, 1);
    // Gives the first entry the wanted number of links, draws their labels and returns the
    // leftmost x of each label in drawing order. The old links are deleted first, so a second call
    // does not add to those of the first.
    auto labelXs = [&](int count) {
        ActivityBlueprint& from = Entry(0);
        from.mTargetAssemblies.DeleteAll();
        for (int i = 0; i < count; ++i)
            from.AddTargetAssembly(std::string(1, char('a' + i)), "", "Label", 1);
        // The world drawing gives the text mesh its font; any texture places
        // the glyphs the same.
        Own<SceneDrawing>().mWorldTextMesh.SetTexture(Entry(0).mPictureMesh.mTexture);
        // EXPECT rather than ASSERT, since ASSERT returns without a value and this lambda returns
        // a vector.
        EXPECT_TRUE(Own<SceneDrawing>().mWorldTextMesh.UseDefaultFont());
        from.DrawLabels(false, "", mScene.get());
        const BasicArray<VectorF>& v = Own<SceneDrawing>().mWorldTextMesh.mVertices;
        // Every label is one letter long, so the vertices divide evenly among the labels.
        const int32_t each = v.count / count;
        EXPECT_GT(each, 0);
        // EXPECT_GT does not stop the lambda, and the loop below would read vertices that are not
        // there. Returning zeros of the right length keeps the caller's indexing valid.
        if (each == 0)
            return std::vector<float>(size_t(count), 0.0f);
        std::vector<float> xs;
        for (int i = 0; i < count; ++i)
        {
            float x = v.data[i * each].mX;
            for (int32_t j = 1; j < each; ++j)
                x = std::min(x, v.data[i * each + j].mX);
            xs.push_back(x);
        }
        return xs;
    };
    const std::vector<float> one = labelXs(1);
    const std::vector<float> five = labelXs(5);
    ASSERT_EQ(five.size(), 5u);
    // A single label stands at the midpoint and serves as the origin. The five lie at +32, +16, 0,
    // -16 and -32 from it, so the first link is the rightmost.
    for (int h = 0; h < 5; ++h)
        EXPECT_FLOAT_EQ(five[size_t(h)], one[0] + 32.0f - 16.0f * float(h)) << h;
}

// Takes the traced outline of a solid 12 x 12 picture, works out its centre and mean radius, then
// asks the same picture for a circle and checks that it has as many points, all at that radius.
TEST(ActivityDisplayShapes, CircleSwitchMakesAnEvenPolygonOnTheMeanDistance)
{
    SLVLogger logger;
    Picture picture;
    ASSERT_TRUE(test::DecodeArt(picture, std::vector<std::string>(12, std::string(12, '#'))));
    ShapeParams traced;
    ShapeParams circle;
    circle.mCircle = 1;
    const PictureShape* square = picture.GetShape(&traced, picture.mBounds, {-1, -1});
    ASSERT_NE(square, nullptr);
    const int32_t n = square->mPoints.count;
    // The centre is the plain average of the outline points, not the centre of the picture's
    // bounds.
    VectorF centre;
    for (int32_t i = 0; i < n; ++i)
        centre += square->mPoints.data[i];
    centre = centre / float(n);
    float mean = 0.0f;
    for (int32_t i = 0; i < n; ++i)
        mean += std::sqrt(square->mPoints.data[i].GetLengthSquaredTo(centre));
    mean /= float(n);

    const PictureShape* round = picture.GetShape(&circle, picture.mBounds, {-1, -1});
    ASSERT_NE(round, nullptr);
    ASSERT_EQ(round->mPoints.count, n);
    // From the top, counter-clockwise, evenly spaced.
    EXPECT_NEAR(round->mPoints.data[0].mX, centre.mX, 1e-4f);
    EXPECT_NEAR(round->mPoints.data[0].mY, centre.mY + mean, 1e-4f);
    for (int32_t i = 0; i < n; ++i)
    {
        const VectorF d = round->mPoints.data[i] - centre;
        EXPECT_NEAR(std::sqrt(d.GetLengthSquared()), mean, 1e-3f) << i;
        const float angle = std::atan2(d.mY, d.mX);
        // Starts at a quarter turn and advances by a full turn over n. With n = 4 the points are
        // expected at 90, 180, 270 and 360 degrees.
        const float expected = 1.5707964f + 6.2831855f * float(i) / float(n);
        // atan2 stays within half a turn of zero while the expected angle keeps growing, so the
        // difference is taken modulo a full turn: -90 against 270 degrees leaves 0.
        EXPECT_NEAR(std::remainder(angle - expected, 6.2831855f), 0.0f, 1e-4f) << i;
    }
}

}  // namespace
}  // namespace SLV
