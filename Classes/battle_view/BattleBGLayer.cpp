/*
 * Keeps the scrolling layers in two places: as children, for drawing, and in backGrounds_, whose
 * index is the depth type used for lookups. init makes the layers; setupBackGrounds then gives
 * them files and speeds, and the scroll calls walk the array. setupBackGrounds has to come after
 * init, since a layer that is not there is skipped.
 */
#include "battle_view/BattleBGLayer.h"

#include <string>

#include "app/data/DataConverter.h"
#include "app/data/ResourcesManager.h"
#include "battle_view/ScrolledTextureLayer.h"
#include "engine/core/RefDict.h"

BattleBGLayer::~BattleBGLayer() { releaseBackGrounds(); }

bool BattleBGLayer::init() {
    if (!engine::Layer::init()) return false;
    initBackGrounds();
    return true;
}

void BattleBGLayer::initBackGrounds() {
    releaseBackGrounds();
    backGrounds_ = engine::RefArray::create();
    for (int i = 0; i < kLayerCount; ++i) {
        ScrolledTextureLayer* layer = ScrolledTextureLayer::create();
        if (!layer) continue;
        layer->setIgnoresAnchorPointForPosition(true);
        layer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Index order: the floor is drawn last.
        addChild(layer);
        backGrounds_->append(layer);
    }
}

ScrolledTextureLayer* BattleBGLayer::getBackGroundByType(int type) const {
    if (!backGrounds_ || type < 0) return nullptr;
    return dynamic_cast<ScrolledTextureLayer*>(backGrounds_->at(static_cast<size_t>(type)));
}

void BattleBGLayer::setupBackGrounds(int id) {
    engine::RefDict* names = ResourcesManager::getBackGroundFileNameByID(id);
    struct Depth { int type; const char* key; float speed; };
    for (const Depth& depth : {Depth{TYPE_FLOOR, "bg_floor", 5}, Depth{TYPE_BACK, "bg_back", 2},
                               Depth{TYPE_MOST_BACK, "bg_most_back", 0}}) {
        ScrolledTextureLayer* layer = getBackGroundByType(depth.type);
        if (!layer) continue;
        // Without names for the id the set-up still runs, with an empty file name.
        const std::string file = names ? DataConverter::toString(names->get(depth.key)) : std::string();
        layer->setup(file.c_str(), depth.speed);
        // The height is read after setup so that a size changed there counts: a layer 400 high in
        // a node 640 wide is put at (320, 200).
        layer->setPosition(getContentSize().width * 0.5f, layer->getContentSize().height * 0.5f);
    }
}

void BattleBGLayer::startScroll(float duration, float speed) {
    for (engine::RefObject* o : engine::each(backGrounds_.get())) {
        auto* layer = static_cast<ScrolledTextureLayer*>(o);
        // A non-zero speed goes to each layer alike and replaces the graded speeds.
        if (speed != 0) layer->setScrollSpeed(speed);
        layer->startScroll(duration);
    }
}

void BattleBGLayer::stopScroll() {
    for (engine::RefObject* o : engine::each(backGrounds_.get())) static_cast<ScrolledTextureLayer*>(o)->stopScroll();
}

void BattleBGLayer::resetScroll() {
    for (engine::RefObject* o : engine::each(backGrounds_.get())) {
        static_cast<ScrolledTextureLayer*>(o)->resetScrollOffset();
    }
}

void BattleBGLayer::setScrollSpeedWithFrontBase(float speed) {
    if (!backGrounds_) return;
    float running = speed;
    // Runs from the nearest layer back, as each speed comes from the one in front: 10 gives 10, 3
    // and a fixed 0.
    for (size_t i = backGrounds_->count(); i-- > 0;) {
        auto* layer = static_cast<ScrolledTextureLayer*>(backGrounds_->at(i));
        if (i == 0) {
            layer->setScrollSpeed(0);
        } else {
            layer->setScrollSpeed(running);
            running *= 0.3f;
        }
    }
}

// Lets go of the array and its references without detaching the children, which the node still
// holds.
void BattleBGLayer::releaseBackGrounds() {
    if (!backGrounds_) return;
    backGrounds_->removeAll();
    backGrounds_ = nullptr;
}
