#pragma once

#include "engine/core/Guard.h"
#include "engine/node/Node.h"

// A counted item of the battle header: the number shown, the number before the last
// addition and the number it rolls up to.
class BattleItemLayer : public engine::Node {
public:
    static BattleItemLayer* create() { return engine::createWith<BattleItemLayer>(); }

    // --- Own virtual operations, in slot order
    // Only the target moves; the shown number follows with playGetAction.
    virtual void addNumber(int amount);
    virtual void playGetAction(float delay) { (void)delay; }
    virtual int getNumber() const { return number_; }
    virtual void setNumber(int number) { number_ = number; }
    virtual int getNumberBefore() const { return numberBefore_; }
    virtual void setNumberBefore(int number) { numberBefore_ = number; }
    virtual int getNumberNext() const { return numberNext_; }
    virtual void setNumberNext(int number) { numberNext_ = number; }

private:
    int number_ = 0;
    int numberBefore_ = 0;
    int numberNext_ = 0;
};
