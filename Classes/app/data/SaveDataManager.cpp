/*
 * Turns a save dictionary into a plist document, flips every bit and hands the bytes to
 * VQFileUtils to write; loading reads the bytes and undoes this in memory. Because inverting twice
 * restores the original, one routine serves both directions. The manager keeps no record of which
 * saves exist: its one field is a set of reusable buffers for batch saving.
 */
#include "app/data/SaveDataManager.h"

#include <cstdint>
#include <cstring>

#include "app/data/SecretKeys.h"
#include "app/data/VQFileUtils.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Plist.h"

namespace {

const char* const kLogTag = "SaveDataManager";
// The complement of '<' (0x3C) is 0xC3; kept as char so it equals a string's byte whether char is
// signed or not.
const char kInvertedXmlStart = static_cast<char>(~'<');

}  // namespace

SaveDataManager* SaveDataManager::create() { return engine::createWith<SaveDataManager>(); }

std::string SaveDataManager::invertedBytes(const std::string& bytes) {
    std::string out = bytes;
    invertInPlace(out);
    return out;
}

void SaveDataManager::invertInPlace(std::string& bytes) {
    // Eight bytes a step; the compiler widens this further.
    char* data = &bytes[0];
    const size_t size = bytes.size();
    size_t i = 0;
    // Whole words first, then the tail: 19 bytes take two steps of eight and three single bytes.
    // Going through memcpy avoids unaligned access.
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, data + i, 8);
        word = ~word;
        std::memcpy(data + i, &word, 8);
    }
    for (; i < size; ++i) data[i] = static_cast<char>(~static_cast<unsigned char>(data[i]));
}

// The first byte picks only the order of attempts. Both forms are tried before null is returned,
// so a wrong guess costs one failed parse, not the save.
engine::RefDict* SaveDataManager::dictionaryFromSaveBytes(const std::string& bytes) {
    if (bytes.empty()) return nullptr;
    // The form at rest is the inverted one; try it first when it starts like it.
    if (bytes[0] == kInvertedXmlStart) {
        if (engine::RefDict* dict = engine::Plist::dictFromBytes(invertedBytes(bytes))) return dict;
        return engine::Plist::dictFromBytes(bytes);
    }
    if (engine::RefDict* dict = engine::Plist::dictFromBytes(bytes)) return dict;
    return engine::Plist::dictFromBytes(invertedBytes(bytes));
}

namespace {

// The inverted document of a save; false when it cannot be serialised.
bool documentOf(const engine::RefDict* dictionary, const std::string& path, std::string& out) {
    if (!dictionary) return false;
    if (!engine::Plist::dictToBytes(dictionary, out)) {
        engine::Log::error(kLogTag, "cannot serialise save " + path);
        return false;
    }
    SaveDataManager::invertInPlace(out);
    return true;
}

}  // namespace

bool SaveDataManager::saveAsPlist(const engine::RefDict* dictionary, const std::string& path) {
    std::string document;
    if (!documentOf(dictionary, path, document)) return false;
    return VQFileUtils::writeFileAtomically(path, document, SecretKeys::kPrivateFileMode);
}

bool SaveDataManager::saveAsPlistWithData(const SaveData* saveData) {
    return saveData && saveAsPlist(saveData->getDataDictionary(), saveData->getSavePath());
}

std::vector<bool> SaveDataManager::saveAsPlistsWithData(const std::vector<const SaveData*>& saves) {
    // Sized before the loop, because the file list holds views into these strings and growing the
    // vector later could move them. It never shrinks, so the buffers of the largest batch stay.
    if (documents_.size() < saves.size()) documents_.resize(saves.size());
    std::vector<std::pair<std::string, std::string_view>> files;
    // SIZE_MAX marks a save that produced no file. With the second of three saves null, the map is
    // 0, SIZE_MAX, 1 and the results are written[0], false, written[1].
    std::vector<size_t> fileOfSave(saves.size(), SIZE_MAX);
    for (size_t i = 0; i < saves.size(); ++i) {
        if (!saves[i]) continue;
        std::string& document = documents_[i];
        if (!documentOf(saves[i]->getDataDictionary(), saves[i]->getSavePath(), document)) continue;
        fileOfSave[i] = files.size();
        files.emplace_back(saves[i]->getSavePath(), document);
    }
    const std::vector<bool> written = VQFileUtils::writeFilesAtomically(files, SecretKeys::kPrivateFileMode);
    std::vector<bool> results(saves.size(), false);
    // The marker is tested first, so it is never used as an index.
    for (size_t i = 0; i < saves.size(); ++i) results[i] = fileOfSave[i] != SIZE_MAX && written[fileOfSave[i]];
    return results;
}

// The dictionary is only a guard here; its contents are not looked at.
void SaveDataManager::deleteAsPlist(const engine::RefDict* dictionary, const std::string& path) {
    if (dictionary) VQFileUtils::deleteFile(path);
}

void SaveDataManager::deleteAsPlistWithData(const SaveData* saveData) {
    if (saveData) deleteAsPlist(saveData->getDataDictionary(), saveData->getSavePath());
}

engine::RefDict* SaveDataManager::loadPlist(const std::string& path) {
    std::string bytes;
    if (!engine::Files::shared().readBytes(path, bytes)) return nullptr;
    return dictionaryFromSaveBytes(bytes);
}

engine::RefDict* SaveDataManager::loadPlistFromAppDirectory(const std::string& path) { return loadPlist(path); }
