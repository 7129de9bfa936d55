#include "battle_view/BattleCommandMPBar.h"

#include "app/data/ResourcesManager.h"
#include "app/widgets/Percentage.h"
#include "engine/gfx/ClipNode.h"
#include "engine/gfx/ShapeNode.h"
#include "engine/gfx/Sprite.h"

namespace {

engine::Sprite* barPicture(const char* file) {
    engine::Sprite* sprite = engine::Sprite::create(ResourcesManager::makeFileUrl("images/battle", file));
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    sprite->setPosition(0, 0);
    return sprite;
}

}  // namespace

BattleCommandMPBar* BattleCommandMPBar::create() { return engine::createWith<BattleCommandMPBar>(); }

bool BattleCommandMPBar::init() {
    if (!BarLayer::init()) return false;
    return initSubLayers();
}

bool BattleCommandMPBar::initSubLayers() {
    if (engine::Sprite* background = barPicture("battle_mp_1.png")) addChild(background);
    engine::ClipNode* clip = engine::ClipNode::create(engine::ShapeNode::create());
    if (!clip) return false;
    clip->setPosition(0, 0);
    addChild(clip);
    clippingBarNode_ = clip;
    return true;
}

void BattleCommandMPBar::setupWithMaxSize(const engine::Size& size) {
    setMaxPreferredSize(size);
    setContentSize(size);
    setupClippingBarNode();
}

void BattleCommandMPBar::setupClippingBarNode() {
    if (!clippingBarNode_) return;
    engine::ShapeNode* stencil = engine::ShapeNode::create();
    stencil->setPosition(0, 0);
    stencil->setContentSize(getContentSize());
    clippingBarNode_->setStencil(stencil);
    clippingBarNode_->setInverted(false);
    clippingBarNode_->removeAllChildren();
    if (engine::Sprite* fill = barPicture("battle_mp_2.png")) clippingBarNode_->addChild(fill);
}

void BattleCommandMPBar::updateStencil(const engine::Size& size) {
    auto* stencil = clippingBarNode_ ? dynamic_cast<engine::ShapeNode*>(clippingBarNode_->getStencil()) : nullptr;
    if (!stencil) return;
    stencil->clear();
    const engine::Vec2 from = stencil->getPosition();
    const engine::Vec2 to(from.x + size.width, from.y + size.height);
    const engine::RgbaF white{1, 1, 1, 1};
    stencil->drawPolygon({from, engine::Vec2(to.x, from.y), to, engine::Vec2(from.x, to.y)}, white, 0, white);
}

void BattleCommandMPBar::updateCurrentValue(float value) {
    BarLayer::updateCurrentValue(value);
    updateBarNode();
}

void BattleCommandMPBar::updateBarNode() {
    const engine::Size& full = getMaxPreferredSize();
    updateStencil(engine::Size(full.width * getPercentage()->getRate(), full.height));
}
