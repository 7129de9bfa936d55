#pragma once

namespace engine {
class Node;
class RefDict;
class SkeletonNode;
}  // namespace engine
class BattleCharacterLayer;

// What plays a character's skeleton: set up from the performer's layer, the layer it faces
// (may be null) and its direction data (may be null), then executed on a node.
class CharacterMotion {
public:
    virtual ~CharacterMotion() = default;
    virtual void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) = 0;
    virtual engine::SkeletonNode* getSkeletonNode() = 0;
    virtual void execute(engine::Node* node) = 0;
};
