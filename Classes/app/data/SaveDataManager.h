#pragma once

#include <string>
#include <vector>

#include "app/data/SaveData.h"
#include "engine/core/RefDict.h"

// Writes and reads the battle's plist save files. At rest every byte of a save is
// inverted (obfuscation, not protection); readers accept the inverted and the plain form.
// A save is complete on return: the bytes are inverted in memory, written to a temporary
// file, synced and renamed over the old file, so a crash or a failed write leaves the
// previous save whole, and a save, delete and save in one frame leave the last state.
// Save files are owner-only (they hold the battle key). Main thread.
class SaveDataManager : public engine::RefObject {
public:
    static SaveDataManager* create();
    virtual bool init() { return true; }

    // False, writing nothing, for a null dictionary or a failed write.
    bool saveAsPlist(const engine::RefDict* dictionary, const std::string& path);
    bool saveAsPlistWithData(const SaveData* saveData);
    // Several saves at once, each as saveAsPlist would write it (a null dictionary is
    // refused alone); the files reach the disk together. One result per save, in order.
    std::vector<bool> saveAsPlistsWithData(const std::vector<const SaveData*>& saves);
    // Removes the file when the dictionary is not null.
    void deleteAsPlist(const engine::RefDict* dictionary, const std::string& path);
    void deleteAsPlistWithData(const SaveData* saveData);

    // The dictionary saved at the path, in either form, decoded in memory; null when the
    // file is missing or is neither form. Nothing is written or deleted.
    engine::RefDict* loadPlist(const std::string& path);
    // The same for any readable path, packaged assets included.
    engine::RefDict* loadPlistFromAppDirectory(const std::string& path);

    // The inverted form of a document, and back.
    static std::string invertedBytes(const std::string& bytes);
    static void invertInPlace(std::string& bytes);
    // Decodes a save document in either form; null when it is neither.
    static engine::RefDict* dictionaryFromSaveBytes(const std::string& bytes);

private:
    // The documents of the last saves, kept so the next ones need no new storage.
    std::vector<std::string> documents_;
};
