/*
 * Answers a resource request from a file under one root folder, whole or as a byte range. A
 * request passes through in a fixed order: the path is cut out of the URL, the range header is
 * parsed, the path is percent-decoded, and only then is it checked, resolved and read. The handler
 * keeps no state between requests apart from its root. Failures are reported on the response
 * itself, and OnResourceRequest releases the response once on either way out, so the steps below
 * it must not.
 */
#include "ui/FileResourceHandler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "foundation/Drives.h"
#include "foundation/FolderPaths.h"
#include "platform/win/WinApi.h"

namespace SLV {

namespace {
void RangeError(const char* text)
{
    std::fprintf(stderr, "File handler error message: %s\n", text);
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes in a single pass and does not look at its own output again: "%2541" becomes "%41", not
// "A". A percent sign without two hex digits after it stays as it is.
std::string DecodePercent(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0)
        {
            out.push_back(char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        }
        else
            out.push_back(text[i]);
    }
    return out;
}

// Accepts strict UTF-8 only. The lead byte gives the length, and each following byte adds six
// bits: E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
bool IsValidUtf8(const std::string& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;)
    {
        const unsigned char c = p[i];
        size_t len;
        uint32_t cp;
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0)
            len = 2, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            len = 3, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            len = 4, cp = c & 0x07;
        else
            return false;
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + len > n)
            return false;
        for (size_t k = 1; k < len; ++k)
        {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // The smallest code point each length may carry. C0 AF decodes to 0x2F, which fits in one
        // byte, so it is refused; otherwise a slash could be spelled in more than one way.
        // Surrogates and values above 0x10FFFF are refused as well.
        static const uint32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

// Reads decimal digits from position on; false when there are none or they overflow.
bool ReadNumber(const std::string& text, size_t& position, uint64_t& value)
{
    value = 0;
    const size_t begin = position;
    while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position])))
    {
        const uint64_t digit = uint64_t(text[position] - '0');
        // Tested before multiplying, because unsigned arithmetic would wrap silently. At
        // 1844674407370955161 a further digit 5 still fits, giving UINT64_MAX, while 6 is refused.
        if (value > (UINT64_MAX - digit) / 10)
            return false;
        value = value * 10 + digit;
        ++position;
    }
    return position > begin;
}

}  // namespace

bool FileResourceHandler::SplitUrlPath(const std::string& url, std::string& path)
{
    size_t colon = 0;
    while (colon < url.size() && (std::isalnum(static_cast<unsigned char>(url[colon])) || url[colon] == '+' ||
                                  url[colon] == '-' || url[colon] == '.'))
        ++colon;
    // A scheme needs at least one character, must start with a letter and must end at a colon;
    // "//" has to follow it.
    if (colon == 0 || colon >= url.size() || url[colon] != ':' || !std::isalpha(static_cast<unsigned char>(url[0])))
        return false;
    if (url.compare(colon + 1, 2, "//") != 0)
        return false;
    const size_t authorityEnd = url.find_first_of("/?#", colon + 3);
    if (authorityEnd == std::string::npos || url[authorityEnd] != '/')
    {
        path.clear();
        return true;
    }
    const size_t end = url.find_first_of("?#", authorityEnd);
    path = url.substr(authorityEnd, end == std::string::npos ? std::string::npos : end - authorityEnd);
    // "file:///C:/x" names a drive, not the root folder.
    if (path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[1])) && path[2] == ':')
        path.erase(0, 1);
    return true;
}

FileResourceHandler::Range FileResourceHandler::ParseRange(const ResourceRequest& request)
{
    Range range;
    const int index = request.FindHeader("Range");
    if (index < 0)
        return range;
    // Set before the value is checked, so a malformed header is still answered as a piece with
    // status 206, starting at byte 0.
    range.mHasRange = true;
    const std::string& value = request.mHeaders[size_t(index)].second;
    static const std::string prefix = "bytes=";
    if (value.compare(0, prefix.size(), prefix) != 0)
    {
        RangeError("Request has a 'Range' header but does not start with the 'bytes=' prefix!");
        return range;
    }
    const size_t dash = value.find('-', prefix.size());
    if (dash == std::string::npos)
    {
        RangeError("Request has a 'Range' header but does not specify a valid byte range!");
        return range;
    }
    size_t at = prefix.size();
    // "bytes=100-" gives start 100 and leaves the end open. Reading stops at the first character
    // that is not a digit, so "bytes=0-5,10-20" yields the first range, 0 to 5, alone.
    uint64_t start = 0;
    const bool hasStart = ReadNumber(value, at, start);
    at = dash + 1;
    uint64_t end = 0;
    const bool hasEnd = ReadNumber(value, at, end);
    if (!hasStart && dash == prefix.size())
    {
        // "bytes=-N": the last N bytes, as HTTP means it.
        if (hasEnd)
        {
            range.mSuffix = true;
            range.mEnd = end;
        }
        return range;
    }
    range.mStart = start;
    if (hasEnd)
        range.mEnd = end;
    return range;
}

