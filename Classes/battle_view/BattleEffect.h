#pragma once

namespace engine {
class Node;
class RefDict;
}  // namespace engine

// What every battle effect offers: configured once, then handed to a parent node.
class BattleEffect {
public:
    virtual ~BattleEffect() = default;
    virtual void setup(engine::RefDict* dictionary) = 0;
    virtual void execute(engine::Node* node) = 0;
};
