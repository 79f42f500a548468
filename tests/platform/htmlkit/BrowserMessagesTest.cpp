// The reader of the browser's pipe: messages split anywhere, bad ones dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "platform/htmlkit/BrowserMessages.h"

namespace SLV {
namespace {

// Feeds NUL-terminated byte streams to the pipe reader and checks which messages come out, then
// checks the Base64 pair. Read cuts a stream into pieces, the last one maybe shorter, and gathers
// each delivered message as compact JSON text. The reader keeps unfinished bytes between calls, so
// a stream must stay with one reader; a piece of zero would loop forever.
std::vector<std::string> Read(BrowserMessageReader& reader, const std::string& bytes, size_t piece)
{
    std::vector<std::string> got;
    for (size_t at = 0; at < bytes.size(); at += piece)
        reader.Feed(bytes.data() + at, std::min(piece, bytes.size() - at),
                    [&](nlohmann::json& m) { got.push_back(m.dump()); });
    return got;
}

TEST(BrowserMessagesTest, SplitsAtNulsWhereverTheReadsEnd)
{
    // The NUL is added as a char, since a string made from a literal would end at it.
    const std::string stream = std::string("{\"id\":1}") + '\0' + "{\"method\":\"a\"}" + '\0';
    // The stream is 24 bytes: 1 splits everywhere, 3 ends a read exactly on the first NUL, 100
    // delivers both messages in one Feed.
    for (size_t piece : {size_t(1), size_t(3), size_t(100)})
    {
        BrowserMessageReader reader;
        EXPECT_EQ(Read(reader, stream, piece), (std::vector<std::string>{"{\"id\":1}", "{\"method\":\"a\"}"})) << piece;
    }
}

TEST(BrowserMessagesTest, DropsMalformedAndOversizedMessagesAndGoesOn)
{
    // 108 bytes, over the limit of 64 given to the reader below.
    const std::string big = "{\"x\":\"" + std::string(100, 'y') + "\"}";
    const std::string stream = std::string("not json") + '\0' + "[1,2]" + '\0' + big + '\0' + "{\"id\":2}" + '\0' +
                               "{\"id\":3";  // unfinished: waits for more
    BrowserMessageReader reader(64);
    EXPECT_EQ(Read(reader, stream, 7), (std::vector<std::string>{"{\"id\":2}"}));
    // The non-JSON text, the array (valid JSON but no object) and the long message count; the
    // unfinished tail doesn't.
    EXPECT_EQ(reader.Dropped(), 3u);
}

TEST(BrowserMessagesTest, Base64RoundTripsAndRefusesOtherText)
{
    for (const std::string& text : std::vector<std::string>{"", "a", "ab", "abc", "abcd", std::string("\0\xff\x10", 3)})
    {
        std::string back;
        ASSERT_TRUE(DecodeBase64(EncodeBase64(text.data(), text.size()), back)) << text;
        EXPECT_EQ(back, text);
    }
    std::string out;
    // In turn: a lone character, one outside the alphabet, padding before data, and a newline,
    // which isn't skipped.
    for (const char* bad : {"a", "ab!c", "ab=c", "abc\n"})
        EXPECT_FALSE(DecodeBase64(bad, out)) << bad;
}

}  // namespace
}  // namespace SLV
