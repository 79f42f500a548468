// What a page asks of the engine's files: the browser pauses every request of
// every page and hands it here, so it reads no file itself. The handler
// answers each request exactly once through the response, then releases it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace SLV {

struct ResourceRequest
{
    std::string mUrl;
    std::vector<std::pair<std::string, std::string>> mHeaders;

    // Index of the header of that name (any case), -1 when absent.
    int FindHeader(const std::string& name) const;
};

// The answer being built for one request. Succeed or Fail settles it; the
// first of them counts.
class ResourceResponse
{
public:
    void SetExpectedLength(uint64_t length) { mExpectedLength = length; }
    void SetHeader(const std::string& name, const std::string& value) { mHeaders.emplace_back(name, value); }
    void SetStatus(int status) { mStatus = status; }
    // Copies the bytes into the answer.
    void SetData(const void* data, size_t size);
    void Succeed() { Settle(Outcome::Succeeded); }
    void Fail() { Settle(Outcome::Failed); }
    void Release() { mReleased = true; }

    enum class Outcome
    {
        None,
        Succeeded,
        Failed
    };
    Outcome mOutcome = Outcome::None;
    bool mReleased = false;
    int mStatus = 0;
    uint64_t mExpectedLength = 0;
    std::vector<std::pair<std::string, std::string>> mHeaders;
    std::string mData;

private:
    void Settle(Outcome outcome)
    {
        if (mOutcome == Outcome::None)
            mOutcome = outcome;
    }
};

class ResourceHandler
{
public:
    virtual ~ResourceHandler() = default;
    // May be called from the browser driver's reader thread: keep no state.
    virtual void OnResourceRequest(const ResourceRequest& request, ResourceResponse& response) = 0;
};

}  // namespace SLV
