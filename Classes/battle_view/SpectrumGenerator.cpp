/*
 * Counts calls and, when one is due, draws the given node into a render target and wraps the
 * resulting texture in a sprite. updateAndCreateSpectrum holds the timing, while createSpectrum
 * can also be called directly and leaves the count alone.
 */
#include "battle_view/SpectrumGenerator.h"

#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/Sprite.h"
#include "engine/node/Node.h"

SpectrumGenerator* SpectrumGenerator::createWithUpdateInterval(int interval) {
    auto* generator = new SpectrumGenerator();
    generator->initWithUpdateInterval(interval);
    generator->autorelease();
    return generator;
}

bool SpectrumGenerator::initWithUpdateInterval(int interval) {
    updateInterval_ = interval < 1 ? 1 : interval;
    elapsedFrameCount_ = 0;
    return true;
}

engine::Sprite* SpectrumGenerator::updateAndCreateSpectrum(engine::Node* node) {
    int count = elapsedFrameCount_;
    engine::Sprite* result = nullptr;
    // With interval 3 the count enters calls 1 to 3 as 0, 1, 2 and gives null; call 4 enters with
    // 3, takes a snapshot and leaves 1, so call 7 is next. A null node on a due call still uses up
    // the turn.
    if (count >= updateInterval_) {
        result = createSpectrum(node);
        count %= updateInterval_;
    }
    elapsedFrameCount_ = count + 1;
    return result;
}

engine::Sprite* SpectrumGenerator::createSpectrum(engine::Node* node) {
    if (!node) return nullptr;
    const engine::Vec2 position = node->getPosition();
    const engine::Vec2 anchor = node->getAnchorPoint();
    const float scaleX = node->getScaleX();
    const float scaleY = node->getScaleY();
    const bool ignoreAnchor = node->ignoresAnchorPointForPosition();

    const engine::Size size = node->getContentSize();
    engine::RenderTarget* target =
        engine::RenderTarget::create(static_cast<int>(size.width), static_cast<int>(size.height));
    // Returns before the node has been changed, so nothing needs restoring.
    if (!target) return nullptr;
    target->setPosition(engine::Vec2(0, 0));
    target->setAnchorPoint(engine::Vec2(0, 0));

    // The node is drawn unscaled at the origin to fit the target, then gets its own transform
    // back.
    node->setPosition(engine::Vec2(0, 0));
    node->setAnchorPoint(engine::Vec2(0, 0));
    node->setScaleX(1.0f);
    node->setScaleY(1.0f);
    target->beginWithClear(0, 0, 0, 0);
    target->drawNode(node);
    target->end();

    node->setPosition(position);
    node->setAnchorPoint(anchor);
    node->setIgnoresAnchorPointForPosition(ignoreAnchor);
    node->setScaleX(scaleX);
    node->setScaleY(scaleY);

    engine::Sprite* sprite = engine::Sprite::createWithTexture(target->getTexture());
    if (!sprite) return nullptr;
    sprite->setScaleX(scaleX);
    sprite->setScaleY(scaleY);
    // A render target's texture is stored upside down, hence the flip.
    sprite->setFlipY(true);
    return sprite;
}
