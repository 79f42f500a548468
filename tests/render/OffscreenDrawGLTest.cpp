// Off-screen pictures in a real window (run under Xvfb): the PNG images the
// renders write are decoded again with stb and read pixel by pixel.
#include <stb_image.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "Fixtures.h"
#include "WorldFixtures.h"
#include "assembly/Assembly.h"
#include "common/GLDrawFixture.h"
#include "common/ShippedData.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "gameplay/SceneCopies.h"
#include "particles/PS.h"
#include "physics/MO.h"
#include "platform/win/WinApi.h"
#include "render/Picture.h"
#include "render/PictureMan.h"
#include "render/TextureMan.h"
#include "render/draw/WorldDraw.h"
#include "world/LayerList.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"

namespace SLV::test {

namespace {

struct Decoded
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mPixels;  // RGBA, top row first

    // x from the left, y from the top.
    ColorRGBA At(int x, int y) const
    {
        const uint8_t* p = &mPixels[(size_t(y) * size_t(mWidth) + size_t(x)) * 4];
        return ColorRGBA(p[0], p[1], p[2], p[3]);
    }
};

Decoded Decode(File& file)
{
    Decoded out;
    int channels = 0;
    uint8_t* pixels = stbi_load_from_memory(file.GetData(), file.GetSize(), &out.mWidth, &out.mHeight, &channels, 4);
    if (pixels)
    {
        out.mPixels.assign(pixels, pixels + size_t(out.mWidth) * size_t(out.mHeight) * 4);
        stbi_image_free(pixels);
    }
    return out;
}

void SetRGBA(Picture& picture, const std::vector<ColorRGBA>& pixels, VectorI size)
{
    picture.SetPixels(reinterpret_cast<const uint8_t*>(pixels.data()), size, VectorI());
}

bool NearRect(const RectF& a, const RectF& b)
{
    return std::fabs(a.mP1.mX - b.mP1.mX) < 1e-4f && std::fabs(a.mP1.mY - b.mP1.mY) < 1e-4f &&
           std::fabs(a.mP2.mX - b.mP2.mX) < 1e-4f && std::fabs(a.mP2.mY - b.mP2.mY) < 1e-4f;
}

// Opaque white PNG of the size, for a terrain object's texture.
std::string WhitePng(int width, int height)
{
    File file;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 255);
    EncodePNG(pixels.data(), VectorI(width, height), true, VectorI(), &file, nullptr);
    return std::string(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetSize()));
}

struct AlphaCase
{
    const char* mName;
    ColorRGBA mOverBlack;
    ColorRGBA mOverWhite;
    ColorRGBA mResult;
};

}  // namespace

TEST(AlphaFromTwoBackgrounds, CoverageComesFromTheDifferenceAndColourSaturates)
{
    const AlphaCase cases[] = {
        {"the same over both: opaque, colour kept", {90, 20, 200, 255}, {90, 20, 200, 255}, {90, 20, 200, 255}},
        {"black over black, white over white: clear", {0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 0}},
        // a = (300 - 682 + 765) / 765 = 0.5007; colour over it.
        {"half covered red", {100, 100, 100, 255}, {227, 227, 228, 255}, {199, 199, 199, 127}},
        // a = (250 - 765 + 765) / 765: 250 / a would be 765.
        {"a colour that would pass 255", {250, 0, 0, 255}, {255, 255, 255, 255}, {255, 0, 0, 83}},
    };
    const VectorI size(int32_t(std::size(cases)), 1);
    std::vector<ColorRGBA> black, white;
    for (const AlphaCase& c : cases)
    {
        black.push_back(c.mOverBlack);
        white.push_back(c.mOverWhite);
    }
    Picture overBlack, overWhite;
    SetRGBA(overBlack, black, size);
    SetRGBA(overWhite, white, size);
    ASSERT_TRUE(Renderer::AlphaFromTwoBackgrounds(overBlack, overWhite, size));
    for (int i = 0; i < size.mX; ++i)
    {
        const ColorRGBA got = overBlack.GetPixel(i, 0);
        EXPECT_EQ(got, cases[i].mResult) << cases[i].mName << ": " << int(got.mRed) << " " << int(got.mGreen) << " "
                                         << int(got.mBlue) << " " << int(got.mAlpha);
    }
    EXPECT_EQ(overWhite.GetPixel(0, 0), cases[0].mOverWhite) << "the white render is left alone";
}

