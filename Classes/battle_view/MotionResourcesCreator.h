#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/RefArray.h"

class BattleAttackTypeConfig;
class BattleCharacter;
class VQFileUtils;

// Stages characters' skeleton files, atlas and skin textures into the battle's folders
// battle_tmp/spine/<n>/ of the app's writable directory, under the fixed names the motions
// read. Names from the battle data (special-boss types, the attack types' file names) are
// checked before they touch a path; a refused or missing source is not copied. Each copy
// first removes what it replaces, so a reused folder never serves the last character's file.
// Within one call the removals a copy or fallback of the same call replaces are not made
// (each file removed once, at the end of the call, and only when nothing took its place).
// Short-lived (the folders are looked up once for its life); main thread.
class MotionResourcesCreator : public engine::RefObject {
public:
    static MotionResourcesCreator* create() { return engine::createWith<MotionResourcesCreator>(); }
    virtual bool init() { return true; }

    // When 1 or more, every copy goes to this folder instead of the character's number.
    virtual int getForcingUseCharacterDirNumber() const { return forcing_; }
    virtual void setForcingUseCharacterDirNumber(int number) { forcing_ = number; }
    int getCharacterDirNumber(unsigned characterNumber) const;

    // For each battle character of the array (other objects skipped).
    void copyCharacterMotionFiles(engine::RefArray* characters);
    void copyCharacterTextureFiles(engine::RefArray* characters);

    // The halves of one character's motion copy; the folder kind ("land", "fly", "boss")
    // may become "boss" in the first and is then used by the second.
    void copyMotionJsonToBattleTemp(VQFileUtils* fileUtils, BattleCharacter* character,
                                    BattleAttackTypeConfig* config, std::string& folder, const std::string& writablePath);
    void copyAtlasToBattleTemp(VQFileUtils* fileUtils, BattleCharacter* character, BattleAttackTypeConfig* config,
                               std::string& folder, const std::string& writablePath);

    void copyCharacterTextures(VQFileUtils* fileUtils, BattleCharacter* character);
    void copyBossTextures(VQFileUtils* fileUtils, BattleCharacter* character);
    // Each true when the file was copied (with its fallback where there is one).
    bool copyCharacterTexture(VQFileUtils* fileUtils, int folderNumber, int masterId);
    bool copyCharacterFaceTexture(VQFileUtils* fileUtils, int folderNumber, int masterId);
    bool copyCharacterEffectTexture(VQFileUtils* fileUtils, int folderNumber, int attribute);
    bool copyBossTexture(VQFileUtils* fileUtils, int folderNumber, int masterId);
    bool copyBossIconTexture(VQFileUtils* fileUtils, int folderNumber, int masterId);
    bool copySubTexture(VQFileUtils* fileUtils, int folderNumber, const std::string& name);
    // images/character_skin/<source> to the folder under the staged name.
    bool copyTextureToBattleTemp(VQFileUtils* fileUtils, int folderNumber, const std::string& sourceName,
                                 const std::string& stagedName);

private:
    // One call's staging: the removals it owes are made when the outermost scope ends.
    class Batch {
    public:
        explicit Batch(MotionResourcesCreator* creator) : creator_(creator) { ++creator_->batchDepth_; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        MotionResourcesCreator* creator_;
    };

    // The full path of the folder that holds the probe file, with its "/"; "" when the
    // probe resolves nowhere. Looked up once for the creator's life, as the folder below.
    const std::string& sourceDirectory(const std::string& relativeFolder, const std::string& probe);
    // The staging folder of the number with its "/".
    const std::string& folderPath(int folderNumber);
    // Copies one file into the folder under a plain name; false when refused or failed.
    bool copyInto(const std::string& from, int folderNumber, const std::string& stagedName);
    // The file goes at the end of the batch unless a copy of the batch replaces it first.
    void removeLater(const std::string& path);
    void copySubTextures(VQFileUtils* fileUtils, BattleCharacter* character, int folderNumber);
    void copyMotionFilesOf(VQFileUtils* fileUtils, BattleCharacter* character, const std::string& writablePath);

    int forcing_ = 0;
    int batchDepth_ = 0;
    std::vector<std::string> removals_;
    std::map<int, std::string> folders_;
    std::map<std::string, std::string> sourceFolders_;
};
