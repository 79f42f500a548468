/*
 * Takes path strings apart and joins them as plain text, without touching the disk. The template
 * bodies serve both string widths, each behind a pair of thin named functions. Folder and file
 * name are split at the backslash alone, while the two name checks at the end count a slash as a
 * separator too. Of these, IsInsideRelativeName allows subfolders and IsPlainFileName allows none.
 */
#include "foundation/PathText.h"

namespace SLV {

namespace {

// Narrow and wide forms share one body each.
template <typename Str>
Str FolderPart(const Str& path)
{
    // The backslash stays with the folder, so folder and file name joined give the path again:
    // "C:\a\b.png" splits into "C:\a\" and "b.png".
    size_t slash = path.rfind('\\');
    return slash == Str::npos ? Str() : path.substr(0, slash + 1);
}

template <typename Str>
Str FileNamePart(const Str& path)
{
    size_t slash = path.rfind('\\');
    return slash == Str::npos ? path : path.substr(slash + 1);
}

template <typename Str>
Str Extension(const Str& path)
{
    size_t dot = path.rfind('.');
    return dot == Str::npos ? Str() : path.substr(dot + 1);
}

template <typename Str>
Str ExtensionUpper(const Str& path)
{
    Str ext = Extension(path);
    for (auto& c : ext)
        c = static_cast<typename Str::value_type>(ToUpperByte(char16_t(c)));
    return ext;
}

template <typename Str>
Str WithoutExtension(const Str& path)
{
    size_t dot = path.rfind('.');
    return dot == Str::npos ? path : path.substr(0, dot);
}

template <typename Str>
Str WithExtension(const Str& path, const Str& extension)
{
    // The comparison minds case: "a.png" set to "png" comes back unchanged, while "a.PNG" becomes
    // "a.png".
    if (Extension(path) == extension)
        return path;
    Str out = WithoutExtension(path);
    out.push_back('.');
    return out + extension;
}

template <typename Str>
Str FileTitle(const Str& path)
{
    // The folder goes first, so a dot in a folder name cannot be taken for the extension's.
    return WithoutExtension(FileNamePart(path));
}

template <typename Str>
Str WithoutTrailingBackslash(const Str& path)
{
    // Removes one backslash at most; "C:\" becomes "C:".
    if (!path.empty() && path.back() == '\\')
        return path.substr(0, path.size() - 1);
    return path;
}

bool IsReservedChar(char16_t c)
{
    switch (c)
    {
    case u'\\': case u'/': case u':': case u'*': case u'?': case u'"': case u'<': case u'>': case u'|': return true;
    default: return false;
    }
}

}  // namespace

std::string GetFolderPart(const std::string& path) { return FolderPart(path); }
std::u16string GetFolderPartW(const std::u16string& path) { return FolderPart(path); }
std::string GetFileNamePart(const std::string& path) { return FileNamePart(path); }
std::u16string GetFileNamePartW(const std::u16string& path) { return FileNamePart(path); }
std::string GetExtension(const std::string& path) { return Extension(path); }
std::u16string GetExtensionW(const std::u16string& path) { return Extension(path); }
std::string GetExtensionUpper(const std::string& path) { return ExtensionUpper(path); }
std::u16string GetExtensionUpperW(const std::u16string& path) { return ExtensionUpper(path); }
std::string RemoveExtension(const std::string& path) { return WithoutExtension(path); }
std::u16string RemoveExtensionW(const std::u16string& path) { return WithoutExtension(path); }
std::string SetExtension(const std::string& path, const std::string& extension) { return WithExtension(path, extension); }
std::u16string SetExtensionW(const std::u16string& path, const std::u16string& extension)
{
    return WithExtension(path, extension);
}
std::string GetFileTitle(const std::string& path) { return FileTitle(path); }
std::u16string GetFileTitleW(const std::u16string& path) { return FileTitle(path); }

std::u16string AddTrailingBackslash(const std::u16string& path)
{
    // An empty path has no last character to test and becomes "\".
    if (!path.empty() && path.back() == u'\\')
        return path;
    return path + u'\\';
}

std::u16string RemoveTrailingBackslash(const std::u16string& path) { return WithoutTrailingBackslash(path); }
std::string RemoveTrailingBackslashA(const std::string& path) { return WithoutTrailingBackslash(path); }

void SplitAtFirstBackslash(const std::u16string& path, std::u16string* head, std::u16string* tail)
{
    size_t slash = path.find(u'\\');
    // Without a backslash the whole path is the tail and the head is empty. Either pointer may be
    // null, but when both are given head must not point at path, which is read again for the tail.
    if (head)
        *head = slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
    if (tail)
        *tail = slash == std::u16string::npos ? path : path.substr(slash + 1);
}

std::u16string GetTailAfterReservedChar(const std::u16string& path)
{
    // Searches from the end, so the last reserved character decides: "C:\a\b.png" gives "b.png".
    for (size_t i = path.size(); i > 1; --i)
        if (IsReservedChar(path[i - 1]))
            return path.substr(i);
    return path;
}

std::u16string CollapsePathDots(const std::u16string& path)
{
    std::u16string text = path;
    for (size_t pos = 0; (pos = text.find(u"\\.\\", pos)) != std::u16string::npos;)
    {
        text.erase(pos + 1, 2);
        pos += 1;
    }
    for (size_t pos = 0; (pos = text.find(u"\\..", pos)) != std::u16string::npos;)
    {
        size_t start = pos > 0 ? text.rfind(u'\\', pos - 1) : std::u16string::npos;
        // A ".." with no folder before it, or with another kept ".." before it, has nothing to
        // cancel and stays.
        if (start == std::u16string::npos || text.compare(start, pos - start, u"\\..") == 0)
        {
            pos += 2;
            continue;
        }
        // Removes the folder together with the ".." after it. In "a\b\..\c" start is 1 and pos is
        // 3, so 5 characters go and "a\c" is left; the search resumes at the join, where a further
        // ".." may now follow.
        text.erase(start, pos + 3 - start);
        pos = start;
    }
    return text;
}

bool IsPictureExtension(const std::u16string& extension)
{
    std::u16string upper = extension;
    for (char16_t& c : upper)
        c = ToUpperByte(c);
    return upper == u"PNG" || upper == u"JPG" || upper == u"JPEG";
}

bool IsAudioExtension(const std::u16string& extension)
{
    std::u16string upper = extension;
    for (char16_t& c : upper)
        c = ToUpperByte(c);
    return upper == u"WAV" || upper == u"OGG" || upper == u"OGA";
}

uint8_t ToUpperByte(char16_t character)
{
    // A negative narrow char arrives sign-extended, 0xE9 as 0xFFE9 where char is signed, and the
    // mask gives its byte back. Letters outside a to z are not changed.
    uint8_t byte = uint8_t(character & 0xFF);
    return byte >= 'a' && byte <= 'z' ? uint8_t(byte - 'a' + 'A') : byte;
}

namespace {

template <typename String>
bool IsInsideRelative(const String& name)
{
    using Char = typename String::value_type;
    // A leading separator or a colon would make the name absolute or tie it to a drive. A zero
    // character is refused because code that takes C strings would see a shorter name than the one
    // checked.
    if (name.empty() || name[0] == Char('\\') || name[0] == Char('/') || name.find(Char(':')) != String::npos ||
        name.find(Char(0)) != String::npos)
        return false;
    const Char separators[] = {Char('\\'), Char('/'), Char(0)};
    const Char dots[] = {Char('.'), Char('.'), Char(0)};
    size_t start = 0;
    while (start <= name.size())
    {
        size_t end = name.find_first_of(separators, start);
        if (end == String::npos)
            end = name.size();
        // Whole parts are compared, so "a\..\b" is refused while "a..b" passes.
        if (name.compare(start, end - start, dots) == 0)
            return false;
        // Past the last part this becomes size + 1 and ends the loop.
        start = end + 1;
    }
    return true;
}

}  // namespace

bool IsInsideRelativeName(const std::string& name)
{
    return IsInsideRelative(name);
}

bool IsInsideRelativeName(const std::u16string& name)
{
    return IsInsideRelative(name);
}

bool IsPlainFileName(const std::u16string& name)
{
    if (name.empty() || name == u"." || name == u"..")
        return false;
    // The explicit length of 4 brings the zero character into the set; without it the string would
    // end before it.
    return name.find_first_of(std::u16string(u"/\\:\0", 4)) == std::u16string::npos;
}

}  // namespace SLV
