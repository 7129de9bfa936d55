#pragma once

#include <string>

namespace engine {

class Node;
class RefObject;

// Implemented by the owner or root of a scene file to take its named nodes.
class MemberAssigner {
public:
    virtual ~MemberAssigner() = default;

    // Answers whether the target took the node; a refusal is recorded, not an error.
    virtual bool onAssignCCBMemberVariable(RefObject* target, const std::string& name, Node* node) = 0;
    // A custom property of the node itself (target is the node); the value is a boxed
    // StringValue, IntValue, FloatValue or BoolValue. Refused by default.
    virtual bool onAssignCustomProperty(RefObject* target, const std::string& name, RefObject* value);
};

}  // namespace engine
