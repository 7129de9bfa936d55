/*
 * Shared set-up for tests that run a real battle on a real stage layer. Test pictures go to disk
 * first, then the battle data and skeleton files, and only then is the stage created, filled and
 * added to the scene. Tests change the battle data or call the stage, move time on with frames(),
 * and read the result from a slot or the combo label.
 */
#pragma once

#include <string>
#include <vector>

#include "CharacterStageSupport.h"
#include "HudTest.h"
#include "app/widgets/VQLabelBMFont.h"
#include "battle_view/BattleComboLayer.h"
#include "battle_view/BattleStageLayer.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"

// A real battle on a real stage layer (640 x 420) in the running scene, with the pictures
// of the HP bars, the header controls and the bench icon.
class StageLayerTest : public HudTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the lines below already write through env.
        HudTest::SetUp();
        // The HP bar is only made when its pictures load.
        for (const char* bar : {"bar_v2.png", "bar_v3.png"}) {
            env.writeAsset(std::string("images/battle/") + bar, engine::Fixtures::pngHeader(200, 40));
        }
        for (int a = 1; a <= 6; ++a) {
            env.writeAsset("images/common/gage" + std::to_string(a) + ".png", engine::Fixtures::pngHeader(160, 20));
        }
    }
    void TearDown() override {
        // The stage reference is dropped before the base class takes down what the stage was built
        // on.
        stage = nullptr;
        HudTest::TearDown();
    }
    // Builds both sides from default records, for tests where only the head count matters.
    void makeStage(int units, int enemies) {
        std::vector<engine::RefDict*> u, e;
        for (int i = 0; i < units; ++i) u.push_back(record());
        for (int i = 0; i < enemies; ++i) e.push_back(record());
        makeStage(u, e);
    }
    void makeStage(const std::vector<engine::RefDict*>& units, const std::vector<engine::RefDict*>& enemies,
                   int battleType = 0) {
        build(units, enemies, {}, battleType);
        // Party numbers start at 1 and wave numbers at 7, so twelve folders cover the eleven
        // slots.
        for (unsigned n = 1; n <= 12; ++n) writeSkeletons(n);
        stage = BattleStageLayer::create();
        stage->setContentSize(engine::Size(640, 420));
        stage->initSubLayers();
        scene->addChild(stage.get());
        stage->setupForBattleStart();
    }
    void writeSkeletons(unsigned number) {
        const std::string folder = "battle_tmp/spine/" + std::to_string(number) + "/";
        for (const char* file : {"attack.json", "base.json", "damage.json"}) {
            env.writeAsset(folder + file, engine::Fixtures::skeletonJson(chartest::allAnimations()));
        }
        env.writeAsset(folder + "character.atlas", engine::Fixtures::skeletonAtlas({{"character.png", 8, 8, {"body"}}}));
        env.writeAsset(folder + "character.png", engine::Fixtures::pngHeader(8, 8));
    }
    // Runs n ticks of 1/30 s by default, so frames(4) is about 0.133 s. The stage and combo
    // updates are called by hand after the director's step.
    void frames(int n, float dt = 1.0f / 30) {
        for (int i = 0; i < n; ++i) {
            engine::Director::shared().step(dt);
            stage->update(dt);
            stage->updateComboLayre(dt);
        }
    }
    // Slots count from 0: units hold 0 to 5, enemies 6 to 10. Character number 7 is therefore slot
    // 6.
    BattleCharacterLayer* slot(size_t i) { return static_cast<BattleCharacterLayer*>(stage->getCharacterLayers()->at(i)); }
    // One damage entry as the playback calls read it, with the delay in seconds. The last three
    // arguments matter to the combo value of commands that hit all targets.
    static engine::RefDict* hit(unsigned target, float delay, int allType = 0, int count = 0, int index = 0) {
        engine::RefDict* d = engine::RefDict::create();
        d->set("damage_target_no", engine::IntValue::create(target));
        d->set("Delay", engine::FloatValue::create(delay));
        d->set("command_target_type", engine::IntValue::create(allType));
        d->set("command_target_count", engine::IntValue::create(count));
        d->set("DamageIndex", engine::IntValue::create(index));
        return d;
    }
    // Gives an empty string while there is no label, so a comparison fails instead of crashing.
    std::string comboShown() {
        VQLabelBMFont* label = stage->getComboLayer()->getComboNumberLabel();
        return label ? label->getString() : "";
    }

    engine::RefPtr<BattleStageLayer> stage;
};
