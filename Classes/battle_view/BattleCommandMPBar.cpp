/*
 * Draws a bar from two pictures, a background and a fill that a clip node's stencil cuts to a
 * rectangle. init builds the nodes, setupWithMaxSize fixes the full length and installs a fresh
 * stencil and fill, and each value update then sets the stencil's rectangle to the full width
 * times the rate. The new rectangle is first compared with the one already drawn, so a bar that
 * has not moved costs no redraw.
 */
#include "battle_view/BattleCommandMPBar.h"

#include <cstring>
#include <iterator>
#include <typeinfo>
#include <vector>

#include "app/data/ResourcesManager.h"
#include "app/widgets/Percentage.h"
#include "engine/gfx/ClipNode.h"
#include "engine/gfx/ShapeNode.h"
#include "engine/gfx/Sprite.h"

namespace {

// Null when the picture cannot be created, and the callers then leave it out. Anchoring at the
// corner gives the background, the fill and the stencil's rectangle one common origin.
engine::Sprite* barPicture(const char* file) {
    engine::Sprite* sprite = engine::Sprite::create(ResourcesManager::makeFileUrl("images/battle", file));
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    sprite->setPosition(0, 0);
    return sprite;
}

// Compares raw bytes, so T must be a plain type without padding. A NaN equals itself here if its
// bits match, where == would report a difference every time.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The stencil holds exactly the one borderless polygon of these corners and this fill: a
// redraw would leave it as it is (compared bit for bit, so a sign of zero counts too).
bool holdsOnly(const engine::ShapeNode& stencil, const engine::Vec2 (&corners)[4], const engine::RgbaF& fill) {
    const std::vector<engine::ShapeNode::Shape>& shapes = stencil.shapes();
    if (shapes.size() != 1) return false;
    const engine::ShapeNode::Shape& shape = shapes[0];
    if (shape.kind != engine::ShapeNode::Kind::POLYGON || shape.points.size() != 4) return false;
    if (std::memcmp(shape.points.data(), corners, sizeof corners) != 0) return false;
    // These values mirror the drawPolygon call in updateStencil: border width 0 and a border in
    // the fill's colour. If one side changes without the other, the match fails and the stencil is
    // redrawn on every update.
    const float noBorder = 0, noRadius = 0;
    return sameBits(shape.fill, fill) && sameBits(shape.borderColor, fill) && sameBits(shape.borderWidth, noBorder) &&
           sameBits(shape.radius, noRadius);
}

}  // namespace

BattleCommandMPBar* BattleCommandMPBar::create() { return engine::createWith<BattleCommandMPBar>(); }

bool BattleCommandMPBar::init() {
    if (!BarLayer::init()) return false;
    return initSubLayers();
}

// The background may be missing, but without a clip node init fails. The background is added first
// so that the fill lies over it; the fill itself arrives with setupClippingBarNode.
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
    // Comes last because it copies the content size set just above into the new stencil.
    setupClippingBarNode();
}

// Swaps in an empty stencil and clears the old children, so a repeated call does not stack fill
// pictures. The new stencil holds no polygon until the next updateStencil.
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
    engine::Node* node = clippingBarNode_ ? clippingBarNode_->getStencil() : nullptr;
    // The bar's own stencil by its exact type (every frame), any other node cast.
    auto* stencil = node && typeid(*node) == typeid(engine::ShapeNode) ? static_cast<engine::ShapeNode*>(node)
                                                                       : dynamic_cast<engine::ShapeNode*>(node);
    if (!stencil) return;
    const engine::Vec2 from = stencil->getPosition();
    const engine::Vec2 to(from.x + size.width, from.y + size.height);
    const engine::RgbaF white{1, 1, 1, 1};
    const engine::Vec2 corners[] = {from, engine::Vec2(to.x, from.y), to, engine::Vec2(from.x, to.y)};
    if (holdsOnly(*stencil, corners, white)) return;  // the bar did not move: most frames
    stencil->clear();
    stencil->drawPolygon(std::vector<engine::Vec2>(std::begin(corners), std::end(corners)), white, 0, white);
}

void BattleCommandMPBar::updateCurrentValue(float value) {
    BarLayer::updateCurrentValue(value);
    updateBarNode();
}

void BattleCommandMPBar::updateBarNode() {
    const engine::Size& full = getMaxPreferredSize();
    // Only the width follows the rate: a full size of 200 x 10 at rate 0.25 gives 50 x 10, so the
    // corners run from (0, 0) to (50, 10).
    updateStencil(engine::Size(full.width * getPercentage()->getRate(), full.height));
}
