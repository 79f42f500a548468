// Reading the browser's side of the DevTools pipe: each message is one JSON
// text ended by a NUL byte. The bytes come from another program, so a message
// that is too long or not JSON is dropped with a log line and the reader goes
// on with the next one; it never grows past its cap.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace SLV {

class BrowserMessageReader
{
public:
    // Large enough for a PNG frame of a 4K page, base64-encoded.
    static constexpr size_t DefaultMaxBytes = 96u << 20;

    explicit BrowserMessageReader(size_t maxBytes = DefaultMaxBytes) : mMaxBytes(maxBytes) {}

    // Takes the next bytes from the pipe and hands each complete, well-formed
    // JSON object to onMessage in order.
    void Feed(const char* data, size_t size, const std::function<void(nlohmann::json&)>& onMessage);
    // How many messages were dropped so far.
    size_t Dropped() const { return mDropped; }

private:
    void Finish(const std::function<void(nlohmann::json&)>& onMessage);

    std::string mPending;
    size_t mMaxBytes;
    size_t mDropped = 0;
    bool mSkipping = false;  // the message under way went over the cap
};

// Standard base64 (padding optional); false on any other character.
bool DecodeBase64(const std::string& text, std::string& out);
std::string EncodeBase64(const void* data, size_t size);

}  // namespace SLV
