#pragma once

#include <string>

// Names that come from server replies, downloads and data files are checked here before
// they touch a path. A refused name counts as a missing file.

// True for a plain relative name such as "images/character_skin/base/10011.png". Refused:
// the empty name, a leading "/" or "\", a drive prefix ("C:"), any ".." segment, any
// backslash, and NUL or other control characters.
bool isSafeRelativeName(const std::string& name);

// The path with "//" and "." segments removed and ".." segments applied lexically; an
// absolute path stays absolute, and ".." never climbs above its root.
std::string normalisedPath(const std::string& path);

// True when the normalised destination lies strictly inside the normalised folder, so a
// write cannot land beside or above it.
bool isPathInsideFolder(const std::string& folder, const std::string& destination);
