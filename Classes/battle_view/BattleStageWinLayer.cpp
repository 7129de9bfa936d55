/*
 * Plays the animation shown after a won wave and turns the end of one named timeline into a flag
 * that others can poll. createFromCcbi reads the layer from its scene file and makes it the
 * delegate of the file's timeline player, which later reports finished timelines by name. Once
 * raised, the flag stays up until init runs again.
 */
#include "battle_view/BattleStageWinLayer.h"

#include "engine/platform/Log.h"
#include "engine/scenefile/LoaderRegistry.h"
#include "engine/scenefile/SceneFileReader.h"
#include "engine/scenefile/TimelinePlayer.h"

BattleStageWinLayer* BattleStageWinLayer::createFromCcbi() {
    engine::LoaderRegistry& loaders = engine::LoaderRegistry::shared();
    loaders.registerLoader(kClassName, BattleStageWinLayerLoader::loader());
    engine::RefPtr<engine::SceneFileReader> reader(engine::SceneFileReader::create());
    auto* layer = dynamic_cast<BattleStageWinLayer*>(reader->read(kFile));
    if (layer) {
        layer->setAnimationManager(reader->timelinePlayer());
        if (layer->getCcbAnimationManager()) layer->getCcbAnimationManager()->setDelegate(layer);
    } else {
        engine::Log::error(kClassName, std::string("no wave-win layer in ") + kFile);
    }
    reader.reset();
    loaders.unregisterLoader(kClassName);
    return layer;
}

BattleStageWinLayer* BattleStageWinLayer::create() { return engine::createWith<BattleStageWinLayer>(); }

bool BattleStageWinLayer::init() {
    if (!VQLayer::init()) return false;
    completed_ = false;
    return true;
}

BattleStageWinLayer::~BattleStageWinLayer() {
    // The player is reference-counted and can outlive this layer, so it must not keep a pointer to
    // it. The comparison leaves a delegate that someone else has set in place.
    if (animationManager_ && animationManager_->delegate() == this) animationManager_->setDelegate(nullptr);
}

void BattleStageWinLayer::completedAnimationSequenceNamed(const std::string& name) {
    if (name == kCompletingTimeline) completed_ = true;
}

void BattleStageWinLayer::setAnimationManager(engine::TimelinePlayer* manager) { animationManager_ = manager; }
