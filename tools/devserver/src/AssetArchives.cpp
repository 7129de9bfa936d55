/*
 * Turns folders of asset files into zip archives held in memory and looks them up by request path.
 * build walks the version and letter folders; for each archive folder entriesOf gathers the files
 * and applies the manifest, zipEntries packs the result, and the bytes go into archives_ under a
 * "data/..." key. find, versionList and newestVersion read that map, so build has to run before
 * them. Sorted files, fixed dates and generated noise keep the output repeatable.
 */
#include "AssetArchives.h"

#include "JsonText.h"
#include "PathRules.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <zip.h>

namespace fs = std::filesystem;

namespace devserver {

namespace {

// One member of an archive: name is the path exactly as the zip records it, prefix included.
// Directory entries have empty bytes.
struct Entry {
    std::string name;
    std::string bytes;
};

// Bytes of a fixed generator: the same on every run, and they do not compress.
std::string noise(size_t size, const std::string& name) {
    // The starting state is folded from the name, so the output depends on name and size alone.
    unsigned state = 2166136261u;
    for (unsigned char c : name) state = (state ^ c) * 16777619u;
    std::string out(size, '\0');
    for (char& c : out) {
        state = state * 1103515245u + 12345u;
        // Takes bits 23 to 30 of the state, because the low bits of a generator of this kind
        // repeat after short cycles and would compress.
        c = static_cast<char>(state >> 23);
    }
    return out;
}

bool zipEntries(const std::vector<Entry>& entries, std::string& out, std::string& error) {
    char path[] = "/tmp/devserver-archive-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        error = "cannot make a temporary archive";
        return false;
    }
    // mkstemp is wanted just for a unique name; zipOpen64 opens the path by itself.
    close(fd);
    zipFile zip = zipOpen64(path, 0);
    bool ok = zip != nullptr;
    for (const Entry& e : entries) {
        // A failure ends the packing but not the function: the zip must still be closed and the
        // temporary file removed below.
        if (!ok) break;
        // A fixed date keeps the clock out of the bytes. minizip counts months from 0, so 4 is
        // May.
        zip_fileinfo info{};
        info.tmz_date.tm_year = 2024;
        info.tmz_date.tm_mon = 4;
        info.tmz_date.tm_mday = 1;
        info.tmz_date.tm_hour = 10;
        ok = zipOpenNewFileInZip(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                 Z_DEFAULT_COMPRESSION) == ZIP_OK &&
             zipWriteInFileInZip(zip, e.bytes.data(), static_cast<unsigned>(e.bytes.size())) == ZIP_OK &&
             zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose writes the central directory, so the file is a complete archive only after it and
    // must not be read back earlier. It also runs after a failed entry, to release the handle.
    if (zip && zipClose(zip, nullptr) != ZIP_OK) ok = false;
    ok = ok && readTextFile(path, out);
    std::remove(path);
    if (!ok) error = "cannot write an archive";
    return ok;
}

bool readManifest(const fs::path& folder, rapidjson::Document& doc, std::string& error) {
    const fs::path file = folder / "archive.json";
    // The manifest is optional: an empty object makes each later lookup find nothing, and the
    // folder is packed as it stands.
    if (!fs::is_regular_file(file)) {
        doc.SetObject();
        return true;
    }
    return readJsonFile(file.string(), doc, error) && doc.IsObject();
}

bool entriesOf(const fs::path& folder, const std::string& packagedAssets, std::vector<Entry>& entries,
               std::string& error) {
    rapidjson::Document manifest;
    if (!readManifest(folder, manifest, error)) {
        // An empty error here means that the file parsed but its root is not an object; a read or
        // parse failure has already set its own text.
        if (error.empty()) error = (folder / "archive.json").string() + " is an object";
        return false;
    }
    // The steps below work on this map in order: folder files, then "copy", then "noise", each
    // replacing an earlier file of the same name, then "plist_add" on the result.
    std::map<std::string, std::string> files;  // sorted by name
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        if (!item.is_regular_file()) continue;
        // generic_string gives "/" as separator, the form that zip names and the manifest's keys
        // use.
        const std::string name = fs::relative(item.path(), folder).generic_string();
        if (name == "archive.json") continue;
        std::string bytes;
        if (!readTextFile(item.path().string(), bytes)) {
            error = "cannot read " + item.path().string();
            return false;
        }
        files[name] = bytes;
    }
    auto list = [&manifest](const char* key) -> const rapidjson::Value* {
        auto it = manifest.FindMember(key);
        return it == manifest.MemberEnd() ? nullptr : &it->value;
    };
    if (const rapidjson::Value* copies = list("copy"); copies && copies->IsObject() && !packagedAssets.empty()) {
        for (auto it = copies->MemberBegin(); it != copies->MemberEnd(); ++it) {
            std::string bytes;
            // A packaged file that cannot be read is skipped without an error, so the folder's own
            // file of that name, if there is one, stays in place.
            if (it->value.IsString() && readTextFile(packagedAssets + "/" + it->value.GetString(), bytes))
                files[it->name.GetString()] = bytes;
        }
    }
    if (const rapidjson::Value* sized = list("noise"); sized && sized->IsObject()) {
        for (auto it = sized->MemberBegin(); it != sized->MemberEnd(); ++it)
            if (it->value.IsUint()) files[it->name.GetString()] = noise(it->value.GetUint(), it->name.GetString());
    }
    // A plist of the archive with string members added before its dictionary's end.
    if (const rapidjson::Value* adds = list("plist_add"); adds && adds->IsObject()) {
        for (auto it = adds->MemberBegin(); it != adds->MemberEnd(); ++it) {
            auto file = files.find(it->name.GetString());
            // The last closing tag belongs to the outermost dictionary, so the members land there
            // and not in a nested one. Since copies are already in the map, a copied plist can be
            // extended too.
            const size_t end = file == files.end() ? std::string::npos : file->second.rfind("</dict>");
            if (end == std::string::npos || !it->value.IsObject()) {
                error = std::string("plist_add: no plist dictionary ") + it->name.GetString();
                return false;
            }
            std::string members;
            for (auto m = it->value.MemberBegin(); m != it->value.MemberEnd(); ++m)
                if (m->value.IsString())
                    members += std::string("<key>") + m->name.GetString() + "</key><string>" + m->value.GetString() +
                               "</string>";
            file->second.insert(end, members);
        }
    }
    // "rooted" and "above" list files by their plain names; the prefix is added only when the
    // entries are written out. A name that matches no file has no effect.
    std::map<std::string, bool> rooted;
    if (const rapidjson::Value* names = list("rooted"); names && names->IsArray())
        for (const auto& n : names->GetArray())
            if (n.IsString()) rooted[n.GetString()] = true;
    std::vector<std::string> directories;
    if (const rapidjson::Value* names = list("directories"); names && names->IsArray())
        for (const auto& n : names->GetArray())
            if (n.IsString()) directories.push_back(n.GetString());

