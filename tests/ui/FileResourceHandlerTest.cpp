// Files served to pages: whole files, ranges, and every way out of the data folder refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/ScratchFolder.h"
#include "common/SharedBrowser.h"
#include "ui/FileResourceHandler.h"

namespace SLV {
namespace {

// Builds a scratch folder with a served subfolder and puts single requests to a handler rooted
// there, then compares outcome, status, headers and bytes. SetUp lays real files, a link and a
// pipe on disk, so a refused path mostly points at something that exists. Request turns a URL and
// an optional range into one call and returns the filled response. Tests in which the size decides
// the answer add larger files of their own.
class FileResourceHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The letters repeat every 26 bytes, so a slice cut at a slightly wrong offset compares
        // unequal: offset 100 holds 'w' (100 % 26 = 22), offset 101 holds 'x'.
        mContent.resize(300);
        for (size_t i = 0; i < mContent.size(); ++i)
            mContent[i] = char('a' + i % 26);
        mData.WriteFile("served/page one.html", mContent);
        mData.WriteFile("served/Editor/deep.txt", "deep");
        // Lies beside the served folder, one level above what the handler may reach; the climbing
        // cases and the link aim at it.
        mData.WriteFile("outside.txt", "secret");
        mData.WriteFile("served/empty.txt", "");
        // A link inside the served folder that leads out of it.
        ASSERT_EQ(
            symlink((mData.NativePath() + "/outside.txt").c_str(), (mData.NativePath() + "/served/link.txt").c_str()),
            0);
        mRoot = mData.NativePath() + "/served";
        // A pipe no one writes to: opening it for reading would wait for ever.
        ASSERT_EQ(mkfifo((mRoot + "/pipe.html").c_str(), 0600), 0);
    }

    // A null range sends no Range header at all. The response must be released by the time the
    // call returns, since it is read straight away.
    ResourceResponse Request(const std::string& url, const char* range = nullptr)
    {
        ResourceRequest request;
        request.mUrl = url;
        if (range)
            request.mHeaders.emplace_back("Range", range);
        ResourceResponse response;
        FileResourceHandler(mRoot).OnResourceRequest(request, response);
        // EXPECT rather than ASSERT: a fatal assertion can only stand in a function that returns
        // void.
        EXPECT_TRUE(response.mReleased) << url;
        return response;
    }

    test::TempDataFolder mData;
    std::string mRoot;
    std::string mContent;
};

TEST_F(FileResourceHandlerTest, ServesWholeFilesAndRanges)
{
    const std::string url = test::FileUrl(mRoot + "/page one.html");
    // Makes sure the URL is really escaped, so that serving the file proves the handler decodes
    // it.
    ASSERT_NE(url.find("%20"), std::string::npos);
    struct Case
    {
        const char* mName;
        const char* mRange;
        int mStatus;
        uint64_t mFrom;
        uint64_t mCount;
    };
    // Traced for "bytes=-20": 300 - 20 = 280, so 20 bytes from offset 280 to 299. Asking for the
    // last 1000 starts at 0 instead of below it.
    const Case cases[] = {
        {"no range: the whole file", nullptr, 200, 0, 300},
        {"a closed range", "bytes=100-199", 206, 100, 100},
        {"an open range", "bytes=250-", 206, 250, 50},
        {"the last N bytes", "bytes=-20", 206, 280, 20},
        {"more last bytes than the file holds", "bytes=-1000", 206, 0, 300},
        {"no bytes= prefix: as bytes=0-", "items=0-10", 206, 0, 300},
        {"no dash: as bytes=0-", "bytes=5", 206, 0, 300},
    };
    for (const Case& c : cases)
    {
        ResourceResponse r = Request(url, c.mRange);
        ASSERT_EQ(r.mOutcome, ResourceResponse::Outcome::Succeeded) << c.mName;
        EXPECT_EQ(r.mStatus, c.mStatus) << c.mName;
        // The whole file's size even for a partial answer; the size of the piece is in
        // Content-Length.
        EXPECT_EQ(r.mExpectedLength, 300u) << c.mName;
        EXPECT_EQ(r.mData, mContent.substr(c.mFrom, c.mCount)) << c.mName;
        if (!c.mRange)
        {
            EXPECT_TRUE(r.mHeaders.empty()) << c.mName;
            continue;
        }
        // Content-Range names the last byte inclusively: 250 + 50 - 1 = 299.
        const std::string last = std::to_string(c.mFrom + c.mCount - 1);
        using Header = std::pair<std::string, std::string>;
        EXPECT_EQ(r.mHeaders,
                  (std::vector<Header>{{"Accept-Ranges", "bytes"},
                                       {"Content-Range", "bytes " + std::to_string(c.mFrom) + "-" + last + "/300"},
                                       {"Content-Length", std::to_string(c.mCount)}}))
            << c.mName;
    }
}

