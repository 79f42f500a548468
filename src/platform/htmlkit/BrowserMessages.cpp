/*
 * Cuts the browser's byte stream into NUL-ended JSON messages and converts binary data to and from
 * base64. Feed gathers the pieces of a message in mPending, across calls if need be, and Finish
 * parses them once the NUL arrives. The base64 functions keep no state and do not touch the
 * reader.
 */
#include "platform/htmlkit/BrowserMessages.h"

#include <cstring>

#include <nlohmann/json.hpp>

#include "foundation/SLVLogger.h"

namespace SLV {

void BrowserMessageReader::Feed(const char* data, size_t size, const std::function<void(nlohmann::json&)>& onMessage)
{
    while (size > 0)
    {
        const char* end = static_cast<const char*>(std::memchr(data, 0, size));
        const size_t take = end ? size_t(end - data) : size;
        if (!mSkipping)
        {
            // Checked before appending, so mPending never holds more than mMaxBytes; a message of
            // exactly that size still passes.
            if (mPending.size() + take > mMaxBytes)
            {
                LogLine("HTML views: a browser message over " + std::to_string(mMaxBytes) + " bytes was dropped");
                ++mDropped;
                mPending.clear();
                mPending.shrink_to_fit();
                mSkipping = true;
            }
            else
                mPending.append(data, take);
        }
        if (!end)
            return;
        // This NUL ends the oversized message, so reading resumes with the byte after it and
        // nothing is parsed.
        if (mSkipping)
            mSkipping = false;
        else
            Finish(onMessage);
        data += take + 1;
        size -= take + 1;
    }
}

void BrowserMessageReader::Finish(const std::function<void(nlohmann::json&)>& onMessage)
{
    // The last argument turns exceptions off, so bad text, an empty message included, gives a
    // discarded value.
    nlohmann::json message = nlohmann::json::parse(mPending, nullptr, false);
    mPending.clear();
    if (message.is_discarded() || !message.is_object())
    {
        LogLine("HTML views: a malformed browser message was dropped");
        ++mDropped;
        return;
    }
    onMessage(message);
}

namespace {
int Base64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}
}  // namespace

bool DecodeBase64(const std::string& text, std::string& out)
{
    out.clear();
    out.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0;
    size_t i = 0;
    for (; i < text.size() && text[i] != '='; ++i)
    {
        const int v = Base64Value(static_cast<unsigned char>(text[i]));
        if (v < 0)
            return false;
        bits = (bits << 6) | uint32_t(v);
        if (++count == 4)
        {
            out.push_back(char(bits >> 16));
            out.push_back(char(bits >> 8));
            out.push_back(char(bits));
            bits = 0;
            count = 0;
        }
    }
    for (; i < text.size(); ++i)
        if (text[i] != '=')
            return false;
    // A lone leftover character carries 6 bits, too few for a byte.
    if (count == 1)
        return false;
    // Two characters carry 12 bits, of which the low 4 are dropped: "TQ" gives 19 * 64 + 16 =
    // 1232, and 1232 >> 4 is 77, the letter M.
    if (count == 2)
        out.push_back(char(bits >> 4));
    else if (count == 3)
    {
        out.push_back(char(bits >> 10));
        out.push_back(char(bits >> 2));
    }
    return true;
}

std::string EncodeBase64(const void* data, size_t size)
{
    static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto* p = static_cast<const unsigned char*>(data);
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < size; i += 3)
    {
        const uint32_t v = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8) | p[i + 2];
        out += table[v >> 18];
        out += table[(v >> 12) & 63];
        out += table[(v >> 6) & 63];
        out += table[v & 63];
    }
    if (i < size)
    {
        uint32_t v = uint32_t(p[i]) << 16;
        if (i + 1 < size)
            v |= uint32_t(p[i + 1]) << 8;
        out += table[v >> 18];
        out += table[(v >> 12) & 63];
        // One leftover byte fills two characters and takes two '=', so "M" becomes "TQ=="; two
        // leftover bytes fill three and take one.
        out += i + 1 < size ? table[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

}  // namespace SLV