TEST(AlphaFromTwoBackgrounds, PicturesOfAnotherSizeAreRefusedUntouched)
{
    Picture black, white, empty;
    SetRGBA(black, {{10, 10, 10, 255}, {20, 20, 20, 255}}, VectorI(2, 1));
    SetRGBA(white, {{10, 10, 10, 255}}, VectorI(1, 1));
    EXPECT_FALSE(Renderer::AlphaFromTwoBackgrounds(black, white, VectorI(2, 1)));
    EXPECT_FALSE(Renderer::AlphaFromTwoBackgrounds(black, black, VectorI(1, 2)));
    EXPECT_EQ(black.GetPixel(1, 0), ColorRGBA(20, 20, 20, 255));
    // Empty pictures have no size to match.
    EXPECT_FALSE(Renderer::AlphaFromTwoBackgrounds(empty, empty, VectorI()));
}

class OffscreenDrawGLTest : public GLDrawFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenDrawing("offscreen test", VectorI(WindowSize, WindowSize),
                                {"Shaders", "Textures/Editor/Blueprint BG.png", "Textures/Editor/Blueprint PS.png",
                                 "Textures/UI", "Textures/Fonts"}));
        mRenderer->SetViewport(VectorI(WindowSize, WindowSize));
        mWorld = std::make_unique<WorldFixture>();
        mWorld->Build(*mTextures, {3});
    }
    void TearDown() override
    {
        StopThreadedFrames();
        mAssembly.mMOs.count = 0;
        mMOs.clear();
        mWorld.reset();
        CloseDrawing();
        if (!mTextureFolder.empty())
        {
            std::error_code ec;
            std::filesystem::remove_all(mTextureFolder, ec);
        }
    }

    OffscreenDraw& Offscreen() { return mDraw->Offscreen(); }
    const FrameScene& TheScene() { return mWorld->Frame(); }

    // An object of the assembly whose outline and white mesh cover the rectangle.
    void AddMO(const RectF& rect)
    {
        auto mo = std::make_unique<MO>();
        for (const VectorF& p :
             {rect.mP1, VectorF(rect.mP2.mX, rect.mP1.mY), rect.mP2, VectorF(rect.mP1.mX, rect.mP2.mY)})
            mo->mOutline.Add(p);
        mo->mMeshes[0].SetQuad(mWorld->mWhite, rect, ColorRGBA(255, 255, 255, 255), false, false);
        mAssembly.mMOs.Add(mo.get());
        mMOs.push_back(std::move(mo));
    }

    // A selected terrain object of layer 0 with a white picture of that many pixels (45 a unit).
    TO& AddSelectedTO(const std::string& name, int width, int height, const VectorF& at)
    {
        // Terrain textures are named below the texture folder.
        const std::string folder = "offscreen_" + std::to_string(getpid());
        mTextureFolder = win::NativePath(ResolvePath(u"DATA:Textures")) + "/" + folder;
        std::filesystem::create_directories(mTextureFolder);
        std::ofstream(mTextureFolder + "/" + name, std::ios::binary) << WhitePng(width, height);
        auto to = std::make_unique<TO>();
        to->mTextureFileName = win::Utf8ToUtf16(folder + "\\" + name);
        EXPECT_TRUE(to->SetTexture(to->ResolveTexturePath(), true)) << name;
        to->Move(at);
        to->mSelected = true;
        to->mLayer = 0;
        TheScene().mLists.mLayers.AddTO(to.get());
        TO& raw = *to;
        mWorld->mTOs.push_back(std::move(to));
        return raw;
    }

    std::unique_ptr<WorldFixture> mWorld;
    Assembly mAssembly;
    std::vector<std::unique_ptr<MO>> mMOs;
    std::string mTextureFolder;
};

