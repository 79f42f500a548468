/*
 * Turns the stretch of commands recorded between Begin and End into a key and, when that key comes
 * back, edits the buffer to save or restore a picture. Finish has to follow End on the same
 * buffer, because it uses the marks left there and folds the meshes into the key. A new key is
 * only remembered, its second frame in a row is copied into the kept texture, and from the third
 * on that copy replaces the drawing.
 */
#include "render/draw/LayersPicture.h"

#include "render/Renderer.h"
#include "render/detail/Fold64.h"
#include "render/gl/GLRenderCom.h"
#include "render/gl/GLTexture.h"

namespace SLV {

void LayersPicture::Begin()
{
    mCom = mRenderer.mCurrentCom;
    mFrom = mCom->mWritePosition;
    mTo = mAt = -1;
    mStretchKeyed = false;
}

void LayersPicture::End()
{
    GLRenderCom* com = mRenderer.mCurrentCom;
    if (!mEnabled || com != mCom || mFrom < 0)
    {
        mCom = nullptr;
        return;
    }
    mTo = com->mWritePosition;
    uint64_t key = 0;
    mStretchKeyed = com->KeyStretch(mFrom, key, mMeshes);
    const VectorI size(mRenderer.mWidth, mRenderer.mHeight);
    if (!mStretchKeyed || size.mX <= 0 || size.mY <= 0)
    {
        mStretchKeyed = false;
        return;
    }
    detail::Fold64 fold;
    fold.Add(key);
    fold.Add(size);
    const bool again = mStretchKey == fold.Value();
    mStretchKey = fold.Value();
    mAt = com->mWritePosition;
    // Made once the commands repeat, before the copy into it.
    RenderTexture* kept = mRenderer.Records().FindRenderTexture(mKeptId);
    if (again && (!kept || mKeptSize != size))
    {
        if (kept)
            kept->mReleased = 1;
        kept = mRenderer.Records().CreateRenderTexture(size, 4, false);
        mKeptId = kept ? kept->mId : -1;
        mKeptSize = size;
        mKeptValid = false;
        // Read again so that the copy goes behind whatever creating the texture recorded.
        mAt = com->mWritePosition;
    }
}

void LayersPicture::Finish()
{
    GLRenderCom* com = mCom;
    mCom = nullptr;
    if (!com || com != mRenderer.mCurrentCom || !mStretchKeyed || com->mInstant || com->mWritePosition < mAt)
    {
        if (com)
            mLastKeyed = false;
        return;
    }
    uint64_t key = mStretchKey;
    if (!GLRenderCom::KeyStretchMeshes(mMeshes, key))
    {
        mLastKeyed = false;
        return;
    }
    const bool still = mLastKeyed && key == mLastKey;
    mLastKey = key;
    mLastKeyed = true;
    RenderTexture* kept = mRenderer.Records().FindRenderTexture(mKeptId);
    if (!kept)
        return;
    CopyPicturePayload copy{};
    copy.mKept = kept;
    copy.mWidth = mKeptSize.mX;
    copy.mHeight = mKeptSize.mY;
    if (mKeptValid && key == mKeptKey)
    {
        copy.mToKept = 0;
        if (com->RewriteStretch(mFrom, mTo, mAt, true, copy))
            ++mReusedFrames;
        return;
    }
    // A key seen for the first time is not worth a copy: with a moving camera each frame would pay
    // for one and none would be reused.
    if (!still)
        return;
    copy.mToKept = 1;
    if (com->RewriteStretch(mFrom, mTo, mAt, false, copy))
    {
        mKeptKey = key;
        mKeptValid = true;
        ++mKeptFrames;
    }
}

}  // namespace SLV
