/*
 * Steps the tutorial player on each frame of the tutorial battle scene and passes its lines to the
 * trace callback.
 */
#include "TutorialWatcher.h"

#include "BattleAutoplay.h"
#include "app/framework/SceneDef.h"

namespace host {

// autoplay_ reads settings_, which must stay declared before it.
TutorialWatcher::TutorialWatcher(Settings settings, std::function<void(const std::string&)> trace)
    : settings_(std::move(settings)), trace_(std::move(trace)), autoplay_(settings_.mode) {
    std::map<int, TutorialAutoplay::Rule> rules = TutorialAutoplay::defaultRules();
    for (const auto& [step, rule] : settings_.rules) rules[step] = rule;
    autoplay_.setRules(std::move(rules));
}

void TutorialWatcher::afterFrame(int sceneId) {
    if (!settings_.enabled) return;
    if (sceneId != scene_def::BATTLE_TUTO_SCENE) {
        lastScene_ = sceneId;
        return;
    }
    // True on entry only: scenes 5, 8, 8 reset once. A negative seed skips the seeding.
    if (lastScene_ != scene_def::BATTLE_TUTO_SCENE) {
        autoplay_.reset();
        if (settings_.seed >= 0) BattleAutoplay::seedBattle(settings_.seed);
    }
    lastScene_ = sceneId;
    for (const std::string& line : autoplay_.step()) trace_(line);
}

}  // namespace host
