// Feeds arbitrary bytes to what the HTML views take from outside: resource
// requests (URL and "Range") against a scratch data folder that holds a link
// leading out of it, the UTF-8 decoder of text input, and the reader of the
// browser's pipe with the answers it builds for paused requests. No browser
// runs; the scratch folder is removed at exit.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/htmlkit/BrowserMessages.h"
#include "platform/htmlkit/HtmlSystem.h"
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
