// A demo scene of the renderer alone, in a real window (run under Xvfb):
// outlined text, an edit-window panel, a textured ring, arrows and a body
// drawn with its faded outline, with the shipped font and skin. The frame is
// read back, saved as render_demo.png in the artifacts folder, and a few
// pixels of each shape are checked.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "common/HiddenGLWindow.h"
#include "common/Paths.h"
#include "Fixtures.h"
#include "MeshFixtures.h"
#include "foundation/ThreadPool.h"
#include "geometry/BezierCurve.h"
#include "geometry/Polygon.h"
#include "render/Texture.h"

namespace SLV::test {

namespace {

namespace fs = std::filesystem;

constexpr int Width = 320;
constexpr int Height = 240;
const ColorRGBA Background{20, 30, 60, 255};
const ColorRGBA PanelColor{230, 230, 240, 255};
const ColorRGBA RingColor{255, 200, 80, 255};
const ColorRGBA ArrowColor{60, 255, 90, 255};

std::string ArtifactsFolder()
{
    const char* folder = std::getenv("SLV_TEST_ARTIFACTS");
    std::string path = folder && *folder ? folder : SLV::test::BinaryDir() + "/artifacts";
    fs::create_directories(path);
    return path;
}

class RenderDemoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mLogger = std::make_unique<SLVLogger>();
        mPools = std::make_unique<ThreadPoolPair>();
        InstallShippedData({"Shaders"});
        InstallShippedData(ShippedTextures());
        ASSERT_TRUE(mGLWindow.Open("render demo", Width, Height));
        mWindow = mGLWindow.Window();
        mPictures = std::make_unique<PictureMan>();
        mTextures = std::make_unique<TextureMan>();
        mRenderer = std::make_unique<Renderer>();
        ASSERT_TRUE(mRenderer->Context().Create(mWindow, VectorI(Width, Height)));
        mRenderer->Frames().SetInstantMode(true);
    }

    void TearDown() override
    {
        mRenderer.reset();
        mTextures.reset();
        mPictures.reset();
        mGLWindow.Close();
        mWindow = nullptr;
        mPools.reset();
        mLogger.reset();
    }

    // A dynamic RGBA texture filled by f(x, y), uploaded at once.
    template <typename F>
    Texture* Paint(VectorI size, F f)
    {
        Texture* texture = mTextures->CreateTexture(size, false, true, 0);
        for (int y = 0; y < size.mY; ++y)
            for (int x = 0; x < size.mX; ++x)
            {
                const ColorRGBA c = f(x, y);
                std::memcpy(&texture->mRGBAPixels.data[y * size.mX + x], &c, 4);
            }
        mRenderer->UpdateTexture(texture);
        return texture;
    }

