/*
 * Rejects a path by its text first, then lets realpath follow links in both root and path, and
 * compares the two results as prefixes.
 */
#include "foundation/FolderPaths.h"

#include <climits>
#include <cstdlib>

namespace SLV {

std::string ResolveInsideFolder(const std::string& root, const std::string& path)
{
    if (path.empty() || path.find('\0') != std::string::npos)
        return {};
    for (size_t at = 0; at <= path.size();)
    {
        const size_t next = std::min(path.find_first_of("/\\", at), path.size());
        if (path.compare(at, next - at, "..") == 0 && next - at == 2)
            return {};
        at = next + 1;
    }
    char resolvedRoot[PATH_MAX];
    char resolved[PATH_MAX];
    if (!realpath(root.c_str(), resolvedRoot))
        return {};
    const std::string full = path[0] == '/' ? path : root + "/" + path;
    if (!realpath(full.c_str(), resolved))
        return {};
    std::string base = resolvedRoot;
    // The closing slash ends the prefix at a folder boundary: root /a/b accepts /a/b/c but not
    // /a/bc.
    if (base.empty() || base.back() != '/')
        base.push_back('/');
    const std::string file = resolved;
    return file.compare(0, base.size(), base) == 0 ? file : std::string();
}

}  // namespace SLV
