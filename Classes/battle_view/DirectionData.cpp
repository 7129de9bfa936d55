/*
 * Creates the five lists up front, because the header's add methods append without a null check.
 */
#include "battle_view/DirectionData.h"

bool DirectionData::init() {
    motions_ = engine::RefArray::create();
    damages_ = engine::RefArray::create();
    effects_ = engine::RefArray::create();
    hpDrops_ = engine::RefArray::create();
    mpDrops_ = engine::RefArray::create();
    return true;
}
