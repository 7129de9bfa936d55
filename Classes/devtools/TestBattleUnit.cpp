/*
 * Fills the dummy dictionary built by BattleCharacter, from a bare number or from a master record.
 * Both ways write into the inner "character_data" dictionary but return the outer one. The
 * special-boss step reads the card id from the inner dictionary, so it has to follow the copying
 * of the record's values.
 */
#include "devtools/TestBattleUnit.h"

#include <string>

#include "app/data/DataConverter.h"
#include "app/data/ResourcesManager.h"
#include "app/data/VQFileUtils.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Files.h"

using engine::RefDict;

namespace {

RefDict* characterDataOf(RefDict* dummy) {
    return dummy ? dynamic_cast<RefDict*>(dummy->get("character_data")) : nullptr;
}

}  // namespace

RefDict* TestBattleUnit::createDummyData(int number) {
    RefDict* dummy = BattleCharacter::createDummyData();
    if (RefDict* data = characterDataOf(dummy)) {
        data->set("m_card_id", engine::StringValue::create(std::to_string(number)));
        data->set("atk_type", engine::StringValue::create(std::to_string(number)));
    }
    return dummy;
}

RefDict* TestBattleUnit::createDummyDataWithMasterData(RefDict* record) {
    if (!record) return nullptr;
    RefDict* dummy = BattleCharacter::createDummyData();
    RefDict* data = characterDataOf(dummy);
    // Without the inner dictionary the dummy is returned unfilled, not null.
    if (!data) return dummy;
    engine::RefObject* name = record->get("name");
    data->set("name", name ? name : engine::StringValue::create(""));
    // Each pair is the key written, then the key read: the record's "id" becomes "m_card_id".
    const std::pair<const char*, const char*> integers[] = {
        {"m_card_id", "id"}, {"atk_type", "atk_type"}, {"rare", "rare"},          {"size", "size"},
        {"move", "move"},    {"attribute", "attribute"},
    };
    for (const auto& key : integers) data->set(key.first, DataConverter::toIntObject(record->get(key.second)));
    setupSpecialBossConfig(data);
    return dummy;
}

void TestBattleUnit::setupSpecialBossConfig(RefDict* characterData) {
    if (!characterData) return;
    std::string path = VQFileUtils::writablePathForApp() + "boss_conf" + "/" + "sboss_type_list.plist";
    if (!engine::Files::shared().exists(path)) return;
    RefDict* list = ResourcesManager::loadPlist(path);
    if (!list || list->count() == 0) return;
    // The list is keyed by the id's decimal text, so card 1200 is looked up as "1200". Ids of zero
    // or below have no entry to look for.
    long long cardId = DataConverter::toIntObject(characterData->get("m_card_id"))->value();
    if (cardId <= 0) return;
    auto* type = dynamic_cast<engine::StringValue*>(list->get(std::to_string(cardId)));
    if (type) characterData->set("sboss_type", type);
}
