#pragma once

#include <map>
#include <string>
#include <vector>

namespace devserver {

// The asset archives of the world, built at start-up with minizip's writer from
// <assets>/<version>/<letter>/<archive>/ (entries sorted, fixed times, so the bytes are the
// same on every run) and served as "data/<version>/<letter>/<archive>.zip". An archive
// folder may hold "archive.json": "directories" (entries ending in "/"), "rooted" (files
// written with a leading "/"), "noise" (name -> size of bytes that do not compress), "copy"
// (name -> a file of the packaged assets, used when it exists) and "plist_add" (name -> string
// members added to that plist's dictionary) and "above" (files written with a leading "../").
// The folder "debug" holds the debug download test's archives instead of versions:
// <assets>/debug/<archive>/ is served as "data/debug/<archive>.zip" and is in no version list.
class AssetArchives {
public:
    static constexpr const char* kDebugFolder = "debug";

    // packagedAssets may be empty. An absent assets folder builds nothing.
    bool build(const std::string& assetsDir, const std::string& packagedAssets, std::string& error);

    // The archive's bytes for "data/<version>/<letter>/<archive>.zip", or null.
    const std::string* find(const std::string& path) const;
    static bool isArchivePath(const std::string& path);

    // The newest version directory ("" without archives).
    std::string newestVersion() const;
    // version -> archive file names in order, as the version list names them.
    std::map<std::string, std::vector<std::string>> versionList() const;

    // The archive with "../escape.txt" among its good entries.
    static std::string hostileVariant(const std::string& archive);
    static std::string garbage() { return "<html><body>this is no archive</body></html>\n"; }

    // -1, 0 or 1 comparing dotted versions field by field as numbers.
    static int compareVersions(const std::string& a, const std::string& b);

private:
    bool buildDebugArchives(const std::string& folder, const std::string& packagedAssets, std::string& error);

    std::map<std::string, std::string> archives_;  // "data/..." path -> bytes
};

}  // namespace devserver
