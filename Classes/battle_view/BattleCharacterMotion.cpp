#include "battle_view/BattleCharacterMotion.h"

#include "app/data/DataConverter.h"

void BattleCharacterMotion::setup(BattleCharacterLayer*, BattleCharacterLayer*, engine::RefDict* data) {
    data_ = data;
    if (data && data->has("WaitFinish")) setWaitFinish(DataConverter::toBool(data->get("WaitFinish")));
}
