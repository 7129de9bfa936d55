#pragma once

#include <string>

#include "engine/core/Guard.h"
#include "engine/node/Layer.h"

// Root class of the drop-item scene files; no behaviour of its own.
class BattleDropItemCCB : public engine::Layer {
public:
    static BattleDropItemCCB* create() { return engine::createWith<BattleDropItemCCB>(); }
    // The scene file read with this class's loader registered under the class name for the
    // read; null when the file is missing, unsafe or its root is another class.
    static BattleDropItemCCB* createFromCcbi(const std::string& className, const std::string& file);
};
