/*
 * Builds a speech balloon beside the character that "executor_number" names and animates it. Setup
 * finds that character's layer, chooses the side and nests a stretched balloon and a label in one
 * container. Play then pops and drifts the container while the two pictures inside fade, so setup
 * has to come first.
 */
#include "battle_view/CharacterSerifEffect.h"

#include <algorithm>

#include "app/data/DataConverter.h"
#include "app/data/ResourcesManager.h"
#include "app/widgets/VQLabelBMFont.h"
#include "battle_view/BattleCharacterLayer.h"
#include "battle_view/BattleEffectIDs.h"
#include "engine/action/Delay.h"
#include "engine/action/Fade.h"
#include "engine/action/Move.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Scale.h"
#include "engine/action/Sequence.h"
#include "engine/gfx/NineSliceSprite.h"

using engine::Vec2;

CharacterSerifEffect::~CharacterSerifEffect() = default;

void CharacterSerifEffect::setup(engine::RefDict* dictionary) {
    id_ = EFFECT_ID_SERIF_CHARACTER;
    filepath_ = "fukidasi_1.png";
    waitFinish_ = false;
    BattleLayerEffect::setup(dictionary);
    int n = dictionary ? DataConverter::toInt(dictionary->get("executor_number")) : 0;
    BattleCharacterLayer* layer = getCharacterLayer(n);
    // Leaving here keeps container_, label_ and balloon_ null, and play then skips its animation.
    if (!layer) {
        markDead();
        return;
    }
    enemy_ = n > 6;
    // With the layer at (300, 200), executor 7 puts the balloon at (275, 250) and executor 6 at
    // (325, 250).
    setPosition(layer->getPosition() + Vec2(enemy_ ? -25.0f : 25.0f, 50.0f));
    if (enemy_) filepath_ = "fukidasi_2.png";
    label_ = VQLabelBMFont::create(DataConverter::toString(dictionary->get("serif_character")),
                                   "fonts/gsan-serif-std.fnt", 16.0f);
    // The balloon follows the text: a label 120 wide gives 160 x 40, and no label gives 40 x 40.
    float width = label_ ? label_->boundingBox().size.width : 0.0f;
    engine::Size size(width + 40.0f, 40.0f);
    balloon_ = engine::NineSliceSprite::create(ResourcesManager::makeFileUrl("images/battle", filepath_),
                                               engine::Rect(16, 20, 8, 1));
    container_ = engine::Layer::create();
    container_->setIgnoresAnchorPointForPosition(false);
    // The anchor is the lower corner nearest the character, so the balloon grows away from it.
    container_->setAnchorPoint(enemy_ ? Vec2(1, 0) : Vec2(0, 0));
    container_->setContentSize(size);
    container_->setPosition(Vec2());
    Vec2 middle(size.width / 2, size.height / 2);
    if (balloon_) {
        balloon_->setAnchorPoint(Vec2(0.5f, 0.5f));
        balloon_->setPreferredSize(size);
        balloon_->setPosition(middle);
        // Only the balloon picture is flipped; flipping the container would mirror the text too.
        if (enemy_) balloon_->setScaleX(-1.0f);
        container_->addChild(balloon_.get());
    }
    if (label_) {
        label_->setAnchorPoint(Vec2(0.5f, 0.5f));
        label_->setColor(engine::Rgb8{80, 80, 80});
        label_->setPosition(middle + Vec2(0, 4));
        container_->addChild(label_.get());
    }
    addChild(container_.get());
}

void CharacterSerifEffect::play(engine::Node* node) {
    float d = duration_;
    if (container_) {
        // Each call builds a separate action, one per picture. A duration of 2 waits 1.5 s and
        // fades for 0.5 s.
        auto fade = [d]() { return engine::Sequence::create({engine::Delay::create(std::max(d - 0.5f, 0.0f)), engine::Fade::createOut(0.5f)}); };
        if (label_) label_->runAction(fade());
        if (balloon_) balloon_->runAction(fade());
        container_->setScale(0.1f);
        container_->runAction(engine::Sequence::create(
            {engine::Scale::createTo(0.2f, 1.0f), engine::Move::createBy(std::max(d - 0.2f, 0.0f), Vec2(enemy_ ? -10.0f : 10.0f, 10.0f)),
             engine::RemoveSelf::create()}));
    }
    BattleLayerEffect::play(node);
}
