#pragma once

#include "engine/node/Node.h"
#include "engine/scenefile/NodeLoader.h"

// The footer picture of the versus start page: its tag-0 sprite shows the record's second
// picture ("phtml/" + path) or the empty picture; a picture that does not load is not set.
class PvPBRFooterNode : public engine::Node {
public:
    static constexpr const char* kCcbiFile = "ccbi/battleresult/PvPBRFooterNode.ccbi";
    static constexpr const char* kClassName = "PvPBRFooterNode";

    static PvPBRFooterNode* create();
    static PvPBRFooterNode* createFromCcbi();
    void onEnter() override;
};

using PvPBRFooterNodeLoader = engine::NodeLoaderFor<PvPBRFooterNode>;
