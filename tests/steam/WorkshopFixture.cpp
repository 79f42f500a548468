/*
 * Puts the simulated Steam workshop into a known state before a test, undoes that afterwards, and
 * writes the items a test starts from. Publish stores only a record and a packed file: a test
 * marks an item subscribed or installed itself, and a SteamService lists it after its next
 * synchronisation.
 */
#include "WorkshopFixture.h"

#include "common/PackedFiles.h"
#include "steam/SteamService.h"

namespace SLV::test {

void WorkshopFixture::SetUp()
{
    steamworks::ResetWorkshopForTests();
    steamworks::SetClientPresentForTests(1);
    steamworks::SetUserSteamIdForTests(UserId);
    steamworks::SetWorkshopFoldersForTests(mFolder.DrivePath() + u"\\Workshop", mFolder.DrivePath() + u"\\Installed");
    steamworks::SetRemoteStorageFolderForTests(mFolder.DrivePath() + u"\\Cloud");
}

void WorkshopFixture::TearDown()
{
    steamworks::ResetWorkshopForTests();
    steamworks::SetClientPresentForTests(-1);
    steamworks::SetWorkshopFoldersForTests(u"", u"");
    steamworks::SetRemoteStorageFolderForTests(u"");
}

void WorkshopFixture::Publish(uint64_t id, const NewItem& item)
{
    steamworks::WorkshopRecord record;
    steamworks::SteamUGCDetails_t& d = record.mDetails;
    // An app of 0 becomes the game's own id, so an item of another game has to name its app.
    d.mConsumerAppId = d.mCreatorAppId = item.app ? item.app : SteamAppId();
    d.mOwner = item.owner;
    d.mTitle = "Title " + item.name;
    d.mVisibility = item.visibility;
    d.mBanned = item.banned;
    d.mFileType = item.fileType;
    d.mTimeCreated = d.mTimeUpdated = item.created;
    d.mTags = std::string(item.itype) + ",tank";
    record.mKeyValueTags = {{"itype", item.itype}, {"iname", item.name}};
    ASSERT_TRUE(steamworks::SaveWorkshopRecord(id, record));
    const std::string& header = item.name;
    const bool scene = std::string(item.itype) == "Scene";
    // Given content wins; otherwise everything but "Scene" is packed as a blueprint, even a type
    // such as "Decal".
    const std::string bytes =
        !item.content.empty() ? item.content : scene ? PackedSceneBytes(header) : PackedBlueprintBytes(header);
    mFolder.WriteFile("Workshop/" + std::to_string(id) + "/content/upload " + std::to_string(id) + ".png", bytes);
}

}  // namespace SLV::test
