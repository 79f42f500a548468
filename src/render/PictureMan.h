// Keeps one decoded Picture per file name, so every texture of a file shares
// its pixels and its frame cache. Pictures stay listed once loaded; only their
// pixels come and go. No locks: the loading task uses it while the main
// thread only draws the loading screen.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"

namespace SLV {

class Picture;

class PictureMan
{
public:
    PictureMan();
    ~PictureMan();
    PictureMan(const PictureMan&) = delete;
    PictureMan& operator=(const PictureMan&) = delete;

    void DeleteAll();
    // The listed picture of exactly this name, loaded or not; nothing is read.
    Picture* FindPicture(const std::u16string& name) const;
    // A loaded picture of this name, read on first request; null when it cannot be read.
    Picture* GetPicture(const std::u16string& name);
    // Frees the pixels of every picture that is marked and freeable.
    void FreeMarkedPictures();
    // Loads every picture of a folder (relative to the data folder) and keeps it in memory.
    void PreloadFolder(const std::u16string& folder);
    std::string& GetStatsText(std::string& text) const;
    bool DeletePicture(int index);

    DefaultMan<Picture> mPictures;
    BasicArray<Picture*> mBuckets;
    // Pixel bytes of all loaded pictures; the loading thread counts while the
    // frame reads it for the statistics.
    std::atomic<int32_t> mByteTotal = 0;
};

extern PictureMan* gPictureMan;

}  // namespace SLV
