// What scripts do with workshop items by id and with the downloaded library
// files by name. Ids and names come from scripts: an id no item has, or a
// name that would leave its folder, gives the neutral answer and does nothing.
#pragma once

#include <cstdint>
#include <string>

namespace SLV {

class FileLibrary;
class SteamService;
struct WorkshopItem;

class WorkshopScriptItems
{
public:
    // steam may be null: then nothing is known.
    explicit WorkshopScriptItems(SteamService* steam) : mSteam(steam) {}

    // A Lua number as an item id; 0 (no item) for anything not a whole id.
    static uint64_t IdFromNumber(double number);
    // The file name of a script's library name: ".png" added unless there;
    // empty for a name that is not a plain file name.
    static std::u16string LibraryFileName(const std::string& name);

    // The item's name when it is in a library already, else "" (its download
    // starts unless asked for already); "" for unknown and curated items.
    std::string DownloadWorkshopItem(uint64_t id);
    float GetDownloadProgress(uint64_t id);
    void SubscribeToItem(uint64_t id);
    void UnsubscribeItem(uint64_t id);
    bool GetSubscribedToWorkshopItem(uint64_t id);
    void VoteWorkshopItem(uint64_t id, bool up);
    // -2 when the vote was asked for (it arrives in the item later), -3 for an unknown id.
    int32_t GetRatedWorkshopItem(uint64_t id);

    static bool LibraryHasFile(const FileLibrary* library, const std::string& name);
    // Deletes the file from the downloaded library of the type (after its
    // backup) and clears the library mark of the downloaded items of its title.
    void DeleteDownloaded(int32_t type, const std::string& name);

private:
    WorkshopItem* Find(uint64_t id);

    SteamService* mSteam;
};

}  // namespace SLV
