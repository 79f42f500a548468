/*
 * Loads and hashes an item's file on first request and keeps the result in contentSHA1.
 */
#include "foundation/LibraryItem.h"

#include "foundation/File.h"
#include "foundation/Sha1.h"

namespace SLV {

LibraryItem::LibraryItem() = default;

LibraryItem::~LibraryItem() = default;

std::string LibraryItem::GetContentSHA1()
{
    if (!contentSHA1.empty())
        return contentSHA1;
    File file;
    if (file.Load(path))
        contentSHA1 = ComputeSHA1Hex(file.GetData(), file.GetSize());
    return contentSHA1;
}

std::string LibraryItem::RecomputeContentSHA1()
{
    // GetContentSHA1 returns a non-empty cache without reading the file again.
    contentSHA1.clear();
    return GetContentSHA1();
}

}  // namespace SLV
