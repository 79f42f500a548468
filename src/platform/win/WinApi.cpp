/*
 * Answers the engine's questions about user, machine, clock and folders through POSIX calls, and
 * converts text between UTF-16 and the bytes Linux uses. Paths from the system enter engine form
 * through EnginePath, which widens each byte as a signed value; NativePath leads back through
 * Utf16ToUtf8. That round trip rests on 0xFF80-0xFFFF standing for raw bytes, so both directions
 * must change together.
 */
#include "platform/win/WinApi.h"

#include "platform/win/WinFile.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <limits.h>
#include <pwd.h>
#include <time.h>
#include <unistd.h>

namespace SLV::win {

namespace {

// The user's account entry. getpwuid shares one buffer between threads, and
// log lines from several threads all ask for the user name.
bool ReadAccount(std::string* name, std::string* home)
{
    struct passwd entry{};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return false;
    // The entry's strings lie in buffer, which ends with this call, so they are copied out here. A
    // null argument skips that field.
    if (name && found->pw_name)
        *name = found->pw_name;
    if (home && found->pw_dir)
        *home = found->pw_dir;
    return true;
}

}  // namespace

std::string GetUserName()
{
    // An empty account name falls through to USER just as a failed lookup does.
    if (std::string name; ReadAccount(&name, nullptr) && !name.empty())
        return name.substr(0, 256);
    if (const char* user = std::getenv("USER"))
        return std::string(user).substr(0, 256);
    return {};
}

std::string GetComputerName()
{
    // gethostname may leave a cut name unterminated; the zeroed last byte, which it is not
    // offered, still ends the string.
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof(name) - 1) != 0)
        return {};
    return std::string(name).substr(0, 256);
}

LocalTime GetLocalTime()
{
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void OutputDebugStringA(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void MessageBox(const std::string& text, const std::string& caption)
{
    std::string line = caption + ": " + text;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

int64_t QueryPerformanceCounter()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Nanoseconds, which the frequency below must match: 2 s and 5 ns give 2000000005.
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t QueryPerformanceFrequency()
{
    return 1000000000;
}

std::u16string GetModuleFileName()
{
    char buf[PATH_MAX + 1] = {};
    // readlink writes no terminator, so the string is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0)
        return {};
    return EnginePath(std::string(buf, size_t(n)));
}

std::u16string GetLocalAppDataFolder(std::string* problem)
{
    // The usual per-user data folder of a Linux desktop.
    std::string folder;
    // Only absolute values count, as a relative one would move with the current directory; others
    // fall to the next source.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        folder = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home == '/')
        folder = std::string(home) + "/.local/share";
    else if (std::string home; ReadAccount(nullptr, &home) && !home.empty())
        folder = home + "/.local/share";
    else
    {
        // No home at all: a folder of our own in the shared temporary folder,
        // never a name another user could have made or linked first.
        std::string temp = "/tmp";
        if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir && *tmpdir == '/')
            temp = tmpdir;
        while (temp.size() > 1 && temp.back() == '/')
            temp.pop_back();
        folder = temp + "/Velmora-" + std::to_string(geteuid());
        // Only this branch creates its folder; the ones above return a path that may not exist
        // yet.
        if (int error = CreatePrivateFolder(EnginePath(folder)))
        {
            if (problem)
                *problem = "no home folder, and " + folder + " is not a private folder of this user (" +
                           DescribeFileError(error) + ")";
            return {};
        }
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return EnginePath(folder);
}

std::string Utf16ToUtf8(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        uint32_t c = text[i];
        // Must come before the encoding below, which would turn these into three bytes: 0xFFC3
        // gives back the single byte 0xC3.
        if (c >= 0xFF80)
        {
            out.push_back(char(c & 0xFF));
            continue;
        }
        // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. An unpaired
        // half falls through and is written as three bytes, which Utf8ToUtf16 turns back into the
        // same half.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80)
            out.push_back(char(c));
        else if (c < 0x800)
        {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
        else if (c < 0x10000)
        {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
        else
        {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string Utf8ToUtf16(const std::string& text)
{
    std::u16string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    for (size_t i = 0; i < n;)
    {
        uint32_t c = s[i];
        // The count of continuation bytes the lead byte announces; -1 for a stray continuation
        // byte or 0xF8 and above.
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        bool ok = extra >= 0;
        // The shifted mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further
        // bytes. E2 82 AC starts with 2 and grows to 0x82, then 0x20AC.
        uint32_t cp = extra > 0 ? (c & (0x3F >> extra)) : c;
        for (int k = 1; ok && k <= extra; ++k)
        {
            // The bounds test comes first, so a sequence cut off by the end of the text is not
            // read past it.
            if (i + size_t(k) >= n || (s[i + size_t(k)] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (s[i + size_t(k)] & 0x3F);
        }
        if (!ok)
        {
            // Not UTF-8: keep the byte as the engine widens narrow text.
            out.push_back(char16_t(int16_t(int8_t(s[i]))));
            // Only one byte is given up; the next is tried as a start of its own.
            ++i;
            continue;
        }
        if (cp >= 0x10000)
        {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        }
        else
            out.push_back(char16_t(cp));
        i += size_t(extra) + 1;
    }
    return out;
}

std::string NativePath(const std::u16string& path)
{
    // Replacing after the conversion is sound because bytes of multi-byte characters are all 0x80
    // or above and cannot equal a backslash.
    std::string out = Utf16ToUtf8(path);
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

std::u16string NameToEngine(const std::string& name)
{
    // One character per byte, without decoding: C3 A9 becomes FFC3 FFA9, not 00E9, so even names
    // that are not UTF-8 keep their bytes.
    std::u16string out(name.size(), u'\0');
    for (size_t i = 0; i < name.size(); ++i)
        out[i] = char16_t(int16_t(int8_t(name[i])));
    return out;
}

std::u16string EnginePath(const std::string& nativePath)
{
    std::u16string out = NameToEngine(nativePath);
    for (char16_t& c : out)
        if (c == u'/')
            c = u'\\';
    return out;
}

}  // namespace SLV::win
