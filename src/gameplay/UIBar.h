// A player's HUD bar: a background quad, a bar filled in proportion to a
// value and an outlined label, placed at screen pixels or at a world point
// seen through a camera, with a blink that swaps to a second set of colours.
// UIBarList is the player's owning list with an id table (ids never reused).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/ObjectSerial.h"
#include "foundation/BasicArray.h"
#include "foundation/Color.h"
#include "foundation/DefaultMan.h"
#include "foundation/Vector.h"
#include "render/Mesh.h"

namespace SLV {

class Camera;

class UIBar
{
public:
    // Builds the bar, background and label meshes for the camera; nothing without one.
    void Draw(const Camera* camera);
    // The anchor in viewport pixels.
    VectorF GetAnchor(const Camera& camera) const;
    void SetBlinkingTimeLighted(float t)
    {
        mBlinkingTimeLighted = t;
        mBlinkPeriod = t + mBlinkingTimeNormal;
    }
    void SetBlinkingTimeNormal(float t)
    {
        mBlinkingTimeNormal = t;
        mBlinkPeriod = mBlinkingTimeLighted + t;
    }
    // A changed picture name gives the old texture back, so the next build loads the new one.
    void SetTextureBar(const std::string& name);
    void SetTextureBG(const std::string& name);

    int32_t mID = -1;
    ObjectSerial mSerial;  // what script handles check the id against
    VectorF mPosition;
    VectorF mRelativePos{0.5f, 0.5f};
    bool mUseRelativePosition = true;
    bool mScreenPositioning = true;
    bool mCenteredX = true;
    bool mCenteredY = true;
    bool mVisible = true;
    bool mWasVisible = false;
    VectorF mSize{50.0f, 10.0f};
    float mValue = 0.5f;
    float mMaxValue = 1.0f;
    ColorRGBA mColorBar{255, 255, 255, 255};
    ColorRGBA mColorBG{255, 255, 255, 255};
    std::string mTextureBar = "UI\\UI Bar.png";
    std::string mTextureBG = "UI\\UI Bar BG.png";
    std::string mLabel;
    bool mLabelVisible = true;
    VectorF mLabelPosition;
    bool mLabelCenteredX = true;
    bool mLabelCenteredY = true;
    float mLabelFontSize = 8.0f;
    ColorRGBA mLabelColor{255, 255, 255, 255};
    ColorRGBA mLabelColorOutline{0, 0, 0, 255};
    bool mBlinking = false;
    float mBlinkingTimeLighted = 0.1f;
    float mBlinkingTimeNormal = 0.2f;
    float mBlinkingTiming = 0.0f;
    float mBlinkPeriod = 0.3f;
    bool mBlinkLighted = false;
    ColorRGBA mBlinkColorBar{255, 255, 255, 255};
    ColorRGBA mBlinkColorBG{255, 255, 255, 255};
    ColorRGBA mBlinkColorLabel{255, 255, 255, 255};
    ColorRGBA mBlinkColorLabelOutline{0, 0, 0, 255};
    Mesh mBGMesh;
    Mesh mBarMesh;
    Mesh mLabelMesh;
};

class UIBarList
{
public:
    UIBarList() = default;
    UIBarList(const UIBarList&) = delete;
    UIBarList& operator=(const UIBarList&) = delete;

    // A default bar appended and given the next id; null when it cannot be made.
    UIBar* AddNew();
    // Null outside the id table or for a deleted bar.
    UIBar* GetByID(int32_t id) const;
    bool Delete(UIBar* bar);
    bool DeleteByID(int32_t id);
    bool DeleteAt(int32_t index);
    void DeleteAll();
    void UpdateBlinks(float dt);

    DefaultMan<UIBar> mBars;
    BasicArray<UIBar*> mIDTable;
};

}  // namespace SLV
