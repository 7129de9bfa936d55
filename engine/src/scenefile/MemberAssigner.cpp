#include "engine/scenefile/MemberAssigner.h"

namespace engine {

bool MemberAssigner::onAssignCustomProperty(RefObject*, const std::string&, RefObject*) { return false; }

}  // namespace engine
