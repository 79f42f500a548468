/*
 * Gives back the picture references a button holds, unless the texture manager is already gone.
 */
#include "ui/ScreenButton.h"

#include "render/TextureMan.h"

namespace SLV {

ScreenButton::~ScreenButton()
{
    if (!gTextureMan)
        return;
    if (mPictureTexture)
        gTextureMan->ReleaseTexture(mPictureTexture);
    if (mSecondPictureTexture)
        gTextureMan->ReleaseTexture(mSecondPictureTexture);
}

}  // namespace SLV
