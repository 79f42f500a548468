// A player's in-game blueprint menu: the blueprints the player knows, in
// categories named by their first word (partly scanned ones in "Partial",
// workshop ones in "Workshop"), a column of category names and a carousel
// of blueprint frames, the browsing input, the open and close animation and
// the meshes the world drawing shows. Screen pixels, y up; the frame is
// given by its left and top edges.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"
#include "foundation/Rect.h"
#include "foundation/StringArray.h"
#include "foundation/Timer.h"
#include "render/Mesh.h"

namespace SLV {

class Controller;

struct BlueprintMenuEntry
{
    std::string mName;
    std::u16string mFilePath;  // the blueprint's picture
    // -1 not looked up yet, -2 in no library, else the library kind found.
    int32_t mLibraryKind = -1;
    float mScannedMass = 0.0f;
    float mMass = 0.0f;  // 0 for blueprints that came from the libraries
    float mFocus = 0.0f;
    float mAlpha = 0.0f;
    float mFlash = 0.0f;
    Mesh mThumbnailMesh;
    Mesh mStatusPartialMesh;
    Mesh mStatusReadyMesh;
    Mesh mStatusNewMesh;
    Mesh mFrameMesh;
    Mesh mFrameRedMesh;
    Mesh mLightRedMesh;
    Mesh mLightGreenMesh;
    Mesh mNotEnoughResMesh;
    Mesh mBarAllBitsMesh;
    Mesh mBarMesh;
    bool mAffordable = true;
    bool mNew = false;

    bool IsPartial() const { return mMass > mScannedMass; }
    bool IsWorkshop() const { return mLibraryKind == 1 || mLibraryKind == 2; }
    // The scanned part the bar shows, in whole 36ths below 1.
    float GetBarFraction() const;
    void Layout(const RectF& square, float scale);
};

struct BlueprintMenuCategory
{
    DefaultMan<BlueprintMenuEntry> mEntries;
    float mScroll = 0.0f;  // carousel position as a fractional entry index

    // A new entry, or with update an existing one changed; false when nothing changed.
    bool AddOrUpdate(const std::string& name, const std::u16string& path, bool select, float mass, bool update);
    BlueprintMenuEntry* Find(const std::string& name) const;
    bool HasNamePrefix(const std::string& text) const;
};

class BlueprintMenu
{
public:
    BlueprintMenu();
    BlueprintMenu(const BlueprintMenu&) = delete;
    BlueprintMenu& operator=(const BlueprintMenu&) = delete;

    bool HasBlueprint(const std::string& name) const;
    bool HasBlueprintFullyScanned(const std::string& name) const;
    // True when the menu changed.
    bool AddBlueprint(const std::string& name, bool select, float mass);
    // 2 when the entry just became complete, 1 when there is nothing to add
    // to (or it was complete), else the new scanned fraction.
    float AddScannedFraction(const std::string& name, float fraction);
    float AddScannedMass(const std::string& name, float mass);
    void SetNew(const std::string& name, bool value);
    // Replaces the entries with every library blueprint.
    void AddAllLibraryBlueprints();
    void AddLibraryBlueprint(const std::string& name);
    // Puts partial entries into "Partial", workshop ones into "Workshop" and
    // the rest into the category of their first word, when any sits wrong.
    void Regroup();
    bool SelectByName(const std::string& name);
    BlueprintMenuEntry* GetSelectedEntry() const;
    std::string GetSelectedEntryName() const;

    void Open();
    // Opens centred above the point, its bottom edge on it.
    void OpenAt(const VectorF& point);
    void Close();
    // The open or close animation runs.
    bool IsAnimating() const;

    RectI GetFrameRect() const;
    RectI GetListRect() const;
    RectI GetCarouselRect() const;
    RectF GetFrameRectF() const { return GetFrameRect().GetRectF(); }
    RectF GetListRectF() const { return GetListRect().GetRectF(); }
    RectF GetCarouselRectF() const { return GetCarouselRect().GetRectF(); }
    VectorF GetSize() const { return {float(mWidth), float(mHeight)}; }
    VectorF GetCorner() const { return {float(mLeft), float(mTop)}; }
    void ClampToScreen(int32_t screenWidth, int32_t screenHeight);

    // Timers, and while open the screen clamp and the slides; every step before Update.
    void UpdateAnimation(float dt, int32_t screenWidth, int32_t screenHeight);
    void AnimateCategories(float dt);
    // The browsing input step.
    void Update();
    void Layout();
    void LayoutCarousel(int32_t category, float slide);
    // The first of the 29 category rows shown.
    int32_t GetFirstVisibleCategory() const;

    bool mOpen = false;
    float mOpenX = 0.0f;
    float mOpenY = 0.0f;
    bool mFirstOpen = true;
    int32_t mWidth = 1050;
    int32_t mHeight = 356;
    int32_t mLeft = 600;
    int32_t mTop = 600;
    StringArray mCategoryNames;
    DefaultMan<BlueprintMenuCategory> mCategories;
    float mSlide = 0.0f;  // -1 or +1 after a category change, decaying to 0
    int32_t mPreviousCategory = 0;
    Mesh mTextMesh;
    Mesh mBackgroundMesh;
    Mesh mBackground2Mesh;
    Mesh mFrameMesh;
    Mesh mCancelIconMesh;
    Mesh mBackIconMesh;
    Mesh mArrowUpMesh;
    Mesh mArrowDownMesh;
    bool mClicked = false;
    Timer mOpenTimer{.mTime = 0.1f, .mTimeLimit = 0.1f, .mHasLimit = true};
    Timer mCloseTimer{.mTime = 0.1f, .mTimeLimit = 0.1f, .mHasLimit = true};
    Controller* mController = nullptr;
    BasicArray<BlueprintMenuEntry*> mAllEntries;

private:
    BlueprintMenuCategory* FindOrAddCategory(const std::string& word);
    BlueprintMenuEntry* FindEntry(const std::string& name) const;
    float AddScanned(const std::string& name, float mass, bool fraction);
    std::u16string PicturePath(const std::string& name) const;
    void StepCategory(int32_t step);
    void PlaySound(const char* setName) const;
};

}  // namespace SLV
