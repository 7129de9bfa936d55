/*
 * Stages the skeleton, atlas and texture files of battle characters into numbered temporary
 * folders, mostly under fixed names such as "attack.json" and "base.png", so that a reader need
 * not know the character. Source names come from the character's record and the configuration of
 * its attack type, or from the boss type for special bosses. The copies end in copyInto(), which
 * replaces a staged file or notes it for removal. Nested Batch objects hold those removals back
 * until the outermost one ends, so a later step can still stage the same name.
 */
#include "battle_view/MotionResourcesCreator.h"

#include <algorithm>
#include <map>

#include "app/data/ResourcePaths.h"
#include "app/data/ResourcesManager.h"
#include "app/data/VQFileUtils.h"
#include "battle/BattleAttackTypeConfig.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"
#include "battle/Character.h"
#include "engine/gfx/TextureCache.h"
#include "engine/platform/Files.h"

namespace {

const char* const kSkinFolder = "images/character_skin";
const char* const kSpineFolder = "spine/character";

// A name that may stand alone in a staging folder: no folder part, nothing unsafe.
bool isPlainFileName(const std::string& name) {
    return isSafeRelativeName(name) && name.find('/') == std::string::npos && name != ".";
}

BattleAttackTypeConfig* attackTypeConfig(int type) {
    BattleSystem* system = BattleSystem::existingSystem();
    return system ? system->getDataManager()->getAttackTypeConfigByType(type) : nullptr;
}

// "<type>/<type><suffix>.json": a special boss's skeleton file below the boss folder.
std::string bossFile(const std::string& type, const char* suffix) { return type + "/" + type + suffix + ".json"; }

}  // namespace

// A forced number of 1 or more replaces the character number; 0 or less leaves it in use.
int MotionResourcesCreator::getCharacterDirNumber(unsigned characterNumber) const {
    return forcing_ >= 1 ? forcing_ : static_cast<int>(characterNumber);
}

// Finds a folder by resolving a file expected in it and cutting that name off again:
// "/data/x/base.json" with the probe "base.json" gives "/data/x/". A miss is stored as an empty
// string, so it is not searched for twice, and callers must test for empty.
const std::string& MotionResourcesCreator::sourceDirectory(const std::string& relativeFolder, const std::string& probe) {
    const std::string name = relativeFolder + probe;
    auto it = sourceFolders_.find(name);
    if (it != sourceFolders_.end()) return it->second;
    engine::Files& files = engine::Files::shared();
    std::string found = files.resolve(name);
    // A result that is not absolute or does not exist counts as a miss.
    if (!engine::Files::isAbsolutePath(found) || !files.exists(found)) found.clear();
    else found.resize(found.size() - probe.size());
    return sourceFolders_.emplace(name, std::move(found)).first->second;
}

MotionResourcesCreator::Batch::~Batch() {
    // Inner batches only lower the depth. A file noted by the motion half at depth 2 therefore
    // stays in place until copyMotionFilesOf() closes depth 1, after the atlas half has run.
    if (--creator_->batchDepth_ > 0) return;
    for (const std::string& path : creator_->removals_) VQFileUtils::deleteFile(path);
    creator_->removals_.clear();
}

// Built once for each folder number and kept with its closing slash, so callers can append a file
// name directly.
const std::string& MotionResourcesCreator::folderPath(int folderNumber) {
    auto it = folders_.find(folderNumber);
    if (it == folders_.end()) {
        it = folders_.emplace(folderNumber, ResourcesManager::battleTempFolderPath(folderNumber) + "/").first;
    }
    return it->second;
}

void MotionResourcesCreator::removeLater(const std::string& path) {
    // Keeps each path in the list once, however many steps note it.
    if (std::find(removals_.begin(), removals_.end(), path) == removals_.end()) removals_.push_back(path);
}