// The picture frames the terrain of the layers lit as type 1 too, whether
// the frame is the terrain's or the whole scene's.
TEST_F(OffscreenDrawGLTest, SceneThumbnailFramesTheTerrainOfLayersLitAsTypeOne)
{
    TO& to = mWorld->TOAt(0);
    to.mQuad.SetRect(RectF(4.0f, 6.0f, 10.0f, 8.0f));
    Layer& layer = *TheScene().mLists.mLayers.GetLayer(to.mLayer);
    const int32_t lighting = layer.mLightingType;
    for (const bool wholeScene : {false, true})
    {
        SCOPED_TRACE(wholeScene ? "whole scene" : "terrain");
        layer.mLightingType = 3;
        ASSERT_TRUE(Offscreen().RenderSceneThumbnail(&TheScene(), VectorI(16, 16), nullptr, false, nullptr, wholeScene));
        EXPECT_FALSE(TheScene().mDrawing.mMapRect.Contains(VectorF(10.0f, 8.0f))) << "another lighting: left out";
        layer.mLightingType = 1;
        ASSERT_TRUE(Offscreen().RenderSceneThumbnail(&TheScene(), VectorI(16, 16), nullptr, false, nullptr, wholeScene));
        const RectF& frame = TheScene().mDrawing.mMapRect;
        EXPECT_TRUE(frame.Contains(VectorF(4.5f, 6.5f)) && frame.Contains(VectorF(9.5f, 7.5f)))
            << frame.mP1.mX << "," << frame.mP1.mY << " " << frame.mP2.mX << "," << frame.mP2.mY;
    }
    layer.mLightingType = lighting;
}

TEST_F(OffscreenDrawGLTest, SceneThumbnailIsTransparentWhereNothingIsDrawnAndFramesAnEmptySceneAtTheOrigin)
{
    // The layer's only object covers the upper right quarter of the square around the origin.
    mWorld->TOAt(0).mMainMesh.SetQuad(mWorld->mWhite, RectF(0.0f, 0.0f, 5.0f, 5.0f), ColorRGBA(255, 255, 255, 255),
                                      false, false);
    File file;
    bool transparent = false;
    ASSERT_TRUE(Offscreen().RenderSceneThumbnail(&TheScene(), VectorI(32, 32), &file, false, &transparent, false));
    EXPECT_TRUE(NearRect(TheScene().mDrawing.mMapRect, RectF(-1.1f, -1.1f, 1.1f, 1.1f)))
        << TheScene().mDrawing.mMapRect.mP1.mX << " " << TheScene().mDrawing.mMapRect.mP2.mX;
    const Decoded picture = Decode(file);
    ASSERT_EQ(picture.mWidth, 32);
    ASSERT_EQ(picture.mHeight, 32);
    EXPECT_EQ(picture.At(28, 4), ColorRGBA(255, 255, 255, 255)) << "top right: the object";
    EXPECT_EQ(picture.At(4, 28).mAlpha, 0) << "bottom left: nothing";
    // Without a file the picture stays for the scene map.
    EXPECT_TRUE(Offscreen().RenderSceneThumbnail(&TheScene(), VectorI(16, 16), nullptr, false, nullptr, false));
    EXPECT_EQ(Offscreen().BlackPicture().mFullSize, VectorI(16, 16));
    EXPECT_FALSE(Offscreen().RenderSceneThumbnail(nullptr, VectorI(16, 16), &file, false, nullptr, false));
    // The window's viewport is back.
    EXPECT_EQ(mRenderer->mGivenSize, VectorI(WindowSize, WindowSize));
}

