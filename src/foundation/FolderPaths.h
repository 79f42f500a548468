// Where a path from outside really leads, and whether that stays inside a folder.
#pragma once

#include <string>

namespace SLV {

// The resolved file (links followed, the file must exist) when it lies inside
// root (resolved too); empty otherwise. A ".." anywhere in path is refused,
// whatever it would lead to. path is taken from root unless it starts with '/'.
std::string ResolveInsideFolder(const std::string& root, const std::string& path);

}  // namespace SLV
