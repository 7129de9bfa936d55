#include "battle_view/BattleTutoScene.h"

int BattleTutoScene::_step = 0;
