#pragma once

#include <map>
#include <string>
#include <vector>

#include "battle/BattleATViews.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleLayerViews.h"
#include "battle/BattlePartyStatusViews.h"
#include "battle/BattleRulesTestSupport.h"
#include "battle/BattleStageInfoViews.h"
#include "battle/BattleStageViews.h"
#include "battle_view/BattleCharacterLayer.h"
#include "battle_view/BattleCharacterMotion.h"
#include "battle_view/BattleCharacterMotionCreator.h"
#include "battle_view/BattleEnemyLayer.h"
#include "battle_view/BattleUnitLayer.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/testing/Fixtures.h"

namespace chartest {

// Every animation a kind plays, each 0.5 s, unless a test writes its own set.
inline std::vector<engine::Fixtures::SkeletonAnimation> allAnimations(float seconds = 0.5f) {
    std::vector<engine::Fixtures::SkeletonAnimation> list;
    for (const auto& entry : BattleCharacterMotionCreator::motionNames()) list.push_back({entry.second, seconds});
    // Action names that need not be motion names themselves are added by hand; ids 25 and 26, for
    // instance, play "attack-fly1". A motion whose animation were absent from the files would have
    // nothing to play.
    for (const char* extra : {"attack-fly1", "jump-first", "jump-fly", "jump-last", "win-loop"}) {
        list.push_back({extra, seconds});
    }
    return list;
}

// Passes the stage-wide calls on to the registered layers, so one call prepares or finishes the
// whole field.
struct Stage : BattleStageViews {
    // Keyed by character number, so the loops run in ascending order: 1, 2, 7, 8. The pointers are
    // plain ones; the layers hang in the scene under the stage node.
    std::map<unsigned, BattleCharacterLayer*> layers;
    engine::Node* node = nullptr;
    engine::Node* info = nullptr;
    // The fixture fills in the stage and info nodes but leaves this one null, so a test that needs
    // a header must set it.
    engine::Node* header = nullptr;
    std::vector<int> collectedEffects;
    engine::Node* getHeaderLayer() override { return header; }
    void playCollectedEffectByDropItemType(int type) override { collectedEffects.push_back(type); }
    BattleCharacterLayer* getCharacterLayerByNo(unsigned number) override {
        // Uses find because the index operator would insert a null entry for an unknown number,
        // and the loops over the map dereference what they find.
        auto it = layers.find(number);
        return it == layers.end() ? nullptr : it->second;
    }
    // Each motion on the layer of its character's number; none, skipped.
    void playCharacterMotions(engine::RefArray* motions) override {
        for (engine::RefObject* o : engine::each(motions)) {
            auto* motion = dynamic_cast<BattleCharacterMotion*>(o);
            BattleCharacterLayer* layer = motion ? getCharacterLayerByNo(motion->getCharacterNumber()) : nullptr;
            if (layer) layer->playMotion(motion);
        }
    }
    void setupForBeforeAction() override {
        for (auto& entry : layers) entry.second->setupForBeforeAction();
    }
    void setupForBeforePlay() override {
        for (auto& entry : layers) entry.second->setupForBeforePlay();
    }
    void setupForAfterPlay() override {
        for (auto& entry : layers) {
            // Unlike the other three passes, this one leaves out layers that are not enabled.
            if (entry.second->isEnable()) entry.second->setupForAfterPlay();
        }
    }
    void setupForAfterAction() override {
        for (auto& entry : layers) entry.second->setupForAfterAction();
    }
    engine::Node* getStageNode() override { return node; }
    engine::Node* getCharacterInfoLayer() override { return info; }
    engine::Node* getEffectBaseLayer() override { return node; }
    bool isFinishRunAction() override {
        // One busy layer is enough to answer false. Without any layers the answer is true, so an
        // empty stage never holds up the battle.
        for (auto& entry : layers) {
            if (!entry.second->isFinishRunAction()) return false;
        }
        return true;
    }
};

struct Bar : BattleATViews {
    // Pairs of character number and motion id, in the order of the calls.
    std::vector<std::pair<unsigned, int>> iconMotions;
    void playIconMotion(unsigned number, int motionId) override { iconMotions.emplace_back(number, motionId); }
};

// Holds its views by value and returns their addresses, so those pointers are valid as long as
// this object exists. Nothing has to be removed or deleted separately.
struct Root : BattleLayerViews {
    Stage stage;
    Bar bar;
    BattlePartyStatusViews status;
    BattleStageInfoViews info;
    void removeLayers() override {}
    BattleStageViews* getStageLayer() override { return &stage; }
    BattleATViews* getATLayer() override { return &bar; }
    BattlePartyStatusViews* getPartyStatusLayer() override { return &status; }
    BattleStageInfoViews* getStageInfoLayer() override { return &info; }
};

// Two party units (1, 2) and two enemies (7, 8) of a real battle on real character layers,
// on stage in a running scene; frames step the engine, then each layer's per-frame step.
class CharacterStageTest : public RulesTest {
protected:
    // The order matters: the battle must exist before characters can be looked up by number, the
    // skeleton files before a motion asks for them, and the stage node before layers are added to
    // it.
    void SetUp() override {
        RulesTest::SetUp();
        build({record(), record()}, {record(), record()});
        for (unsigned n : {1u, 2u, 7u, 8u}) writeSkeletons(n, allAnimations());
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        engine::Director::shared().step(0);
        root.stage.node = engine::Layer::create();
        scene->addChild(root.stage.node);
        root.stage.info = engine::Node::create();
        root.stage.node->addChild(root.stage.info, 900);
        layers()->setBattleLayer(&root);
        addLayer(BattleUnitLayer::create(), 1, engine::Vec2(100, 200));
        addLayer(BattleUnitLayer::create(), 2, engine::Vec2(120, 120));
        addLayer(BattleEnemyLayer::create(), 7, engine::Vec2(500, 200));
        addLayer(BattleEnemyLayer::create(), 8, engine::Vec2(520, 120));
    }
    void TearDown() override {
        // The battle system is shared and outlives the fixture, while the root is a member of it.
        // Clearing the pointer first keeps the system from holding the address of a destroyed
        // object.
        layers()->setBattleLayer(nullptr);
        RulesTest::TearDown();
    }