    std::vector<ColorRGBA> ReadFrame()
    {
        std::vector<ColorRGBA> pixels(size_t(Width) * Height);
        glFinish();
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    std::unique_ptr<SLVLogger> mLogger;
    std::unique_ptr<ThreadPoolPair> mPools;
    HiddenGLWindow mGLWindow;
    SDL_Window* mWindow = nullptr;
    std::unique_ptr<PictureMan> mPictures;
    std::unique_ptr<TextureMan> mTextures;
    std::unique_ptr<Renderer> mRenderer;
};

bool IsBackground(const ColorRGBA& c)
{
    return ColorNear(c, Background, 6);
}

TEST_F(RenderDemoTest, DrawsEveryKindOfShape)
{
    GLRenderCom& com = *mRenderer->mCurrentCom;
    com.ResetState();
    com.SetRenderTargetDefault();
    com.SetViewport(0, 0, Width, Height);
    mRenderer->SetViewRect(RectF(0, 0, float(Width), float(Height)));
    com.Clear(Background);

    // Text, outlined, with the shipped font.
    Mesh text;
    ASSERT_TRUE(text.SetOutlinedText("", {}, ColorRGBA(), ColorRGBA()));
    mRenderer->UpdateTexture(text.mTexture);
    text.AddOutlinedTextAt("Solvane", {10, 200}, 16, ColorRGBA(255, 255, 255, 255), ColorRGBA(0, 0, 0, 255));
    text.AddTextAt("meshes: text, panel, ring, arrows, outline", {10, 8}, 7, ColorRGBA(255, 220, 120, 255));

    // An edit-window panel: content and its frame with the shipped skin.
    Texture* skin = mTextures->AcquireTexture(u"Editor\\EditWindowFrameStuff.png", nullptr);
    ASSERT_NE(skin, nullptr);
    mRenderer->UpdateTexture(skin);
    Mesh content;
    content.SetColorQuad(RectF(165, 120, 305, 190), PanelColor);
    Mesh frame;
    ASSERT_TRUE(frame.SetWindowFrame(skin, {140, 70}, true, true, true, ColorRGBA(255, 255, 255, 255)));
    frame.Translate({165, 190});
    Mesh caption;
    caption.SetTexture(text.mTexture);
    caption.UseDefaultFont();
    caption.AddTextAt("Panel", {172, 196}, 10, ColorRGBA(40, 40, 50, 255));

    // A ring of stripes.
    Texture* stripes = Paint({16, 4}, [](int x, int) {
        return x % 4 < 2 ? ColorRGBA(255, 255, 255, 255) : ColorRGBA(150, 150, 150, 255);
    });
    Mesh ring;
    ring.mColor = RingColor;
    ASSERT_TRUE(ring.SetTexturedRing(stripes, {70, 100}, 50, 8, 0.3f));

    // Arrows and a circle as line meshes.
    Mesh arrows;
    arrows.ResetLines();
    arrows.AddArrow({140, 40}, {220, 90}, ArrowColor, 12);
    arrows.AddArrow({70, 100}, {70, 140}, ArrowColor, 8);
    BezierCurve curve{{20, 30}, {120, 30}, {30, 40}, {-30, 40}};
    arrows.AddBezierArrow(curve, ArrowColor);
    arrows.ComputeBounds();

    // A body: a 24-sided disc with a checker picture and its outline strip
    // (half the neighbour spread wide, so the sides are kept short).
    Texture* checker = Paint({8, 8}, [](int x, int y) {
        return (x / 2 + y / 2) % 2 ? ColorRGBA(200, 60, 60, 255) : ColorRGBA(240, 240, 200, 255);
    });
    Polygon disc;
    for (int i = 0; i < 24; ++i)
    {
        const float a = float(i) * 0.2617994f;
        const VectorF p(std::cos(a), std::sin(a));
        disc.mPoints.Add(p * 30.0f);
        disc.mTexCoords.Add(p * 0.5f + VectorF(0.5f, 0.5f));
    }
    for (int i = 1; i < 23; ++i)
        disc.mTriangles.Add({0, i, i + 1});
    disc.mOutlineCount = 24;
    Mesh body;
    body.SetFromPolygonStrip(checker, disc, {1, 1}, {265, 55}, 0.3f, ColorRGBA(255, 255, 255, 255), 1);

    EXPECT_TRUE(mRenderer->DrawMesh(&ring));
    EXPECT_TRUE(mRenderer->DrawMesh(&body));
    EXPECT_TRUE(mRenderer->DrawMesh(&content));
    EXPECT_TRUE(mRenderer->DrawMesh(&frame));
    EXPECT_TRUE(mRenderer->DrawMesh(&caption));
    EXPECT_TRUE(mRenderer->DrawMesh(&text));
    EXPECT_TRUE(mRenderer->DrawMeshVBO(&arrows));

    const std::vector<ColorRGBA> frameBuffer = ReadFrame();
    auto at = [&](int x, int y) { return frameBuffer[size_t(y) * Width + x]; };

    // The picture, top row first as PNG files keep it.
    std::vector<ColorRGBA> topDown(frameBuffer.size());
    for (int y = 0; y < Height; ++y)
        std::memcpy(&topDown[size_t(Height - 1 - y) * Width], &frameBuffer[size_t(y) * Width], Width * 4);
    // The window's alpha is whatever blending left there; the picture is opaque.
    for (ColorRGBA& c : topDown)
        c.mAlpha = 255;
    const std::string file = ArtifactsFolder() + "/render_demo.png";
    EXPECT_TRUE(stbi_write_png(file.c_str(), Width, Height, 4, topDown.data(), Width * 4)) << file;

    // Text: white letters with dark outlines in the first letter's square.
    int light = 0;
    int dark = 0;
    for (int y = 200; y < 216; ++y)
        for (int x = 10; x < 26; ++x)
        {
            const ColorRGBA c = at(x, y);
            light += c.mRed > 220 && c.mGreen > 220 && c.mBlue > 220 ? 1 : 0;
            dark += c.mRed < 40 && c.mGreen < 40 && c.mBlue < 40 ? 1 : 0;
        }
    EXPECT_GT(light, 15);
    EXPECT_GT(dark, 15);
    // Between the letters' squares and the panel, only the background.
    EXPECT_TRUE(IsBackground(at(140, 208)));

    // Panel: its content colour, a light title bar above it, a border at its left.
    EXPECT_TRUE(ColorNear(at(235, 150), PanelColor, 2));
    const ColorRGBA title = at(230, 212);
    EXPECT_TRUE(title.mRed > 150 && title.mRed < 250 && std::abs(title.mRed - title.mBlue) < 20) << int(title.mRed);
    EXPECT_FALSE(IsBackground(at(162, 150)));
    EXPECT_FALSE(ColorNear(at(162, 150), PanelColor, 2));

    // Ring: the band is the ring colour over the stripes, the middle stays clear.
    const ColorRGBA band = at(70, 142);
    EXPECT_TRUE(band.mRed > band.mGreen && band.mGreen > band.mBlue && band.mRed > 140) << int(band.mRed);
    EXPECT_TRUE(IsBackground(at(95, 100)));
    EXPECT_TRUE(IsBackground(at(70, 190)));

    // Arrow: somewhere on its shaft's middle.
    int green = 0;
    for (int y = 62; y <= 68; ++y)
        for (int x = 177; x <= 183; ++x)
            green += at(x, y).mGreen > 200 && at(x, y).mRed < 120 ? 1 : 0;
    EXPECT_GT(green, 0);

    // Body: the checker inside, fading to the background just outside its outline.
    // (260, 45) is the middle of texel (3, 3), a light square of the checker.
    EXPECT_TRUE(ColorNear(at(260, 45), ColorRGBA(240, 240, 200, 255), 12));
    EXPECT_FALSE(IsBackground(at(265, 55)));
    EXPECT_TRUE(IsBackground(at(265 + 40, 55)));
}

}  // namespace

}  // namespace SLV::test
