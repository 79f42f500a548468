// One packed file as a file library knows it: the item header read from the
// file, where the file is, and its content hash once asked for.
#pragma once

#include "foundation/BasicArray.h"
#include "foundation/Rect.h"
#include "foundation/StringArray.h"

#include <cstdint>
#include <string>

namespace SLV {

// An attachment record of a blueprint header (a marked joint's position).
struct LibraryItemRecord
{
    int32_t kind;
    int32_t value;
    float x;
    float y;
};

class LibraryItem
{
public:
    LibraryItem();
    ~LibraryItem();
    LibraryItem(const LibraryItem&) = delete;
    LibraryItem& operator=(const LibraryItem&) = delete;

    // SHA-1 of the whole file at path, computed once and cached; empty when
    // the file cannot be read (and then tried again next time).
    std::string GetContentSHA1();
    std::string RecomputeContentSHA1();

    std::string name;
    std::u16string path;
    std::u16string fileName;
    int32_t type = 0;
    std::string description;
    std::string goal;
    std::string author;
    StringArray authors;
    StringArray listV7;
    StringArray listV14;
    RectF bounds;
    float mass = 0.0f;
    float scanningMassMultiplier = 1.0f;
    float totals[4] = {};
    BasicArray<LibraryItemRecord> records;
    bool hasDefaultKelvan = false;
    bool workshopCreating = false;
    bool workshopCreated = false;
    bool workshopUpdating = false;
    std::string workshopStatus;
    std::string contentSHA1;
};

}  // namespace SLV
