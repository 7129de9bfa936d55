#pragma once

#include "app/framework/VQScene.h"

// Scene 39: "ccbi/test/CCBTestLayer.ccbi" read with the shared loader library, with a Back
// button that pops; empty when the file is missing.
class TestCCBuilderScene : public VQScene {
public:
    static constexpr const char* kFile = "ccbi/test/CCBTestLayer.ccbi";
    static TestCCBuilderScene* create();
    bool init() override;
};