// Answers false for a refused name or a source that cannot be found, and otherwise what the copy
// reports. The texture methods rely on this to decide whether to try a fallback.
bool MotionResourcesCreator::copyInto(const std::string& from, int folderNumber, const std::string& stagedName) {
    if (!isPlainFileName(stagedName)) return false;
    Batch batch(this);
    // A plain name (no folder part, not "." or "..") cannot lead out of the folder.
    const std::string destination = folderPath(folderNumber) + stagedName;
    // A cached texture of this path would be served for the next character's file.
    engine::TextureCache::shared().removeTextureForKey(destination);
    // An earlier note to delete this name no longer holds. Left in the list, it would delete the
    // new file when the outermost batch ends.
    removals_.erase(std::remove(removals_.begin(), removals_.end(), destination), removals_.end());
    const std::string source = engine::Files::shared().resolve(from);
    if (!engine::Files::isAbsolutePath(source)) {
        // Nothing to copy: the old file goes, unless a fallback of this call takes its place.
        removeLater(destination);
        return false;
    }
    return VQFileUtils::replaceWithCopy(source, destination);
}

// ===== Motion files

void MotionResourcesCreator::copyCharacterMotionFiles(engine::RefArray* characters) {
    engine::RefPtr<VQFileUtils> fileUtils = VQFileUtils::create();
    std::string writablePath = VQFileUtils::writablePathForApp();
    for (engine::RefObject* o : engine::each(characters)) {
        auto* character = dynamic_cast<BattleCharacter*>(o);
        if (character) copyMotionFilesOf(fileUtils.get(), character, writablePath);
    }
}

void MotionResourcesCreator::copyMotionFilesOf(VQFileUtils* fileUtils, BattleCharacter* character,
                                               const std::string& writablePath) {
    Character* record = character->getCharacterData();
    if (!record) return;
    int attackType = record->getAttackType();
    int move = record->getMove();
    // Type 0 uses the configuration of type 1 and also overrides the move: a record with type 0
    // and move 2 gets the "land" files, not "fly".
    if (attackType == 0) {
        attackType = 1;
        move = 1;
    }
    BattleAttackTypeConfig* config = attackTypeConfig(attackType);
    if (!config) return;
    // One batch: the atlas half stages the "character.atlas" the motion half owes a removal of.
    Batch batch(this);
    // Per character: a boss's "boss" must not carry over to the next one.
    std::string folder = move == 0 || move == 1 ? "land" : move == 2 ? "fly" : "";
    // Must run before the atlas half, because for a special boss it changes folder to "boss" and
    // the atlas half reads that.
    copyMotionJsonToBattleTemp(fileUtils, character, config, folder, writablePath);
    copyAtlasToBattleTemp(fileUtils, character, config, folder, writablePath);
}

void MotionResourcesCreator::copyMotionJsonToBattleTemp(VQFileUtils* fileUtils, BattleCharacter* character,
                                                        BattleAttackTypeConfig* config, std::string& folder,
                                                        const std::string&) {
    if (!fileUtils || !character || !config || !character->getCharacterData()) return;
    Batch batch(this);
    int number = getCharacterDirNumber(character->getCharacterNumber());
    const std::string& staging = folderPath(number);
    // Whatever this copy does not replace must not be read as this character's.
    for (const char* stale : {"attack.json", "base.json", "damage.json", "icon.json", "character.atlas"}) {
        // Only noted here, not deleted: each file that copyInto() stages below takes itself off
        // the list again.
        removeLater(staging + stale);
    }
    std::string attack = config->getMotionFileNameAttack();
    std::string base = config->getMotionFileNameBase();
    std::string damage = config->getMotionFileNameDamage();
    std::string icon = config->getMotionFileNameIcon();
    if (character->isSpecialBoss()) {
        const std::string& type = character->getCharacterData()->getSpecialBossType();
        // Nothing is staged for a refused type, so the files noted above are removed when the
        // batch ends.
        if (!isPlainFileName(type)) return;
        folder = "boss";
        // For a type "abc" the four names are "abc/abc.json", "abc/abc-base.json",
        // "abc/abc-damage.json" and "abc/abc-icon.json".
        attack = bossFile(type, "");
        base = bossFile(type, "-base");
        damage = bossFile(type, "-damage");
        icon = bossFile(type, "-icon");
    }
    // Still empty for an ordinary character whose move is not 0, 1 or 2. Its old files go and none
    // take their place.
    if (folder.empty()) return;
    // The folder is recognised by its "base.json", so that file must be there even in the boss
    // folder, where the files to copy lie one level further down.
    const std::string& source = sourceDirectory(std::string(kSpineFolder) + "/motion/" + folder + "/", "base.json");
    if (source.empty()) return;
    // Keyed by source: one file named twice is copied once, to the name given last.
    std::map<std::string, std::string> pairs;
    // The order of these four lines matters when two source names are equal, as the later line
    // then wins.
    pairs[attack] = "attack.json";
    pairs[base] = "base.json";
    pairs[damage] = "damage.json";
    pairs[icon] = "icon.json";
    for (const auto& pair : pairs) {
        // A refused name skips that one file; the others are still staged.
        if (!isSafeRelativeName(pair.first)) continue;
        copyInto(source + pair.first, number, pair.second);
    }
}

