// A player's in-game blueprint menu, as far as the player's controller uses
// it: the entries grouped into categories by their first word, their
// scanned mass, the selection, and the open and close timers. Browsing,
// layout and drawing come with the menu itself.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/DefaultMan.h"
#include "foundation/StringArray.h"
#include "foundation/Timer.h"

namespace SLV {

class Controller;

struct BlueprintMenuEntry
{
    std::string mName;
    std::u16string mFilePath;
    float mScannedMass = 0.0f;
    float mMass = 0.0f;  // 0 for blueprints that came from the libraries
    float mFlash = 0.0f;
    bool mNew = false;

    bool IsPartial() const { return mMass > 0.0f && mScannedMass < mMass; }
};

struct BlueprintMenuCategory
{
    DefaultMan<BlueprintMenuEntry> mEntries;
    float mScroll = 0.0f;

    // A new entry, or with update an existing one changed; false when nothing changed.
    bool AddOrUpdate(const std::string& name, const std::u16string& path, bool select, float mass, bool update);
    BlueprintMenuEntry* Find(const std::string& name) const;
};

class BlueprintMenu
{
public:
    BlueprintMenu() = default;
    BlueprintMenu(const BlueprintMenu&) = delete;
    BlueprintMenu& operator=(const BlueprintMenu&) = delete;

    bool HasBlueprint(const std::string& name) const;
    // True when the menu changed.
    bool AddBlueprint(const std::string& name, bool select, float mass);
    // 2 when the entry just became complete, 1 when there is nothing to add
    // to (or it was complete), else the new scanned fraction.
    float AddScannedFraction(const std::string& name, float fraction);
    float AddScannedMass(const std::string& name, float mass);
    // Replaces the entries with every library blueprint.
    void AddAllLibraryBlueprints();
    void AddLibraryBlueprint(const std::string& name);
    bool SelectByName(const std::string& name);
    BlueprintMenuEntry* GetSelectedEntry() const;
    std::string GetSelectedEntryName() const;
    void Open();
    // Opens with its top-left corner at the screen point (pixels).
    void OpenAt(float x, float y);
    void Close();
    // The entry's New mark; nothing for a name the menu does not hold.
    void SetNew(const std::string& name, bool on);
    // The open or close animation runs.
    bool IsAnimating() const;
    // Advances the open and close timers.
    void UpdateAnimation(float dt, int32_t width, int32_t height);
    // The menu's own browsing input; it comes with the menu itself.
    void Update();

    bool mOpen = false;
    float mOpenX = 0.0f;
    float mOpenY = 0.0f;
    bool mFirstOpen = true;
    StringArray mCategoryNames;
    DefaultMan<BlueprintMenuCategory> mCategories;
    bool mClicked = false;
    Timer mOpenTimer{.mTime = 0.1f, .mTimeLimit = 0.1f, .mHasLimit = true};
    Timer mCloseTimer{.mTime = 0.1f, .mTimeLimit = 0.1f, .mHasLimit = true};
    Controller* mController = nullptr;

private:
    BlueprintMenuCategory* CategoryFor(const std::string& name);
    BlueprintMenuEntry* FindEntry(const std::string& name) const;
    float AddScanned(const std::string& name, float mass, bool fraction);
};

}  // namespace SLV