TEST_F(OffscreenDrawGLTest, BlueprintPreviewStaysWithinItsSizeBoundsAndIsClearAroundTheAssembly)
{
    struct SizeCase
    {
        const char* mName;
        RectF mObject;
        VectorI mPicture;
    };
    const SizeCase cases[] = {
        // Tiny: grown to 2.1333334 units a side, 120 pixels a unit.
        {"tiny", RectF(0.0f, 0.0f, 0.1f, 0.1f), VectorI(256, 256)},
        // 40 x 10 units plus the margin: 4864 x 1264 pixels, the width capped at 2048.
        {"huge", RectF(0.0f, 0.0f, 40.0f, 10.0f), VectorI(2048, 532)},
    };
    for (const SizeCase& c : cases)
    {
        mAssembly.mMOs.count = 0;
        mMOs.clear();
        AddMO(c.mObject);
        File file;
        RectF framed;
        ASSERT_TRUE(Offscreen().RenderBlueprintPreview(&mAssembly, &file, nullptr, &framed)) << c.mName;
        const Decoded picture = Decode(file);
        EXPECT_EQ(picture.mWidth, c.mPicture.mX) << c.mName;
        EXPECT_EQ(picture.mHeight, c.mPicture.mY) << c.mName;
        if (picture.mWidth == 0)
            continue;
        // The object fills the middle; the margin around it is clear.
        EXPECT_EQ(picture.At(picture.mWidth / 2, picture.mHeight / 2), ColorRGBA(255, 255, 255, 255)) << c.mName;
        EXPECT_EQ(picture.At(1, 1).mAlpha, 0) << c.mName;
    }
    EXPECT_FALSE(Offscreen().RenderBlueprintPreview(nullptr, nullptr, nullptr, nullptr));
}

TEST_F(OffscreenDrawGLTest, BlueprintThumbnailIsOpaqueOverItsBackdrop)
{
    AddMO(RectF(0.0f, 0.0f, 1.0f, 1.0f));
    File file;
    ASSERT_TRUE(Offscreen().RenderBlueprintThumbnail(&mAssembly, file, nullptr));
    const Decoded picture = Decode(file);
    ASSERT_EQ(picture.mWidth, 256);
    ASSERT_EQ(picture.mHeight, 256);
    for (size_t i = 3; i < picture.mPixels.size(); i += 4)
        ASSERT_EQ(picture.mPixels[i], 255) << "pixel " << i / 4;
    EXPECT_EQ(picture.At(128, 128), ColorRGBA(255, 255, 255, 255)) << "the object in the middle";
    const ColorRGBA corner = picture.At(2, 2);
    EXPECT_LT(corner.mRed, corner.mBlue) << "the blue backdrop in the corner";
}

// The name at the top, the four resource bars at the bottom: an object
// without material counts fully for every resource, so with a mass every bar
// is full, and without one every bar is empty.
TEST_F(OffscreenDrawGLTest, BlueprintThumbnailCarriesTheNameAndTheResourceBars)
{
    AddMO(RectF(0.0f, 0.0f, 1.0f, 1.0f));
    mAssembly.mBlueprint.SetName("WWWWWW");
    auto render = [&](float mass) {
        mMOs[0]->mMass = mass;
        File file;
        EXPECT_TRUE(Offscreen().RenderBlueprintThumbnail(&mAssembly, file, nullptr));
        return Decode(file);
    };
    const Decoded empty = render(0.0f);
    const Decoded full = render(10.0f);
    ASSERT_EQ(full.mWidth, 256);
    auto count = [&](int x0, int y0, int x1, int y1, auto test) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += test(full.At(x, y)) ? 1 : 0;
        return n;
    };
    auto dark = [](const ColorRGBA& c) { return c.mRed < 40 && c.mGreen < 40 && c.mBlue < 40; };
    auto light = [](const ColorRGBA& c) { return c.mRed > 215 && c.mGreen > 215 && c.mBlue > 215; };
    // Six glyphs of 8 pixels centred on x = 128, in black with a white outline, in the top rows.
    EXPECT_GT(count(100, 4, 156, 20, dark), 20) << "the name's letters";
    EXPECT_GT(count(100, 4, 156, 20, light), 20) << "their outline";
    EXPECT_EQ(count(0, 4, 90, 20, dark), 0) << "nothing beside the name";
    // Each bar is 54 pixels wide from x = 5 + 64 i, in the rows 21 to 26 from the bottom.
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const int x = 5 + 64 * i;
        for (const int along : {2, 27, 51})
            EXPECT_NE(full.At(x + along, 256 - 24), empty.At(x + along, 256 - 24)) << along;
        EXPECT_EQ(full.At(x + 27, 256 - 60), empty.At(x + 27, 256 - 60)) << "the backdrop above";
    }
    mAssembly.mBlueprint.SetName("");
}

