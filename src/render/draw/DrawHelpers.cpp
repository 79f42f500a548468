// Smaller operations the passes share: particle-system trees in their
// passes, the fade quad, the screen view and viewport, the message frame
// drawn at once, texture uploads and the scene-map bake.
#include <algorithm>
#include <cstring>

#include "particles/PS.h"
#include "render/Mesh.h"
#include "render/Picture.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

const ColorRGBA White{255, 255, 255, 255};
// A layer filter at or above this value lets every layer through; a smaller one lets through just
// the systems whose mLayer equals it.
constexpr int32_t AllLayers = 65535;
// The preload executes the buffer once it holds this much; streaming stops adding uploads at the second.
constexpr int32_t PreloadFlushBytes = 10485760;
constexpr int32_t StreamFrameBytes = 1048576;
constexpr int32_t SceneMapSize = 4096;

// Sleeping particles count as well as live ones, so a system whose particles have all gone to
// sleep is still drawn. The sum is made in 64 bits so that two large counts cannot overflow.
bool HasParticles(const PS& ps)
{
    return int64_t(ps.mLiveCount) + ps.mSleepingCount > 0;
}

// allowWires can only forbid. Once it permits, a system shows wires by its own switch, or by the
// scene-wide switch if it bounces off objects or terrain. A root without a scene counts as having
// that switch off.
bool Wires(PS& ps, bool allowWires)
{
    if (!allowWires)
        return false;
    if (ps.mDrawWireFrame)
        return true;
    const Scene* scene = ps.GetRoot()->mScene;
    return scene && scene->mDrawCollidingPSsWires && (ps.mBounceOffMOs || ps.mBounceOffTerrain);
}

// Names which of a system's three groups of switches decides whether its trails, particles and
// glow are drawn.
enum class FlagSet
{
    Scene,
    LightMap,
    AboveAll,
};

// Trails, then particles, then glow, as the set's switches ask.
void DrawFlagSet(Renderer& renderer, PS* ps, FlagSet set, bool wires, bool lightMap, float alpha)
{
    const bool trail = set == FlagSet::Scene      ? ps->mRenderTrailInScene
                       : set == FlagSet::LightMap ? ps->mRenderTrailInLightMap
                                                  : ps->mRenderTrailAboveAll;
    const bool particles = set == FlagSet::Scene      ? ps->mRenderInScene
                           : set == FlagSet::LightMap ? ps->mRenderInLightMap
                                                      : ps->mRenderAboveAll;
    const bool glow = set == FlagSet::Scene      ? ps->mGlowRenderInScene
                      : set == FlagSet::LightMap ? ps->mGlowRenderInLightMap
                                                 : ps->mGlowRenderAboveAll;
    if (trail)
    {
        // Each texture is brought up to date just ahead of the draw that uses it, and only when
        // that part is switched on.
        renderer.UpdateTexture(ps->mTrailTexture);
        renderer.DrawPSTrails(ps, wires, lightMap, alpha);
    }
    if (particles)
    {
        renderer.UpdateTexture(ps->mParticleTexture);
        renderer.DrawPSParticles(ps, wires, lightMap, alpha);
    }
    if (glow)
    {
        renderer.UpdateTexture(ps->mGlowTexture);
        renderer.DrawPSGlow(ps, wires, lightMap, alpha);
    }
}

// A flat pass culls by the bounds of the root's whole tree.
bool TreeVisible(Renderer& renderer, PS* ps)
{
    return HasParticles(*ps) && renderer.IsVisible(ps->GetRoot()->GetBounds());
}

}  // namespace

