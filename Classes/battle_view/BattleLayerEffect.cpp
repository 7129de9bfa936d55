#include "battle_view/BattleLayerEffect.h"

#include "app/data/DataConverter.h"

void BattleLayerEffect::setup(engine::RefDict* data) {
    if (!data) return;
    data_ = data;
    if (data->has("WaitFinish")) setWaitFinish(DataConverter::toBool(data->get("WaitFinish")));
}

void BattleLayerEffect::execute(engine::Node* node) {
    if (node) node->addChild(this);
}