TEST_F(OffscreenDrawGLTest, ParticleSystemThumbnailTellsWhetherAnythingShows)
{
    // The scene saves the assembly's particle system; the assembly it edits counts as still there.
    const FrameScene& scene = TheScene();
    scene.mMode.mEditAssembly = &mAssembly;
    scene.mEditorState.mSaveBPAssembly = &mAssembly;
    PS quiet;
    mAssembly.mPSs.Add(&quiet);
    File file;
    bool uniform = false;
    ASSERT_TRUE(Offscreen().RenderPSThumbnail(&scene, file, &uniform));
    EXPECT_TRUE(uniform) << "a system with no particles draws nothing";
    const Decoded picture = Decode(file);
    EXPECT_EQ(picture.mWidth, 256);
    EXPECT_EQ(picture.At(0, 0).mAlpha, 255);

    mAssembly.mPSs.count = 0;
    mAssembly.mPSs.Add(mWorld->AddPS(VectorF(5.0f, 5.0f), 0));
    File second;
    ASSERT_TRUE(Offscreen().RenderPSThumbnail(&scene, second, &uniform));
    EXPECT_FALSE(uniform) << "a particle shows";
    mAssembly.mPSs.count = 0;

    // Nothing is being saved: no picture.
    scene.mEditorState.mSaveBPAssembly = nullptr;
    EXPECT_FALSE(Offscreen().RenderPSThumbnail(&scene, file, &uniform));
    scene.mMode.mEditAssembly = nullptr;
}

TEST_F(OffscreenDrawGLTest, LayerTextureTurnsATallSelectionOnItsSideAndPutsItBack)
{
    // 3 x 6 units standing upright under constant gravity down. (Views less
    // than 2 units high fall behind the near plane, so it is no smaller.)
    TheScene().mLists.mWorldGrid.mRadialGravity = false;
    TheScene().mLists.mWorldGrid.mConstantGravity = VectorF(0.0f, -10.0f);
    TO& to = AddSelectedTO("tall.png", 135, 270, VectorF(10.0f, 10.0f));
    const RectF before = to.GetQuadBounds();
    File file;
    ASSERT_TRUE(Offscreen().RenderLayerTexture(&TheScene(), file, 0, 1.0f));
    const Decoded picture = Decode(file);
    EXPECT_GT(picture.mWidth, picture.mHeight) << picture.mWidth << " x " << picture.mHeight;
    EXPECT_NEAR(picture.mWidth, 270, 2);
    EXPECT_NEAR(picture.mHeight, 135, 2);
    EXPECT_EQ(picture.At(picture.mWidth / 2, picture.mHeight / 2), ColorRGBA(255, 255, 255, 255));
    const RectF after = to.GetQuadBounds();
    EXPECT_TRUE(std::fabs(after.mP1.mX - before.mP1.mX) < 1e-3f && std::fabs(after.mP2.mY - before.mP2.mY) < 1e-3f)
        << "the object stands where it stood";
    EXPECT_EQ(mRenderer->mGivenSize, VectorI(WindowSize, WindowSize));

    // No selection, or no such layer: nothing.
    to.mSelected = false;
    EXPECT_FALSE(Offscreen().RenderLayerTexture(&TheScene(), file, 0, 1.0f));
    to.mSelected = true;
    EXPECT_FALSE(Offscreen().RenderLayerTexture(&TheScene(), file, 7, 1.0f));
}

}  // namespace SLV::test
