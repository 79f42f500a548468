// A texture file read again from disk reaches the scene: the terrain objects
// that show it trace their outline anew and the edited blueprint marks the
// objects that use it, as the game routes the texture manager's reloads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembly/Assembly.h"
#include "assembly/Blueprint.h"
#include "gameplay/SceneDrawLists.h"
#include "persistence/UndoFixture.h"
#include "render/TextureFileLinks.h"
#include "render/TextureMan.h"
#include "world/TO.h"

namespace SLV {
namespace {

SceneDrawLists* gRoutedDrawLists = nullptr;

class TextureFileChangeTest : public test::UndoFixture
{
protected:
    void SetUp() override
    {
        UndoFixture::SetUp();
        gRoutedDrawLists = &Own<SceneDrawLists>();
        gTextureFileLinks.reloaded = [](const std::u16string& name) { gRoutedDrawLists->OnTextureFileChanged(name); };
    }
    void TearDown() override
    {
        gTextureFileLinks = TextureFileLinks();
        gRoutedDrawLists = nullptr;
        UndoFixture::TearDown();
    }
    BlueprintMO& Entry(int32_t index) const { return *Edited().mBlueprint.mMOs.data[index]; }
};

TEST_F(TextureFileChangeTest, ReloadedFileRefreshesItsTerrainAndMarksTheEditedBlueprint)
{
    const float fullHeight = mRockA->mOutlineBounds.GetSize().mY;
    ASSERT_GT(fullHeight, 0.0f);
    Edited().mModified = false;

    // The rock's picture loses its lower half.
    std::vector<std::string> rows(16, std::string(16, '#'));
    for (size_t i = 8; i < rows.size(); ++i)
        rows[i] = std::string(16, '.');
    Write("rock.png", test::ArtPng(rows));
    mTextures->ReloadTextureFile(Name("rock.png"));
    for (const TO* rock : {mRockA, mRockB})
        EXPECT_LT(rock->mOutlineBounds.GetSize().mY, fullHeight * 0.95f) << "traced anew";
    EXPECT_FALSE(Entry(0).mTextureChanged);
    EXPECT_FALSE(Edited().mModified) << "no blueprint object uses the rock";

    Write("box.png", test::ArtPng({"RR", "RR"}));
    mTextures->ReloadTextureFile(Name("box.png"));
    EXPECT_TRUE(Entry(0).mTextureChanged) << "the body shows the box";
    EXPECT_FALSE(Entry(1).mTextureChanged) << "the wheel does not";
    EXPECT_TRUE(Edited().mModified);
}

}  // namespace
}  // namespace SLV