void MotionResourcesCreator::copyAtlasToBattleTemp(VQFileUtils* fileUtils, BattleCharacter* character,
                                                   BattleAttackTypeConfig* config, std::string& folder,
                                                   const std::string&) {
    // folder is the value the motion half left behind; empty means that no source folder is known.
    if (!fileUtils || !character || !config || !character->getCharacterData() || folder.empty()) return;
    Batch batch(this);
    int number = getCharacterDirNumber(character->getCharacterNumber());
    std::string atlas = config->getAtlasFileName();
    std::string iconAtlas;
    if (character->isSpecialBoss()) {
        const std::string& type = character->getCharacterData()->getSpecialBossType();
        if (!isPlainFileName(type)) return;
        atlas = type + ".atlas";
        iconAtlas = type + "_icon.atlas";
    }
    const std::string& source =
        sourceDirectory(std::string(kSpineFolder) + "/atlas/" + folder + "/", "character.atlas");
    if (source.empty()) return;
    // Staged under this fixed name whatever the source is called, as MotionResources opens
    // "character.atlas".
    if (isSafeRelativeName(atlas)) copyInto(source + atlas, number, "character.atlas");
    // Keeps its own name and exists for special bosses only.
    if (!iconAtlas.empty()) copyInto(source + iconAtlas, number, iconAtlas);
}

// ===== Textures

void MotionResourcesCreator::copyCharacterTextureFiles(engine::RefArray* characters) {
    if (!characters || characters->empty()) return;
    engine::RefPtr<VQFileUtils> fileUtils = VQFileUtils::create();
    for (engine::RefObject* o : *characters) {
        auto* character = dynamic_cast<BattleCharacter*>(o);
        if (!character || !character->getCharacterData()) continue;
        // One batch for each character, so the files noted for this one are deleted before the
        // next is staged.
        Batch batch(this);
        if (character->isSpecialBoss()) {
            copyBossTextures(fileUtils.get(), character);
        } else {
            copyCharacterTextures(fileUtils.get(), character);
        }
    }
}

void MotionResourcesCreator::copyCharacterTextures(VQFileUtils* fileUtils, BattleCharacter* character) {
    if (!fileUtils || !character || !character->getCharacterData()) return;
    // Makes a direct call one batch of its own; under copyCharacterTextureFiles() it only adds a
    // level.
    Batch batch(this);
    int folder = getCharacterDirNumber(character->getCharacterNumber());
    int id = character->getCharacterData()->getMasterID();
    copyCharacterTexture(fileUtils, folder, id);
    copyCharacterFaceTexture(fileUtils, folder, id);
    // Chosen by the attack attribute, so characters with different master ids can share an effect
    // picture.
    copyCharacterEffectTexture(fileUtils, folder, character->getAttackAttributeType());
    copySubTextures(fileUtils, character, folder);
}

void MotionResourcesCreator::copyBossTextures(VQFileUtils* fileUtils, BattleCharacter* character) {
    if (!fileUtils || !character || !character->getCharacterData()) return;
    Batch batch(this);
    int folder = getCharacterDirNumber(character->getCharacterNumber());
    int id = character->getCharacterData()->getMasterID();
    // Fills the same "base.png" as an ordinary character's texture, so whatever reads the folder
    // need not tell the two apart.
    copyBossTexture(fileUtils, folder, id);
    copyBossIconTexture(fileUtils, folder, id);
    copyCharacterEffectTexture(fileUtils, folder, character->getAttackAttributeType());
    copySubTextures(fileUtils, character, folder);
}