    // "above": files written with a leading "../", an archive that must not unpack outside its target.
    std::map<std::string, bool> above;
    if (const rapidjson::Value* names = list("above"); names && names->IsArray())
        for (const auto& n : names->GetArray())
            if (n.IsString()) above[n.GetString()] = true;

    // With "a.png" in "rooted" the entry becomes "/a.png", in "above" it becomes "../a.png"; a
    // name in both lists gets "/".
    for (const auto& [name, bytes] : files)
        entries.push_back({(rooted.count(name) ? "/" : above.count(name) ? "../" : "") + name, bytes});
    // Directories follow the files, in the manifest's order and spelled as given there.
    for (const std::string& d : directories) entries.push_back({d, ""});
    return true;
}

std::vector<std::string> dottedFields(const std::string& version) {
    // Starts with one field, so an empty version gives one empty field, and "1..2" gives "1", ""
    // and "2".
    std::vector<std::string> fields(1);
    for (char c : version) {
        if (c == '.')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

}  // namespace

int AssetArchives::compareVersions(const std::string& a, const std::string& b) {
    std::vector<std::string> x = dottedFields(a);
    std::vector<std::string> y = dottedFields(b);
    for (size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
        // A missing or non-numeric field counts as 0, so "1" equals "1.0". Comparing numbers puts
        // "1.10" after "1.9", which a text comparison would not.
        const long long p = i < x.size() ? std::atoll(x[i].c_str()) : 0;
        const long long q = i < y.size() ? std::atoll(y[i].c_str()) : 0;
        if (p != q) return p < q ? -1 : 1;
    }
    return 0;
}

bool AssetArchives::build(const std::string& assetsDir, const std::string& packagedAssets, std::string& error) {
    archives_.clear();
    // Having no assets folder is a valid setup: the map stays empty and lookups find nothing.
    if (assetsDir.empty() || !fs::is_directory(assetsDir)) return true;
    for (const auto& version : fs::directory_iterator(assetsDir)) {
        if (!version.is_directory()) continue;
        // Handled before the letter loop because the debug folder holds its archives directly,
        // with no letter level between.
        if (version.path().filename() == kDebugFolder) {
            if (!buildDebugArchives(version.path().string(), packagedAssets, error)) return false;
            continue;
        }
        for (const auto& letter : fs::directory_iterator(version.path())) {
            if (!letter.is_directory()) continue;
            for (const auto& archive : fs::directory_iterator(letter.path())) {
                if (!archive.is_directory()) continue;
                std::vector<Entry> entries;
                std::string bytes;
                if (!entriesOf(archive.path(), packagedAssets, entries, error) || !zipEntries(entries, bytes, error))
                    return false;
                // A folder 1.2/a/img is stored as "data/1.2/a/img.zip". find looks up the
                // normalised request path, so keys have to be in that same form.
                archives_["data/" + version.path().filename().string() + "/" + letter.path().filename().string() +
                          "/" + archive.path().filename().string() + ".zip"] = bytes;
            }
        }
    }
    return true;
}

bool AssetArchives::isArchivePath(const std::string& path) {
    const std::string normal = normalisePath(path);
    // Tests the shape of the path only; whether the archive exists is for find to say. The size
    // check keeps the subtraction from wrapping below zero.
    return pathHasPrefix(normal, "data") && normal.size() > 4 && normal.compare(normal.size() - 4, 4, ".zip") == 0;
}

const std::string* AssetArchives::find(const std::string& path) const {
    auto it = archives_.find(normalisePath(path));
    return it == archives_.end() ? nullptr : &it->second;
}

bool AssetArchives::buildDebugArchives(const std::string& folder, const std::string& packagedAssets,
                                       std::string& error) {
    for (const auto& archive : fs::directory_iterator(folder)) {
        if (!archive.is_directory()) continue;
        std::vector<Entry> entries;
        std::string bytes;
        if (!entriesOf(archive.path(), packagedAssets, entries, error) || !zipEntries(entries, bytes, error))
            return false;
        // These keys have three segments instead of four, which is what keeps them out of
        // versionList and so out of newestVersion.
        archives_[std::string("data/") + kDebugFolder + "/" + archive.path().filename().string() + ".zip"] = bytes;
    }
    return true;
}

std::string AssetArchives::newestVersion() const {
    std::string newest;
    // Compared by number because the map's text order would put "1.10" before "1.9". Of two
    // versions that compare equal, the first in text order stays.
    for (const auto& [version, names] : versionList())
        if (newest.empty() || compareVersions(version, newest) > 0) newest = version;
    return newest;
}

std::map<std::string, std::vector<std::string>> AssetArchives::versionList() const {
    std::map<std::string, std::vector<std::string>> list;
    for (const auto& [path, bytes] : archives_) {
        const std::vector<std::string> parts = splitSegments(path);  // data, version, letter, file
        if (parts.size() != 4) continue;
        std::vector<std::string>& names = list[parts[1]];
        // The letter is dropped from the list, so an archive name found under two letters of one
        // version appears once.
        if (std::find(names.begin(), names.end(), parts[3]) == names.end()) names.push_back(parts[3]);
    }
    for (auto& [version, names] : list) std::sort(names.begin(), names.end());
    return list;
}

std::string AssetArchives::hostileVariant(const std::string& archive) {
    // The good archive's entries are not needed again: a small good entry, the escape, another.
    std::vector<Entry> entries = {{"images/fine.png", "fine"}, {"../escape.txt", "escaped"}, {"texts/fine.txt", "fine"}};
    std::string out, error;
    // The argument is only the fallback, returned unchanged when packing fails.
    return zipEntries(entries, out, error) ? out : archive;
}

}  // namespace devserver
