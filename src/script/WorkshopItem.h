// A workshop item: what the Steam service knows of one item of the game's
// workshop, its install state and its place in the libraries. The scripts
// read it as a table, so the record lives here, beside that table's maker.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/StringArray.h"

namespace SLV {

// Install states; WorkshopItemStateName gives their log names.
enum WorkshopItemState : int32_t
{
    WorkshopStateNone = 0,
    WorkshopStateNotInstalled = 1,
    WorkshopStateInstalled = 2,
    WorkshopStateOutdated = 3,
    WorkshopStateDownloading = 4,
};

// Events of the item state-change signal.
enum WorkshopItemEvent : int32_t
{
    WorkshopEventSubscribed = 0,
    WorkshopEventUnsubscribed = 1,
    WorkshopEventUpdated = 2,
    WorkshopEventDeleted = 3,
    WorkshopEventInstalled = 4,
    WorkshopEventDownloadResult = 6,
    WorkshopEventListSynchronised = 7,
};

// "None", "Not installed", "Installed OK", "Installed but outdated",
// "Downloading"; "?" outside that range.
const char* WorkshopItemStateName(int32_t state);

struct WorkshopItemStateChange
{
    int32_t mOldState = 0;
    int32_t mEvent = 0;
};

struct WorkshopItem
{
    WorkshopItem() { mTags.growStep = 1; }

    uint64_t mId = 0;
    std::string mTitle;
    std::string mDescription;
    std::string mAuthorName;
    uint64_t mOwner = 0;
    uint64_t mSizeOnDisk = 0;
    uint32_t mInstallTime = 0;
    int32_t mState = WorkshopStateNone;
    bool mWantsDownload = false;
    float mDownloadProgress = 0.0f;
    bool mInLibrary = false;
    // Known only from the public list: its copy goes to a "Downloaded" folder.
    bool mAutoDownload = false;
    // mAutoDownload at the time of the library copy.
    bool mInDownloadedFolder = false;
    bool mSubscribed = false;
    std::u16string mInstallFolder;
    std::string mMetadata;
    uint32_t mTimeCreated = 0;
    uint32_t mTimeUpdated = 0;
    double mAgeCreated = 0.0;  // days
    double mAgeUpdated = 0.0;  // days
    // key, value, key, value ...
    StringArray mKeyValueTags;
    bool mPublishedByUser = false;
    bool mCurated = false;
    std::string mName;
    int32_t mType = 0;  // 3 blueprint, 2 scene, 0 none
    std::string mContentSHA1;
    int32_t mVotesUp = 0;
    int32_t mVotesDown = 0;
    float mUpVoteFraction = 0.0f;
    float mScoreSteam = 0.0f;
    int32_t mUserVote = 0;  // 1 up, -1 down, 0 none or skipped
    StringArray mTags;
    uint64_t mPreviewFile = 0;
    bool mLibraryHolder = false;
};

}  // namespace SLV
