/*
 * Builds the meshes of HUD bars for a camera and keeps the list that owns the bars. Draw finds an
 * anchor, loads missing textures by name and fills the bar's own meshes, while a changed texture
 * name only drops the old texture and leaves the loading to a later Draw. UpdateBlinks sets the
 * lit state from which Draw picks its colours, so it has to run first for the current phase to
 * show. An id is an index into a table whose slots are emptied, not removed, when a bar goes.
 */
#include "gameplay/UIBar.h"

#include <cmath>

#include "foundation/Rect.h"
#include "render/TextureMan.h"
#include "world/Camera.h"

namespace SLV {

namespace {

// The pointer is cleared even without a texture manager, because a null texture is what makes Draw
// load by name again.
void ReleaseMeshTexture(Mesh& mesh)
{
    if (mesh.mTexture && gTextureMan)
        gTextureMan->ReleaseTexture(mesh.mTexture);
    mesh.mTexture = nullptr;
}

}  // namespace

void UIBar::SetTextureBar(const std::string& name)
{
    if (name == mTextureBar)
        return;
    ReleaseMeshTexture(mBarMesh);
    mTextureBar = name;
}

void UIBar::SetTextureBG(const std::string& name)
{
    if (name == mTextureBG)
        return;
    ReleaseMeshTexture(mBGMesh);
    mTextureBG = name;
}

// On screen the relative position is a fraction of the viewport, so 0.5 of an 800 pixel width adds
// 400. For a world point it is added unscaled, as pixels.
VectorF UIBar::GetAnchor(const Camera& camera) const
{
    const float w = camera.mViewportSize.mX;
    const float h = camera.mViewportSize.mY;
    if (mScreenPositioning)
    {
        VectorF anchor = mPosition;
        if (mUseRelativePosition)
            anchor += VectorF(w * mRelativePos.mX, h * mRelativePos.mY);
        return anchor;
    }
    const VectorF r = camera.GetRelativePointFromWorldPoint(mPosition);
    VectorF anchor(r.mX * w, r.mY * h);
    if (mUseRelativePosition)
        anchor += mRelativePos;
    return anchor;
}

void UIBar::Draw(const Camera* camera)
{
    if (!camera)
        return;
    const VectorF anchor = GetAnchor(*camera);
    if (mVisible)
    {
        // A failed load resets the mesh, so no earlier quad stays in it, and the next visible Draw
        // tries again.
        if (!mBarMesh.mTexture && !mBarMesh.SetTextureByName(mTextureBar))
            mBarMesh.Reset();
        if (!mBGMesh.mTexture && !mBGMesh.SetTextureByName(mTextureBG))
            mBGMesh.Reset();
        if (mBarMesh.mTexture || mBGMesh.mTexture)
        {
            const float x0 = mCenteredX ? -mSize.mX * 0.5f : 0.0f;
            const float x1 = mCenteredX ? mSize.mX * 0.5f : mSize.mX;
            const float y0 = mCenteredY ? -mSize.mY * 0.5f : 0.0f;
            const float y1 = mCenteredY ? mSize.mY * 0.5f : mSize.mY;
            const float left = anchor.mX + x0;
            const float right = anchor.mX + x1;
            const RectF rect(std::trunc(left), std::trunc(anchor.mY + y0), std::trunc(right),
                             std::trunc(anchor.mY + y1));
            // Capped at a full bar, so a value past the maximum never draws
            // beyond the background; the picture is cropped the same way.
            float f = mMaxValue == 0.0f ? mValue : mValue / mMaxValue;
            f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
            // A 50 wide bar centred on 100 spans 75 to 125, so a value of 0.5 out of 1 ends it at
            // 100. With a maximum of 0 the value itself is the fraction.
            const float barRight = std::trunc(left + (right - left) * f);
            if (mBarMesh.mTexture)
                mBarMesh.SetQuadPartial(mBarMesh.mTexture, RectF(rect.mP1.mX, rect.mP1.mY, barRight, rect.mP2.mY),
                                        mBlinkLighted ? mBlinkColorBar : mColorBar, f);
            if (mBGMesh.mTexture)
                mBGMesh.SetQuad(mBGMesh.mTexture, rect, mBlinkLighted ? mBlinkColorBG : mColorBG, false, false);
        }
    }
    if (mLabelVisible)
    {
        VectorF pen(std::trunc(anchor.mX + mLabelPosition.mX), std::trunc(anchor.mY + mLabelPosition.mY));
        // Half the label's width, counting one font size per byte: 4 bytes at size 8 move the pen
        // 16 pixels left.
        if (mLabelCenteredX)
            pen.mX -= float(mLabel.size()) * mLabelFontSize * 0.5f;
        if (mLabelCenteredY)
            pen.mY -= mLabelFontSize * 0.5f;
        mLabelMesh.Reset();
        mLabelMesh.UseDefaultFont();
        mLabelMesh.AddOutlinedText(mLabel, pen, mLabelFontSize, mBlinkLighted ? mBlinkColorLabel : mLabelColor,
                                   mBlinkLighted ? mBlinkColorLabelOutline : mLabelColorOutline);
    }
}

UIBar* UIBarList::AddNew()
{
    if (!mIDTable.AppendSlot())
        return nullptr;
    UIBar* bar = mBars.AddNew();
    if (!bar)
    {
        // Gives the slot back, so a failed call uses up no id.
        --mIDTable.count;
        return nullptr;
    }
    mIDTable.data[mIDTable.count - 1] = bar;
    bar->mID = mIDTable.count - 1;
    return bar;
}

UIBar* UIBarList::GetByID(int32_t id) const
{
    return id >= 0 && id < mIDTable.count ? mIDTable.data[id] : nullptr;
}

bool UIBarList::Delete(UIBar* bar)
{
    for (int32_t i = 0; bar && i < mBars.count; ++i)
        if (mBars.data[i] == bar)
        {
            // The slot is emptied before the bar goes, so GetByID returns null for the old id; the
            // table keeps its length.
            if (bar->mID >= 0 && bar->mID < mIDTable.count)
                mIDTable.data[bar->mID] = nullptr;
            return DeleteAt(i);
        }
    return false;
}

bool UIBarList::DeleteByID(int32_t id) { return Delete(GetByID(id)); }

bool UIBarList::DeleteAt(int32_t index) { return mBars.Delete(index); }

void UIBarList::DeleteAll()
{
    // Walking from the end keeps the indices still to be visited valid as bars are removed.
    for (int32_t i = mBars.count - 1; i >= 0; --i)
    {
        UIBar* bar = mBars.data[i];
        if (bar->mID >= 0 && bar->mID < mIDTable.count)
            mIDTable.data[bar->mID] = nullptr;
        DeleteAt(i);
    }
}

void UIBarList::UpdateBlinks(float dt)
{
    for (int32_t i = mBars.count - 1; i >= 0; --i)
    {
        UIBar& bar = *mBars.data[i];
        if (bar.mBlinking && bar.mBlinkPeriod > 0.0f)
        {
            bar.mBlinkingTiming += dt;
            // The remainder carries over, so a long step keeps the rhythm: with a period of 0.3, a
            // timing of 0.35 becomes 0.05, which is lit when the lit time is 0.1.
            if (bar.mBlinkingTiming >= bar.mBlinkPeriod)
                bar.mBlinkingTiming = std::fmod(bar.mBlinkingTiming, bar.mBlinkPeriod);
            bar.mBlinkLighted = bar.mBlinkingTiming <= bar.mBlinkingTimeLighted;
        }
        else
        {
            // Clearing the timing makes the next blink start with its lit part.
            bar.mBlinkLighted = false;
            bar.mBlinkingTiming = 0.0f;
        }
    }
}

}  // namespace SLV