// Draws ps and then its children by recursion. A hidden ps returns at once and so hides its whole
// subtree, while one that is merely empty or out of view still has its children visited. The
// mini-map case is decided before the on-top case, and both ignore the layer filter. The caller's
// alpha reaches only the mini-map draws; the other cases use 1.
void Renderer::DrawPS(PS* ps, int32_t layerFilter, bool allowWires, bool lightMapPass, bool linkedPass, bool behind,
                      bool onTopPass, bool miniMapPass, float alpha)
{
    if (!ps || ps->mHidden)
        return;
    GLRenderCom& com = *mCurrentCom;
    if (com.mColorFogMode)
        com.SetColorFogMode(false);
    bool visible = false;
    if (HasParticles(*ps))
    {
        // Bounds are computed only when a system with particles comes to be culled with stale
        // ones.
        if (!ps->mBoundsValid)
            ps->ComputeBounds();
        visible = IsVisible(ps->mBounds);
    }
    const bool wires = Wires(*ps, allowWires);
    const bool mini = miniMapPass && ps->GetRoot()->mMiniMapPS;
    const int32_t children = ps->mChildPSs.count;
    if (mini)
    {
        if (visible)
            DrawFlagSet(*this, ps, FlagSet::Scene, wires, lightMapPass, alpha);
        for (int32_t i = 0; i < children; ++i)
            DrawPS(ps->mChildPSs.data[i], layerFilter, allowWires, lightMapPass, linkedPass, behind, onTopPass, true,
                   alpha);
        return;
    }
    if (onTopPass)
    {
        if (visible)
            DrawFlagSet(*this, ps, FlagSet::AboveAll, wires, lightMapPass, 1.0f);
        for (int32_t i = 0; i < children; ++i)
            DrawPS(ps->mChildPSs.data[i], layerFilter, allowWires, lightMapPass, linkedPass, behind, onTopPass, false,
                   alpha);
        return;
    }
    // A filter of -3 draws only layer -3, while 65535 draws any layer.
    if (visible && (layerFilter >= AllLayers || ps->mLayer == layerFilter))
    {
        if (lightMapPass)
            DrawFlagSet(*this, ps, FlagSet::LightMap, wires, true, 1.0f);
        else
        {
            const bool linked = ps->GetRootMO() != nullptr;
            // The linked pass takes linked systems on layer 0, on the side of the object that
            // behind asks for. The ordinary pass takes exactly the rest: unlinked systems and
            // linked ones on other layers. No system therefore appears in both passes.
            const bool draw = linkedPass ? linked && ps->mLayer == 0 && ps->mRenderBehindLinkedMO == behind
                                         : !linked || ps->mLayer != 0;
            if (draw)
                DrawFlagSet(*this, ps, FlagSet::Scene, wires, false, 1.0f);
        }
    }
    // The children are visited even when this ps failed the layer test, since each is tested
    // against its own layer.
    for (int32_t i = 0; i < children; ++i)
        DrawPS(ps->mChildPSs.data[i], layerFilter, allowWires, lightMapPass, linkedPass, behind, false, false, alpha);
}

// Draws this one ps without descending to its children. The root's mini-map flag must equal
// miniMapFilter, so mini-map systems and the others need separate calls. The on-top set wins when
// both pass flags are given, and alpha applies to whichever set is drawn.
void Renderer::DrawPSPass(PS* ps, bool allowWires, bool lightMapPass, bool onTopPass, bool miniMapFilter, float alpha)
{
    if (!ps)
        return;
    PS* root = ps->GetRoot();
    if (root->mHidden || root->mMiniMapPS != miniMapFilter || !TreeVisible(*this, ps))
        return;
    const bool wires = Wires(*ps, allowWires);
    if (onTopPass)
        DrawFlagSet(*this, ps, FlagSet::AboveAll, wires, lightMapPass, alpha);
    else if (lightMapPass)
        DrawFlagSet(*this, ps, FlagSet::LightMap, wires, true, alpha);
    else
        DrawFlagSet(*this, ps, FlagSet::Scene, wires, false, alpha);
}

void Renderer::DrawPSInScene(PS* ps, bool allowWires)
{
    if (!ps)
        return;
    PS* root = ps->GetRoot();
    if (root->mHidden || root->mMiniMapPS || !TreeVisible(*this, ps))
        return;
    DrawFlagSet(*this, ps, FlagSet::Scene, Wires(*ps, allowWires), false, 1.0f);
}

// A white picture tinted by the colour covers the screen. With alpha 0 or no scene it returns
// before touching the view; otherwise the screen view stays set afterwards, and a caller that
// needs another must set its own.
void Renderer::DrawFadeQuad(Scene* scene, const ColorRGBA& color)
{
    if (!scene || color.mAlpha == 0)
        return;
    Mesh& mesh = scene->mFullScrFadeMesh;
    if (!mesh.mTexture)
        mesh.SetTextureByName("Editor\\white.png");
    if (!mesh.mTexture)
        return;
    SetScreenView();
    mesh.SetQuad(mesh.mTexture, RectF(VectorF(), mGivenSizeF), color, false, false);
    mesh.mBlendMode = 0;
    UpdateTexture(mesh.mTexture);
    DrawMesh(&mesh);
}

void Renderer::DrawBlueprintMenus(Scene*)
{
    // The in-game blueprint menus draw here once the players carry them.
}

// The size is kept in several forms that must change together: the screen view and the fade quad
// read the float one, the message frame the integer one.
void Renderer::SetViewport(const VectorI& size)
{
    mGivenSize = size;
    mGivenSizeF = size.GetVectorF();
    mGivenWidth = size.mX;
    mGivenHeight = size.mY;
    mCurrentCom->SetViewport(0, 0, size.mX, size.mY);
}

void Renderer::SetScreenView()
{
    const RectF screen(VectorF(), mGivenSizeF);
    SetView(screen, 0.0f, screen);
}

