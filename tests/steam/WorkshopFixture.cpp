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

void WorkshopFixture::Publish(uint64_t id, const ItemSpec& spec)
{
    steamworks::WorkshopRecord record;
    steamworks::SteamUGCDetails_t& d = record.mDetails;
    d.mConsumerAppId = d.mCreatorAppId = spec.app ? spec.app : SteamAppId();
    d.mOwner = spec.owner;
    d.mTitle = "Title " + spec.name;
    d.mVisibility = spec.visibility;
    d.mBanned = spec.banned;
    d.mFileType = spec.fileType;
    d.mTimeCreated = d.mTimeUpdated = spec.created;
    d.mTags = std::string(spec.itype) + ",tank";
    record.mKeyValueTags = {{"itype", spec.itype}, {"iname", spec.name}};
    ASSERT_TRUE(steamworks::SaveWorkshopRecord(id, record));
    const std::string& header = spec.name;
    const bool scene = std::string(spec.itype) == "Scene";
    const std::string bytes =
        !spec.content.empty() ? spec.content : scene ? PackedSceneBytes(header) : PackedBlueprintBytes(header);
    mFolder.WriteFile("Workshop/" + std::to_string(id) + "/content/upload " + std::to_string(id) + ".png", bytes);
}

}  // namespace SLV::test
