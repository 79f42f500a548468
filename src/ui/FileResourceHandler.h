// Serves the pages' own files (pages, scripts, pictures, sounds, videos) to
// every HTML view, with byte ranges for media streaming.
//
// Only files inside the program's data folder are served, read-only: the
// decoded path is resolved (links included) before it is checked, and "..",
// a NUL or anything resolving outside is refused, and so is anything but a
// regular file, before it is read (a pipe never hangs the open). A range
// answer never holds more than RangeCap + 1 bytes, whether its end was given
// or open; a file above WholeCap is answered as a range from 0 even when the
// request asked for the whole file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/htmlkit/ResourceHandler.h"

namespace SLV {

class FileResourceHandler : public ResourceHandler
{
public:
    static constexpr uint64_t OpenEnd = UINT64_MAX;
    static constexpr uint64_t RangeCap = 0x100000;
    static constexpr uint64_t WholeCap = uint64_t(16) << 20;

    struct Range
    {
        uint64_t mStart = 0;
        uint64_t mEnd = OpenEnd;  // inclusive
        bool mHasRange = false;
        bool mSuffix = false;  // "bytes=-N": the last mEnd bytes
    };

    // root: the folder served (native path); empty for the data folder.
    explicit FileResourceHandler(std::string root = "") : mRoot(std::move(root)) {}

    void OnResourceRequest(const ResourceRequest& request, ResourceResponse& response) override;

    // The "Range" header of the request; the two malformed forms are told on
    // standard error and read as the whole file from 0.
    static Range ParseRange(const ResourceRequest& request);
    // Answers from the file at the decoded path (UTF-8), without releasing.
    void ReadFileRange(const std::string& path, const Range& range, ResourceResponse& response) const;
    // The path part of a URL ("file:///a/b c.html?x" gives "/a/b c.html" before
    // decoding); false when it is not a URL.
    static bool SplitUrlPath(const std::string& url, std::string& path);

private:
    std::string mRoot;
};

}  // namespace SLV
