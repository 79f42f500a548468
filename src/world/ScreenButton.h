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

    // Takes both pictures from the texture manager; a size of (0, 0) takes
    // the main picture's size (the second's when there is no main one).
    void Set(const std::string& name, const std::string& picture, const std::string& secondPicture,
             const VectorF& position, const VectorF& offset, const VectorF& size, bool centred,
             const std::string& label);
    // Rebuilds the picture quad, the slider fill and the label from the flags.
    void BuildMeshes();
    // Edges included; hidden buttons are never hit.
    bool IsPointInside(VectorF point) const;
    // Starts a drag within 5 pixels of the bar and, while held, sets the value
    // from the pointer; true when the value was set. Meshes are left as they are.
    bool UpdateSlider(VectorF point, bool pressed, bool held);
    VectorF GetSize() const { return mSize; }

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
    // Appends a button set up with mAnchor as its offset; null when out of memory.
    ScreenButton* AddButton(const std::string& name, const std::string& picture, const std::string& secondPicture,
                            const VectorF& position, const VectorF& size, bool centred, const std::string& label);
    // Stores the pointer and eases each button's fade (20 per second) towards
    // hovered or not; a frame time of 0 or less only stores the pointer.
    void Update(float dt, const VectorF& pointer);
    bool IsMouseOver(const std::string& name) const;
    bool UpdateSlider(const std::string& name, bool pressed, bool held);
    // Sets the flags without rebuilding the meshes.
    ScreenButton* SetButtonState(const std::string& name, bool highlight, bool alwaysLit, bool visible);
    // The first button of that name.
    ScreenButton* FindButton(const std::string& name) const;
    void BuildAllMeshes();

    // The offset handed to buttons when they are added.
    VectorF mAnchor;
    // The pointer position stored by the last update.
    VectorF mPointer;
};

}  // namespace SLV
