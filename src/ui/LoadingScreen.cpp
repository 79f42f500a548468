#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "world/Scene.h"

namespace SLV {

namespace {

// The fade-out runs at two units per second of real time; a stall counts as 0.1 s at most.
void RunLoadingFade(Scene& scene)
{
    double now = GetTimeMs();
    double elapsed = scene.mLoadingFadeLastMs < 0.0 ? 0.0 : (now - scene.mLoadingFadeLastMs) * 0.001;
    scene.mLoadingFadeLastMs = now;
    if (elapsed > 0.1)
        elapsed = 0.1;
    ++scene.mLoadingFadeCounter;
    if (!scene.mLoadingFading)
        return;
    scene.mLoadingFade -= float(2.0 * elapsed);
    if (scene.mLoadingFade <= 0.0f)
    {
        scene.mLoadingFade = 0.0f;
        scene.mLoadingFading = false;
    }
}

const ColorRGBA TextColor{235, 235, 240, 255};
const ColorRGBA NoticeColor{255, 215, 120, 255};
const ColorRGBA LabelColor{150, 150, 165, 255};
const ColorRGBA OutlineColor{0, 0, 0, 255};
constexpr float TitleSize = 24.0f;
constexpr float StageSize = 16.0f;
constexpr float NoticeSize = 12.0f;
constexpr float Margin = 20.0f;

// One line centred across the window, its bottom at y (window pixels, y up);
// a line too long for the window is made smaller until it fits.
void AddCentredLine(Mesh& mesh, const std::string& text, float windowWidth, float y, float size,
                    const ColorRGBA& color)
{
    if (text.empty())
        return;
    const float room = windowWidth - 2.0f * Margin;
    if (room > 0.0f && float(text.size()) * size > room)
        size = room / float(text.size());
    const float x = (windowWidth - float(text.size()) * size) * 0.5f;
    mesh.AddOutlinedTextAt(text, {x > 0.0f ? x : 0.0f, y}, size, color, OutlineColor);
}

// The screen's text lines in window pixels. Only the first call asks the
// texture manager for the font: the main loop makes it before the loading
// task, which uses the texture manager without a lock, has started.
void BuildLoadingScreen(Scene& scene, const std::string& notice)
{
    Mesh& mesh = scene.mLoadingScreenMesh;
    if (!mesh.mTexture && scene.mLoadingFontTried)
        return;
    scene.mLoadingFontTried = true;
    if (!mesh.UseDefaultFont())
        return;
    const float width = float(scene.mViewport.mX);
    const float middle = float(scene.mViewport.mY) * 0.5f;
    AddCentredLine(mesh, scene.mLoadingTitle, width, middle, TitleSize, TextColor);
    AddCentredLine(mesh, scene.mLoadingStage, width, middle - TitleSize - StageSize, StageSize, TextColor);
    AddCentredLine(mesh, notice, width, Margin + NoticeSize * 2.0f, NoticeSize, NoticeColor);
    if (gSLVOptions)
        mesh.AddTextAt(gSLVOptions->mBuildLabel, {Margin, Margin}, NoticeSize, LabelColor);
}

}  // namespace

void Scene::UpdateLoadingScreen(bool, const std::string& mainText, const std::string& stageText,
                                const std::string& noticeText)
{
    mLoadingTitle = mainText;
    mLoadingStage = stageText;
    mLoadingNotice = noticeText;
    BuildLoadingScreen(*this, mLoadingNotice);
    RunLoadingFade(*this);
}

void Scene::UpdateSceneLoadingScreen(const std::string& sceneName, const std::string& stageText)
{
    mLoadingTitle = sceneName;
    mLoadingStage = stageText;
    mLoadingNotice.clear();
    BuildLoadingScreen(*this, mLoadingNotice);
    RunLoadingFade(*this);
}

}  // namespace SLV