void MotionResourcesCreator::copySubTextures(VQFileUtils* fileUtils, BattleCharacter* character, int folderNumber) {
    BattleAttackTypeConfig* config = attackTypeConfig(character->getAttackType());
    // Without a configuration there are no extra textures, and those staged before this call stay.
    if (!config) return;
    // The results are not checked, so one missing texture does not stop the rest.
    for (const std::string& name : config->getSubTextures()) copySubTexture(fileUtils, folderNumber, name);
}

bool MotionResourcesCreator::copyCharacterTexture(VQFileUtils* fileUtils, int folderNumber, int masterId) {
    Batch batch(this);
    // The second copy runs only if the first fails. A missing picture gets "base.png" noted for
    // removal, and the fallback withdraws that note while this batch is still open. If both are
    // missing, the old file is deleted and the answer is false.
    return copyTextureToBattleTemp(fileUtils, folderNumber, "base/" + std::to_string(masterId) + ".png", "base.png") ||
           copyTextureToBattleTemp(fileUtils, folderNumber, "base/2.png", "base.png");
}

bool MotionResourcesCreator::copyCharacterFaceTexture(VQFileUtils* fileUtils, int folderNumber, int masterId) {
    Batch batch(this);
    // Same fallback as for the base texture: master id 57 without "face/57.png" gets "face/2.png".
    return copyTextureToBattleTemp(fileUtils, folderNumber, "face/" + std::to_string(masterId) + ".png", "face.png") ||
           copyTextureToBattleTemp(fileUtils, folderNumber, "face/2.png", "face.png");
}

bool MotionResourcesCreator::copyCharacterEffectTexture(VQFileUtils* fileUtils, int folderNumber, int attribute) {
    Batch batch(this);
    // An attribute without a picture of its own falls back to that of attribute 1.
    return copyTextureToBattleTemp(fileUtils, folderNumber, "effect/effect_" + std::to_string(attribute) + ".png",
                                   "effect.png") ||
           copyTextureToBattleTemp(fileUtils, folderNumber, "effect/effect_1.png", "effect.png");
}

bool MotionResourcesCreator::copyBossTexture(VQFileUtils* fileUtils, int folderNumber, int masterId) {
    Batch batch(this);
    // The fallback is the ordinary "base/2.png", not a picture from the boss folder.
    return copyTextureToBattleTemp(fileUtils, folderNumber, "boss/" + std::to_string(masterId) + ".png", "base.png") ||
           copyTextureToBattleTemp(fileUtils, folderNumber, "base/2.png", "base.png");
}

bool MotionResourcesCreator::copyBossIconTexture(VQFileUtils* fileUtils, int folderNumber, int masterId) {
    Batch batch(this);
    // There is no fallback: if the source is missing, an "icon.png" left by an earlier character
    // is removed and none is staged.
    return copyTextureToBattleTemp(fileUtils, folderNumber, "boss/" + std::to_string(masterId) + "-icon.png",
                                   "icon.png");
}

bool MotionResourcesCreator::copySubTexture(VQFileUtils* fileUtils, int folderNumber, const std::string& name) {
    // The name serves as both source and staged name, so it may not have a folder part.
    if (!isPlainFileName(name)) return false;
    return copyTextureToBattleTemp(fileUtils, folderNumber, "sub/" + name, name);
}

bool MotionResourcesCreator::copyTextureToBattleTemp(VQFileUtils* fileUtils, int folderNumber,
                                                     const std::string& sourceName, const std::string& stagedName) {
    // Stops before copyInto(), so a refused source name notes no removal and the file already
    // staged stays.
    if (!fileUtils || !isSafeRelativeName(sourceName)) return false;
    return copyInto(ResourcesManager::makeFileUrl(kSkinFolder, sourceName), folderNumber, stagedName);
}