    void writeSkeletons(unsigned number, const std::vector<engine::Fixtures::SkeletonAnimation>& animations) {
        const std::string folder = "battle_tmp/spine/" + std::to_string(number) + "/";
        // The three data files get the same animations, so a motion finds its animation whichever
        // of them its kind reads.
        for (const char* file : {"attack.json", "base.json", "damage.json"}) {
            env.writeAsset(folder + file, engine::Fixtures::skeletonJson(animations));
        }
        // The atlas names one 8 x 8 page with a single region, and the picture written next is
        // just a PNG header of the same size.
        env.writeAsset(folder + "character.atlas", engine::Fixtures::skeletonAtlas({{"character.png", 8, 8, {"body"}}}));
        env.writeAsset(folder + "character.png", engine::Fixtures::pngHeader(8, 8));
    }
    void addLayer(BattleCharacterLayer* layer, unsigned number, const engine::Vec2& home) {
        layer->setupWithCharacter(data()->getCharacterByNumber(number));
        layer->setDefaultPosition(home);
        // Characters lower on the stage get a higher order and are drawn in front: y 200 gives
        // 200, y 120 gives 280.
        layer->setDefaultZOrder(static_cast<int>(300 - home.y) + 100);
        root.stage.node->addChild(layer);
        root.stage.layers[number] = layer;
    }
    // Throws for an unregistered number, whereas the stage's own lookup returns null; a mistyped
    // number in a test therefore shows up at once.
    BattleCharacterLayer* layer(unsigned number) { return root.stage.layers.at(number); }
    static BattleLayerManager* layers() { return BattleSystem::sharedSystem()->getLayerManager(); }
    static std::vector<std::string> keys() { return layers()->getPlayingDirectionKeys(); }

    // At the default step 30 frames make one second, so 16 frames are about 0.53 s.
    void frames(int n, float dt = 1.0f / 30) {
        for (int i = 0; i < n; ++i) {
            engine::Director::shared().step(dt);
            for (auto& entry : root.stage.layers) entry.second->update(dt);
        }
    }
    // The motion of that name set up on the layer (towards the target when given).
    BattleCharacterMotion* motion(const std::string& name, unsigned performer, unsigned target = 0,
                                  engine::RefDict* data = nullptr, bool wait = true) {
        BattleCharacterMotion* m = BattleCharacterMotionCreator::createByName(name);
        if (!m) return nullptr;
        // Set before the set-up because "WaitFinish" in the data may still change it; the other
        // order would let this default overrule the data.
        m->setWaitFinish(wait);
        // Target number 0 stands for no target, which works because character numbers start at 1.
        m->setup(layer(performer), target ? layer(target) : nullptr, data);
        return m;
    }
    static engine::RefDict* dict(std::initializer_list<std::pair<const char*, engine::RefObject*>> entries) {
        engine::RefDict* d = engine::RefDict::create();
        for (auto& e : entries) d->set(e.first, e.second);
        return d;
    }
    // The wrapper decides how a key is read: B(true) and T("true") are different kinds, and a
    // set-up may accept one and ignore the other.
    static engine::FloatValue* F(float v) { return engine::FloatValue::create(v); }
    static engine::BoolValue* B(bool v) { return engine::BoolValue::create(v); }
    static engine::StringValue* T(const std::string& v) { return engine::StringValue::create(v); }

    Root root;
    engine::Scene* scene = nullptr;
};

}  // namespace chartest
