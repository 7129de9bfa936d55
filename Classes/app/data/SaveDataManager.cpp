#include "app/data/SaveDataManager.h"

#include "app/data/SecretKeys.h"
#include "app/data/VQFileUtils.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Plist.h"

namespace {

const char* const kLogTag = "SaveDataManager";
const char kInvertedXmlStart = static_cast<char>(~'<');

}  // namespace

SaveDataManager* SaveDataManager::create() { return engine::createWith<SaveDataManager>(); }

std::string SaveDataManager::invertedBytes(const std::string& bytes) {
    std::string out(bytes.size(), '\0');
    for (size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<char>(~static_cast<unsigned char>(bytes[i]));
    return out;
}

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

bool SaveDataManager::saveAsPlist(const engine::RefDict* dictionary, const std::string& path) {
    if (!dictionary) return false;
    std::string document;
    if (!engine::Plist::dictToBytes(dictionary, document)) {
        engine::Log::error(kLogTag, "cannot serialise save " + path);
        return false;
    }
    return VQFileUtils::writeFileAtomically(path, invertedBytes(document), SecretKeys::kPrivateFileMode);
}

bool SaveDataManager::saveAsPlistWithData(const SaveData* saveData) {
    return saveData && saveAsPlist(saveData->getDataDictionary(), saveData->getSavePath());
}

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
