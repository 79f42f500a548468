// Feeds arbitrary bytes to what the HTML views take from outside: resource
// requests (URL and "Range") against a scratch data folder that holds a link
// leading out of it, the UTF-8 decoder of text input, the reader of the
// browser's pipe with the answers it builds for paused requests, and (a
// first byte of 0xF0 or more) the answer channel: questions, answers with
// any ids and values, and takes, against a model of what may be taken. No
// browser runs; the scratch folder is removed at exit.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/htmlkit/BrowserMessages.h"
#include "platform/htmlkit/HtmlSystem.h"
#include "ui/CoherentUIView.h"
#include "ui/FileResourceHandler.h"
#include "ui/UIInput.h"

using namespace SLV;

namespace {

std::string gFolder;
std::string gSecret;
FileResourceHandler* gHandler = nullptr;

void RemoveFolder()
{
    std::error_code error;
    std::filesystem::remove_all(gFolder, error);
    std::filesystem::remove(gSecret, error);
}

void Write(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

void CheckServed(const ResourceResponse& response)
{
    if (!response.mReleased || response.mOutcome == ResourceResponse::Outcome::None)
        std::abort();
    // Nothing outside the data folder, and no answer over the range cap.
    if (response.mData.find("SECRET") != std::string::npos)
        std::abort();
    if (response.mStatus == 206 && response.mData.size() > FileResourceHandler::RangeCap + 1)
        std::abort();
}

// Each byte an operation: ask a question, answer (0 to 3 values of any kind,
// the id being the asked one, a neighbour or a guess), or take. Only the
// first answer with the asked id, given while the question is open, may come
// back, and only once.
void FeedAnswers(const std::string& input)
{
    ResultHandler handler;
    uint64_t asked = 0;
    bool open = false;
    std::string expected;
    bool answered = false;
    size_t at = 0;
    auto next = [&]() -> uint8_t { return at < input.size() ? uint8_t(input[at++]) : 0; };
    while (at < input.size())
    {
        const uint8_t op = next();
        switch (op % 3)
        {
        case 0:
            asked = (uint64_t(next()) << 40) | next();
            handler.Ask(asked);
            open = true;
            answered = false;
            expected.clear();
            break;
        case 1:
        {
            std::vector<HtmlValue> arguments(next() % 4);
            for (HtmlValue& value : arguments)
            {
                const uint8_t kind = next();
                if (kind % 3 == 0)
                {
                    value.mKind = HtmlValue::String;
                    value.mString = input.substr(at, next() % 8);
                }
                else if (kind % 3 == 1)
                {
                    value.mKind = HtmlValue::Number;
                    const uint8_t which = next();
                    value.mNumber = which % 3 == 0 ? double(asked) : which % 3 == 1 ? double(asked) + 1 : double(which);
                }
                else
                {
                    value.mKind = HtmlValue::Bool;
                    value.mBool = (kind & 4) != 0;
                }
            }
            const bool counts = open && !answered && arguments.size() == 2 && arguments[1].mKind == HtmlValue::Number &&
                                arguments[1].mNumber == double(asked);
            handler.OnCall(arguments);
            if (counts)
            {
                answered = true;
                const HtmlValue& v = arguments[0];
                expected = v.mKind == HtmlValue::String ? v.mString
                           : v.mKind == HtmlValue::Bool ? (v.mBool ? "true" : "false")
                                                        : std::string();
                if (v.mKind == HtmlValue::Number)
                {
                    char text[400];
                    std::snprintf(text, sizeof(text), "%f", v.mNumber);
                    expected = text;
                }
            }
            break;
        }
        default:
            if (handler.TakeResult() != (open ? expected : std::string()))
                std::abort();
            open = false;
            expected.clear();
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The handler's range messages go to standard error.
    if (FILE* quiet = std::fopen("/dev/null", "w"))
        stderr = quiet;
    char folder[] = "/tmp/slv_fuzz_html_XXXXXX";
    if (!mkdtemp(folder))
        std::abort();
    gFolder = folder;
    gSecret = gFolder + ".secret";
    std::atexit(RemoveFolder);
    Write(gSecret, "SECRET");
    std::filesystem::create_directories(gFolder + "/Editor/sub dir");
    Write(gFolder + "/Editor/page.html", std::string(5000, 'p'));
    Write(gFolder + "/Editor/sub dir/a#b.txt", "hash");
    Write(gFolder + "/empty.txt", "");
    symlink(gSecret.c_str(), (gFolder + "/Editor/link.txt").c_str());
    symlink("/", (gFolder + "/root").c_str());
    static FileResourceHandler handler(gFolder);
    gHandler = &handler;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] >= 0xF0)
    {
        FeedAnswers(input);
        return 0;
    }
    switch (data[0] % 3)
    {
    case 0:
    {
        // URL, then an optional "Range" value after the first line break; a
        // URL starting "~" is taken below the scratch folder.
        const size_t split = input.find('\n');
        std::string url = input.substr(0, split);
        if (!url.empty() && url[0] == '~')
            url = "file://" + gFolder + url.substr(1);
        ResourceRequest request;
        request.mUrl = url;
        if (split != std::string::npos)
            request.mHeaders.emplace_back("Range", input.substr(split + 1));
        ResourceResponse response;
        gHandler->OnResourceRequest(request, response);
        CheckServed(response);
        break;
    }
    case 1:
    {
        // An exact-size copy, so a read past the text is caught.
        char* text = static_cast<char*>(std::malloc(input.size() ? input.size() : 1));
        std::copy(input.begin(), input.end(), text);
        uint32_t points[64];
        if (DecodeUTF8(text, input.size(), points, 64) > 64)
            std::abort();
        std::free(text);
        break;
    }
    default:
    {
        BrowserMessageReader reader(4096);
        const size_t piece = 1 + input.size() % 13;
        for (size_t at = 0; at < input.size(); at += piece)
            reader.Feed(input.data() + at, std::min(piece, input.size() - at), [](nlohmann::json& message) {
                auto params = message.find("params");
                if (params == message.end())
                    return;
                nlohmann::json answer = HtmlSystem::AnswerRequest(gHandler, *params, true, "main");
                if (!answer.contains("method"))
                    std::abort();
            });
        break;
    }
    }
    return 0;
}
