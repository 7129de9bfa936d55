/*
 * Answers every selector with an empty callback, whatever the arguments are.
 */
#include "engine/scenefile/SelectorResolver.h"

namespace engine {

KeyframeCallback SelectorResolver::onResolveCCBCCCallFuncSelector(RefObject*, const std::string&) { return {}; }

}  // namespace engine