bool Renderer::DrawMessageFrame(Scene* scene, const std::string& title, const std::string& subtitle, uint8_t alpha)
{
    SetInstantMode(true);
    GLRenderCom& com = *mCurrentCom;
    // Commands still waiting in the buffer are dropped, so that only this message's commands run
    // when the buffer is processed below.
    com.Empty();
    com.SetRenderTargetDefault();
    com.ResetState();
    DrawFadeQuad(scene, ColorRGBA(0, 0, 0, alpha));
    // The fade quad sets this view only when it really draws, so it is set again for the texts.
    SetScreenView();
    if (scene)
    {
        Mesh& mesh = scene->mOverlayMeshes[0];
        mesh.UseDefaultFont();
        UpdateTexture(mesh.mTexture);
        const int32_t w = mGivenSize.mX;
        const int32_t h = mGivenSize.mY;
        const ColorRGBA outline(0, 30, 70, 255);
        // Each character is taken as 12 wide, so a text starts 6 per character left of the middle:
        // at width 1920, ten characters start at 960 - 60 = 900. At height 1080 the title lies at
        // 550 - 6 = 544 and the subtitle at 530 - 6 = 524.
        mesh.AddOutlinedTextAt(
            title, VectorF(float(int32_t(float(w) * 0.5f) - 6 * int32_t(title.size())), float(int32_t(float(h) * 0.5f + 10.0f) - 6)),
            12.0f, White, outline);
        mesh.AddOutlinedTextAt(subtitle,
                               VectorF(float(int32_t(float(w) * 0.5f) - 6 * int32_t(subtitle.size())),
                                       float(int32_t(float(h) * 0.5f - 10.0f) - 6)),
                               12.0f, White, outline);
        UpdateTexture(mesh.mTexture);
        DrawMesh(&mesh);
    }
    com.ProcessBuffer();
    com.Empty();
    // Without a context or a window the swap is skipped, and the method still returns true.
    if (mContextOk && mWindow)
        com.SwapBuffers(mWindow);
    return true;
}

void Renderer::PreloadSceneTextures(const BasicArray<Texture*>& list)
{
    GLRenderCom& com = *mCurrentCom;
    com.Empty();
    DeleteReleasedTexturesNow();
    com.ProcessBuffer();
    com.Empty();
    for (int32_t i = list.count - 1; i >= 0; --i)
    {
        UpdateTexture(list.data[i]);
        // The limit is tested after an upload is added, so the buffer can pass it by one texture's
        // data.
        if (com.mWritePosition >= PreloadFlushBytes)
        {
            com.ProcessBuffer();
            com.Empty();
        }
    }
    com.ProcessBuffer();
    com.Empty();
}

// Works from the end of the list, so the returned count refers to its last entries. A list that
// isn't empty gets at least one update, even if the buffer is already past the limit. The commands
// are left in the buffer for the caller to run.
int32_t Renderer::UploadSomeSceneTextures(const BasicArray<Texture*>& list)
{
    GLRenderCom& com = *mCurrentCom;
    int32_t uploaded = 0;
    for (int32_t i = list.count - 1; i >= 0; --i)
    {
        UpdateTexture(list.data[i]);
        ++uploaded;
        if (com.mWritePosition >= StreamFrameBytes)
            break;
    }
    return uploaded;
}

bool Renderer::CopyPictureToTexture(const Picture& picture, Texture& texture)
{
    const VectorI size = picture.mFullSize;
    // The product is widened before multiplying, and the picture must hold at least this many
    // bytes, or the copy below would read past its pixels.
    const int64_t bytes = int64_t(size.mX) * size.mY * 4;
    if (size.mX <= 0 || size.mY <= 0 || picture.mChannels != 4 || int64_t(picture.mPixels.count) < bytes)
        return false;
    if (texture.mGPUSize != size)
        texture.Create(size, texture.mOneChannel != 0, 0);
    // Only a four-channel texture of the picture's size takes the picture.
    if (texture.mOneChannel || texture.mGPUSize != size || int64_t(texture.mRGBAPixels.count) * 4 < bytes)
        return false;
    std::memcpy(texture.mRGBAPixels.data, picture.mPixels.data, size_t(bytes));
    // Both flags are set because which one tells of waiting pixels depends on whether the texture
    // is dynamic, as the edit window's page painting shows.
    texture.mPixelsChanged = 1;
    texture.mGPUStale = 1;
    texture.mDirtyRect = RectI(0, 0, size.mX, size.mY);
    return true;
}

void Renderer::BakeSceneMap(Scene* scene, FrameDrawReport& report)
{
    // The report is marked short before the scene is tested, and names the scene before its
    // texture is tested, so both hold even when nothing gets baked.
    report.mShortFrame = true;
    if (!scene)
        return;
    report.mBaked = scene;
    Texture* texture = scene->mPreviewMesh.mTexture;
    if (!texture)
        return;
    RenderSceneThumbnail(scene, VectorI(SceneMapSize, SceneMapSize));
    if (mPictures[0] && mPictures[0]->mPixels.count > 0)
        CopyPictureToTexture(*mPictures[0], *texture);
    texture->mGPUState = 3;
    GLRenderCom& com = *mCurrentCom;
    // The upload runs on its own here instead of waiting for a later frame: the buffer is emptied,
    // filled with this one update and processed.
    com.Empty();
    UpdateTexture(texture);
    com.ProcessBuffer();
    com.Empty();
}

}  // namespace SLV
