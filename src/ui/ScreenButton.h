// A textured push button or slider bar drawn in screen space (the editor's
// tool bar, the edit windows' buttons and navigation bars), and the list
// that holds the buttons of one bar. World drawing draws their meshes.
#pragma once

#include <string>

#include "foundation/DefaultMan.h"
#include "foundation/Vector.h"
#include "render/Mesh.h"

namespace SLV {

class Texture;

class ScreenButton
{
public:
    ScreenButton() = default;
    // Gives both picture references back to the texture manager.
    ~ScreenButton();
    ScreenButton(const ScreenButton&) = delete;
    ScreenButton& operator=(const ScreenButton&) = delete;

    std::string mName;
    std::string mPicture;
    std::string mSecondPicture;
    Texture* mPictureTexture = nullptr;
    Texture* mSecondPictureTexture = nullptr;
    bool mVisible = true;
    bool mHighlight = true;
    VectorF mPosition;
    VectorF mOffset;
    VectorF mSize;
    bool mCentred = false;
    // 0..1, eased towards 1 while the pointer is over the button.
    float mHighlightFade = 0.0f;
    bool mAlwaysLit = false;
    bool mSlider = false;
    float mSliderValue = 0.5f;
    bool mSliderDragging = false;
    std::string mLabel;
    bool mHovered = false;
    // 0 above, 1 to the right, 2 below.
    int32_t mLabelPlacement = 0;
    Mesh mPictureMesh;
    Mesh mFillMesh;
    Mesh mLabelMesh;
};

class ScreenButtonList : public DefaultMan<ScreenButton>
{
public:
    // The offset handed to buttons when they are added.
    VectorF mAnchor;
    // The pointer position stored by the last update.
    VectorF mPointer;
};

}  // namespace SLV