TEST_F(FileResourceHandlerTest, CapsRangesOfLargeFiles)
{
    mData.WriteFile("served/big.bin", std::string(3u << 20, 'z'));
    const std::string url = test::FileUrl(mRoot + "/big.bin");
    // The file has 3145728 bytes, and both ranges ask for more than one answer carries. Offsets 0
    // to 1048576 inclusive make 1048577 bytes.
    for (const char* range : {"bytes=0-", "bytes=0-3000000"})
    {
        ResourceResponse r = Request(url, range);
        ASSERT_EQ(r.mOutcome, ResourceResponse::Outcome::Succeeded) << range;
        EXPECT_EQ(r.mData.size(), 1048577u) << range;
        EXPECT_EQ(r.mHeaders[1].second, "bytes 0-1048576/3145728") << range;
    }
}

// A request without a range for a file too large to answer whole gets its
// first piece, said to be one, never the whole file.
TEST_F(FileResourceHandlerTest, ServesAHugeFileAskedWholeInPieces)
{
    // One byte over the cap, the smallest size that must no longer be answered whole.
    const uint64_t size = FileResourceHandler::WholeCap + 1;
    mData.WriteFile("served/huge.bin", "");
    std::filesystem::resize_file(mRoot + "/huge.bin", size);
    ResourceResponse r = Request(test::FileUrl(mRoot + "/huge.bin"));
    ASSERT_EQ(r.mOutcome, ResourceResponse::Outcome::Succeeded);
    EXPECT_EQ(r.mStatus, 206);
    EXPECT_EQ(r.mExpectedLength, size);
    EXPECT_EQ(r.mData.size(), FileResourceHandler::RangeCap + 1);
    using Header = std::pair<std::string, std::string>;
    EXPECT_EQ(r.mHeaders, (std::vector<Header>{{"Accept-Ranges", "bytes"},
                                                {"Content-Range", "bytes 0-1048576/" + std::to_string(size)},
                                                {"Content-Length", "1048577"}}));
}

TEST_F(FileResourceHandlerTest, RefusesWhatItMustNotServe)
{
    const std::string base = test::FileUrl(mRoot);
    struct Case
    {
        const char* mName;
        std::string mUrl;
        const char* mRange;
    };
    // "Editor/../../outside.txt" climbs from Editor to the served folder and on to its parent,
    // where the file exists. Before the NUL stands the name of an existing file, so cutting the
    // path there would serve it. An end past the file is refused, not shortened.
    const Case cases[] = {
        {"a missing file", base + "/missing.html", nullptr},
        {"an empty path", "file://", nullptr},
        {"not a URL", "page one.html", nullptr},
        {"a folder", base + "/Editor", nullptr},
        {"a pipe", base + "/pipe.html", nullptr},
        {"an empty file", base + "/empty.txt", nullptr},
        {"climbing out", base + "/Editor/../../outside.txt", nullptr},
        {"climbing, encoded", base + "/Editor/%2E%2E/%2E%2E/outside.txt", nullptr},
        {"an absolute path elsewhere", "file:///etc/hostname", nullptr},
        {"a NUL", base + "/page%20one.html%00.txt", nullptr},
        {"a link leading out", base + "/link.txt", nullptr},
        {"invalid UTF-8", base + "/%FF%FE.html", nullptr},
        {"a start past the end", base + "/page%20one.html", "bytes=400-"},
        {"an end past the end", base + "/page%20one.html", "bytes=100-400"},
        {"an end before the start", base + "/page%20one.html", "bytes=100-50"},
        {"a start beyond any size", base + "/page%20one.html", "bytes=99999999999999999999-"},
    };
    for (const Case& c : cases)
    {
        ResourceResponse r = Request(c.mUrl, c.mRange);
        EXPECT_EQ(r.mOutcome, ResourceResponse::Outcome::Failed) << c.mName;
        EXPECT_TRUE(r.mData.empty()) << c.mName;
    }
    // The query and the fragment are not part of the path. It also shows that Editor itself can be
    // served from, so the climbing cases do not fail merely for passing through it.
    EXPECT_EQ(Request(base + "/Editor/deep.txt?x=1#top").mData, "deep");
}

}  // namespace
}  // namespace SLV
