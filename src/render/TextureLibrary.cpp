// The editor's view of the texture folder: the selected texture, the marks
// of several textures and the picks for placing terrain objects from them.
#include <algorithm>

#include "foundation/Drives.h"
#include "foundation/settings/SLVConfig.h"
#include "render/Texture.h"
#include "render/TextureMan.h"

namespace SLV {

namespace {

// Yields -1 both for null and for a texture the list does not hold, so the result of a failed
// FindTexture can be passed in directly.
int IndexInList(const DefaultMan<Texture>& list, const Texture* texture)
{
    if (!texture)
        return -1;
    for (int i = 0; i < list.count; ++i)
        if (list.data[i] == texture)
            return i;
    return -1;
}

}  // namespace

bool TextureMan::SelectTexture(const std::u16string& name, bool toggle, bool range)
{
    Texture* texture = FindTexture(name);
    if (!texture)
        return false;
    // Each selection restarts the turn-by-turn placing, so the next PickLibraryTexture begins with
    // the first marked texture again.
    if (gSLVOptions)
        gSLVOptions->mTOsPlacingNextIndex = 0;
    if (toggle)
        texture->mSelected = texture->mSelected ? 0 : 1;
    else if (range)
    {
        // The run follows the order of mFileTextures: with the selected texture at 7 and the named
        // one at 4, entries 4 to 7 are marked. mSelectedTexture stays, so it anchors the next
        // range too.
        const int from = IndexInList(mFileTextures, FindTexture(mSelectedTexture));
        const int to = IndexInList(mFileTextures, texture);
        if (from >= 0 && to >= 0)
            for (int i = std::min(from, to); i <= std::max(from, to); ++i)
                mFileTextures.data[i]->mSelected = 1;
    }
    else
    {
        // The clicked texture gets no mark of its own. With the folder's marks gone,
        // PickLibraryTexture falls back on mSelectedTexture.
        DeselectFolder(texture->mFolder);
        mSelectedTexture = name;
    }
    return true;
}

void TextureMan::SetCurrentFolder(const std::u16string& folder)
{
    mCurrentFolder = folder;
    Texture* first = nullptr;
    for (int i = 0; i < mFileTextures.count; ++i)
    {
        Texture* texture = mFileTextures.data[i];
        if (texture->mFolder != folder)
            continue;
        // A marked texture wins at once, even after an unmarked one was remembered in first. A
        // folder without textures leaves the old selection in place.
        if (texture->mSelected)
        {
            mSelectedTexture = texture->mFullName;
            return;
        }
        if (!first)
            first = texture;
    }
    if (first)
    {
        mSelectedTexture = first->mFullName;
        first->mSelected = 1;
    }
}

void TextureMan::DeselectByName(const std::u16string& name)
{
    for (int i = 0; i < mFileTextures.count; ++i)
        if (mFileTextures.data[i]->mFullName == name)
            mFileTextures.data[i]->mSelected = 0;
}

void TextureMan::DeselectFolder(const std::u16string& folder)
{
    for (int i = 0; i < mFileTextures.count; ++i)
        if (mFileTextures.data[i]->mFolder == folder)
            mFileTextures.data[i]->mSelected = 0;
}

std::u16string TextureMan::PickLibraryTexture()
{
    auto isMarked = [this](const Texture* texture) {
        return texture->mSelected && texture->mFolder == mCurrentFolder;
    };
    int marked = 0;
    for (int i = 0; i < mFileTextures.count; ++i)
        marked += isMarked(mFileTextures.data[i]) ? 1 : 0;
    if (marked == 0)
        return mSelectedTexture;

    int pick = 0;
    if (gSLVOptions && gSLVOptions->mTOsPlacingRandom)
        pick = mRandom.GetRandomIndex(marked);
    else if (gSLVOptions)
    {
        // The stored index may equal or exceed the number of marks, as marks change between calls.
        // With 3 marks a stored 3 becomes 3 % 3 = 0, and 1 is stored for the next call.
        pick = std::max(gSLVOptions->mTOsPlacingNextIndex, 0) % marked;
        gSLVOptions->mTOsPlacingNextIndex = pick + 1;
    }
    // pick is counted down on marked textures only: starting at 1, the first marked one lowers it
    // to 0 and the second is returned.
    for (int i = 0; i < mFileTextures.count; ++i)
        if (isMarked(mFileTextures.data[i]) && pick-- == 0)
            return mFileTextures.data[i]->mFullName;
    return mSelectedTexture;
}

std::u16string TextureMan::GetTextureNameFromPath(const std::u16string& path) const
{
    // The data drive is the program folder.
    const std::u16string prefix = AddTrailingBackslash(GetExecutableFolder()) + u"Textures\\";
    if (path.compare(0, prefix.size(), prefix) != 0)
        return {};
    return path.substr(prefix.size());
}

}  // namespace SLV
