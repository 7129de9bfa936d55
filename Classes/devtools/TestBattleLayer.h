#pragma once

#include <string>

#include "battle_view/BattleLayer.h"
#include "engine/core/Guard.h"

class TestBattleATLayer;
class TestCommandPicker;

// The battle root of the command test, the character viewer and the active-time gauge
// test, read from "ccbi/battle/TestBattleLayer.ccbi": the real root with the test's own
// layers added at the battle start, chosen by the debug store's type.
class TestBattleLayer : public BattleLayer {
public:
    static constexpr const char* kCcbiFile = "ccbi/battle/TestBattleLayer.ccbi";
    static constexpr const char* kClassName = "TestBattleLayer";
    // Where the assertion line of a placeholder that is no layer points.
    static constexpr const char* kSourceName = "jni/../../Classes/TestBattleLayer.cpp";

    // The root of the scene file, or null when its root is no TestBattleLayer.
    static TestBattleLayer* createFromCcbi();
    static TestBattleLayer* create();

    // Also logs a placeholder that is no layer under this class's source name.
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;

    // The character viewer's battle stands still once started (phases above 4); the gauge
    // test's panel is shown on the first frame past phase 4, after the loading screen's modal.
    void update(float dt) override;
    void onEnter() override;
    // By debug type: 1 the normal start, a random background and the picker; 2 the viewer's
    // layers only; 4 the normal start and the gauge panel; otherwise the normal start.
    void setupForBattleStart() override;
    // The gauge panel comes back when the pause overlay closes.
    void dismissPauseLayer() override;

    // One of the twelve test backgrounds, drawn by the battle's generator.
    void setupRandomBackground();
    void setupLayersForCommandTest();
    void setupLayersForCharacterTest();
    void setupLayersForATTest();

    TestCommandPicker* getCommandPicker() const { return picker_.get(); }
    TestBattleATLayer* getATTestLayer() const { return atTestLayer_.get(); }
    // The gauge panel in a transparent modal without close button; nothing without a panel.
    void displayATTestLayer();

private:
    static int debugType();

    engine::RefPtr<TestCommandPicker> picker_;
    engine::RefPtr<TestBattleATLayer> atTestLayer_;
    bool atTestLayerShown_ = false;
};

// Makes a TestBattleLayer for the custom class "TestBattleLayer" of the test root's file.
class TestBattleLayerLoader : public engine::NodeLoader {
public:
    static TestBattleLayerLoader* loader() { return engine::autoreleased(new TestBattleLayerLoader()); }
    engine::Node* createNode() override;
};
