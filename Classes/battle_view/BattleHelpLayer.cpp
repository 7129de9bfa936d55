/*
 * Creates the help page, either empty or read from its scene file through its loader.
 */
#include "battle_view/BattleHelpLayer.h"

#include "app/framework/CcbiReader.h"

BattleHelpLayer* BattleHelpLayer::create() { return engine::createWith<BattleHelpLayer>(); }

BattleHelpLayer* BattleHelpLayer::createFromCcbi() {
    return CcbiReader::readRoot<BattleHelpLayer>(kFile, kClassName, BattleHelpLayerLoader::loader());
}