void FileResourceHandler::ReadFileRange(const std::string& path, const Range& range, ResourceResponse& response) const
{
    if (!IsValidUtf8(path))
    {
        win::OutputDebugStringA("The URL of the requested resource " + path + " contains invalid characters.");
        response.Fail();
        return;
    }
    std::string root = mRoot.empty() ? win::NativePath(ResolvePath(u"DATA:")) : mRoot;
    // The path used from here on is the resolved one; an empty result means refused.
    const std::string file = ResolveInsideFolder(root, path);
    if (file.empty())
    {
        response.Fail();
        return;
    }
    // A pipe or device planted in the data folder must not hang the open.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info;
    // The type is asked of the open descriptor, not of the path, so it describes the very file
    // that is read below.
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        if (fd >= 0)
            close(fd);
        response.Fail();
        return;
    }
    const uint64_t total = uint64_t(info.st_size);
    // A file too large for one answer is served in pieces even when no range
    // was asked for: the first piece tells the browser to ask for the rest.
    const bool pieces = range.mHasRange || total > WholeCap;
    uint64_t start = range.mStart;
    uint64_t end = range.mEnd;
    if (range.mSuffix)
    {
        // For a file of 1000 bytes "the last 300" gives 700 to 999, and asking for 1000 or more
        // starts at 0. For an empty file total - 1 wraps around, which is harmless because the
        // bounds check refuses a total of 0.
        start = end >= total ? 0 : total - end;
        end = total - 1;
    }
    else if (end == OpenEnd)
        end = total - 1;
    // An end below the start makes the subtraction wrap, so the last condition keeps such a range
    // from being turned into a valid one. The end is inclusive: a long range from 0 is cut to end
    // at 1048576. The cut comes before the bounds check, which therefore sees the shortened end.
    if (pieces && end != OpenEnd && end - start > RangeCap && end >= start)
        end = start + RangeCap;
    // Nothing is allocated for a range the file does not hold.
    if (total == 0 || start >= total || end >= total || end < start)
    {
        close(fd);
        response.Fail();
        return;
    }
    std::string data(size_t(end - start + 1), '\0');
    size_t done = 0;
    // A read may return fewer bytes than asked, so it is repeated from where the last one stopped,
    // and an interrupted one is tried again. An error or an early end of file leaves done short of
    // the size, and the answer then fails instead of being padded with zeros.
    while (done < data.size())
    {
        const ssize_t n = pread(fd, data.data() + done, data.size() - done, off_t(start + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    close(fd);
    response.SetExpectedLength(total);
    if (pieces)
    {
        response.SetHeader("Accept-Ranges", "bytes");
        // The total after the slash is the size of the whole file; from it the browser learns how
        // much is left to ask for.
        response.SetHeader("Content-Range",
                           "bytes " + std::to_string(start) + "-" + std::to_string(end) + "/" + std::to_string(total));
        response.SetHeader("Content-Length", std::to_string(end - start + 1));
        response.SetStatus(206);
    }
    else
        response.SetStatus(200);
    if (done != data.size())
    {
        response.Fail();
        return;
    }
    response.SetData(data.data(), data.size());
    response.Succeed();
}

void FileResourceHandler::OnResourceRequest(const ResourceRequest& request, ResourceResponse& response)
{
    std::string pathPart;
    if (!SplitUrlPath(request.mUrl, pathPart))
    {
        response.Fail();
        response.Release();
        return;
    }
    const Range range = ParseRange(request);
    // Decoding comes after the split, so an encoded "%3F" stays part of the file name and doesn't
    // start a query, and before the folder check, so an encoded ".." is seen as such.
    ReadFileRange(DecodePercent(pathPart), range, response);
    response.Release();
}

}  // namespace SLV
