#pragma once

namespace engine {
class Node;
}

// Makes the character viewer's main layer for the test battle root layer, which adds it
// once the viewer's battle has started. The viewer installs its factory when its scenes are
// registered; without one the viewer's battle shows only its stage.
class TestBattleCharacterLayerFactory {
public:
    virtual ~TestBattleCharacterLayerFactory() = default;
    // A new, autoreleased layer; null when it cannot be built.
    virtual engine::Node* createMainLayer() = 0;

    // Not owned; null removes it.
    static void install(TestBattleCharacterLayerFactory* factory) { installed_ = factory; }
    static TestBattleCharacterLayerFactory* installed() { return installed_; }

private:
    static inline TestBattleCharacterLayerFactory* installed_ = nullptr;
};
