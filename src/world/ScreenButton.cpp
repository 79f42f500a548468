/*
 * Screen buttons with two pictures, a label and an optional slider, and the list that finds them
 * by name. Set stores the layout, acquires the textures and builds the meshes; later changes to
 * the fields show once BuildMeshes runs again. The list's Update records the pointer position,
 * which IsMouseOver and UpdateSlider then use, so it should run before them in a frame. Hit tests
 * and meshes both work from position, offset, size and the centred flag.
 */
#include "world/ScreenButton.h"

#include <algorithm>
#include <cmath>

#include "foundation/Color.h"
#include "foundation/Rect.h"
#include "render/Texture.h"
#include "render/TextureMan.h"

namespace SLV {

namespace {

// A button's hit area: the point relative to its corner.
VectorF CornerOffset(const ScreenButton& button, VectorF point)
{
    // Moving the point by half the size equals moving the corner back by it. With size 100x40
    // centred on (200,100) and no offset, the point (160,90) becomes (210,110), which is (10,10)
    // from the corner.
    if (button.mCentred)
        point += button.mSize * 0.5f;
    return point - button.mPosition - button.mOffset;
}

}  // namespace

ScreenButton::~ScreenButton()
{
    // The texture manager may already be gone at shutdown, and then there is nothing to release
    // to.
    if (!gTextureMan)
        return;
    if (mPictureTexture)
        gTextureMan->ReleaseTexture(mPictureTexture);
    if (mSecondPictureTexture)
        gTextureMan->ReleaseTexture(mSecondPictureTexture);
}

void ScreenButton::Set(const std::string& name, const std::string& picture, const std::string& secondPicture,
                       const VectorF& position, const VectorF& offset, const VectorF& size, bool centred,
                       const std::string& label)
{
    mName = name;
    mPicture = picture;
    mSecondPicture = secondPicture;
    if (gTextureMan)
    {
        mPictureTexture = gTextureMan->AcquireTextureUtf8(picture, mPictureTexture);
        mSecondPictureTexture = gTextureMan->AcquireTextureUtf8(secondPicture, mSecondPictureTexture);
    }
    mPosition = position;
    mOffset = offset;
    mSize = size;
    // A size of zero on both axes means the picture's own size, so this has to follow the texture
    // loading and precede BuildMeshes.
    if (mSize.mX == 0.0f && mSize.mY == 0.0f)
    {
        if (mPictureTexture)
            mSize = mPictureTexture->GetSizeF();
        else if (mSecondPictureTexture)
            mSize = mSecondPictureTexture->GetSizeF();
    }
    mCentred = centred;
    mLabel = label;
    mHighlight = true;
    BuildMeshes();
}

void ScreenButton::BuildMeshes()
{
    VectorF p = mPosition + mOffset;
    if (mCentred)
        p -= mSize * 0.5f;
    // Whole pixels for the corner only; the size stays as given, and hit tests use the unrounded
    // position.
    const float x = std::round(p.mX);
    const float y = std::round(p.mY);
    const float w = mSize.mX;
    const float h = mSize.mY;
    const RectF rect(x, y, x + w, y + h);
    const ColorRGBA white(255, 255, 255, 255);

    mPictureMesh.Reset();
    // The highlight flag chooses between the two pictures; when the chosen one is missing the mesh
    // stays empty.
    if (Texture* texture = mHighlight ? mPictureTexture : mSecondPictureTexture)
        mPictureMesh.SetQuad(texture, rect, white, false, false);

    mFillMesh.Reset();
    if (mSlider && mSecondPictureTexture)
        mFillMesh.SetQuadPartial(mSecondPictureTexture, rect, white, mSliderValue);

    VectorF labelAt;
    // Placement 2 puts the label above, 1 to the right near mid-height, anything else below. For a
    // button at y 100 and 40 high, placement 1 gives y 116.
    if (mLabelPlacement == 2)
        labelAt = VectorF(x + 2.0f, y - 12.0f);
    else if (mLabelPlacement == 1)
        labelAt = VectorF(x + w + 6.0f, (2.0f * y + h) / 2.0f - 4.0f);
    else
        labelAt = VectorF(x + 2.0f, y + h + 2.0f);
    labelAt = VectorF(std::round(labelAt.mX), std::round(labelAt.mY));
    mLabelMesh.Reset();
    mLabelMesh.SetOutlinedText(mLabel, labelAt, white, ColorRGBA(0, 0, 0, 255));
}

bool ScreenButton::IsPointInside(VectorF point) const
{
    if (!mVisible)
        return false;
    const VectorF d = CornerOffset(*this, point);
    return d.mX >= 0.0f && d.mX <= mSize.mX && d.mY >= 0.0f && d.mY <= mSize.mY;
}

bool ScreenButton::UpdateSlider(VectorF point, bool pressed, bool held)
{
    if (!mVisible)
        return false;
    const VectorF d = CornerOffset(*this, point);
    const float w = mSize.mX;
    const bool near = d.mX >= -5.0f && d.mX <= w + 5.0f && d.mY >= -5.0f && d.mY <= mSize.mY + 5.0f;
    // A drag starts with a press within 5 pixels of the button and lasts until release, even when
    // the pointer leaves that area.
    if (!held)
        mSliderDragging = false;
    if (near && pressed)
        mSliderDragging = true;
    if (!held || !mSliderDragging)
        return false;
    // The margin counts as travel, so both ends are easy to reach. At width 100, an offset of -5
    // gives 0, 50 gives 55/110 = 0.5, and 105 gives 1.
    if (d.mX <= -5.0f)
        mSliderValue = 0.0f;
    else if (d.mX >= w + 5.0f)
        mSliderValue = 1.0f;
    else
        mSliderValue = (d.mX + 5.0f) / (w + 10.0f);
    return true;
}

ScreenButton* ScreenButtonList::AddButton(const std::string& name, const std::string& picture,
                                          const std::string& secondPicture, const VectorF& position,
                                          const VectorF& size, bool centred, const std::string& label)
{
    ScreenButton* button = AddNew();
    // The list's anchor becomes the button's offset, copied at this moment.
    if (button)
        button->Set(name, picture, secondPicture, position, mAnchor, size, centred, label);
    return button;
}

void ScreenButtonList::Update(float dt, const VectorF& pointer)
{
    // Stored before the time check, so pointer queries stay current even when no time passes.
    mPointer = pointer;
    if (!(dt > 0.0f))
        return;
    // A full fade takes 1/20 of a second.
    const float step = 20.0f * dt;
    for (int32_t i = 0; i < count; ++i)
    {
        ScreenButton& button = *data[i];
        // An always-lit button starts from 1 on each update, so without hover it stays one step
        // below full instead of fading out.
        const float base = button.mAlwaysLit ? 1.0f : button.mHighlightFade;
        button.mHovered = button.IsPointInside(pointer);
        button.mHighlightFade = button.mHovered ? std::min(base + step, 1.0f) : std::max(base - step, 0.0f);
    }
}

ScreenButton* ScreenButtonList::FindButton(const std::string& name) const
{
    // With duplicate names the earliest added button is found.
    for (int32_t i = 0; i < count; ++i)
        if (data[i]->mName == name)
            return data[i];
    return nullptr;
}

bool ScreenButtonList::IsMouseOver(const std::string& name) const
{
    const ScreenButton* button = FindButton(name);
    return button && button->IsPointInside(mPointer);
}

bool ScreenButtonList::UpdateSlider(const std::string& name, bool pressed, bool held)
{
    ScreenButton* button = FindButton(name);
    return button && button->UpdateSlider(mPointer, pressed, held);
}

ScreenButton* ScreenButtonList::SetButtonState(const std::string& name, bool highlight, bool alwaysLit, bool visible)
{
    ScreenButton* button = FindButton(name);
    if (button)
    {
        // Sets the flags only; the picture follows mHighlight at the next BuildMeshes, while
        // mVisible affects hit tests at once.
        button->mHighlight = highlight;
        button->mAlwaysLit = alwaysLit;
        button->mVisible = visible;
    }
    return button;
}

void ScreenButtonList::BuildAllMeshes()
{
    for (int32_t i = 0; i < count; ++i)
        data[i]->BuildMeshes();
}

}  // namespace SLV
