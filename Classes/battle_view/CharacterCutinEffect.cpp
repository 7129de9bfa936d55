/*
 * Plays three styles of full-width cut-in for the character who executes a command, with the face,
 * the command text and moving bands. In the first two, setup() builds the nodes in their starting
 * state and play() only runs timed actions on them, so the two must agree on positions and times.
 * The third builds nothing until play(), where it fills a scene file and runs it as a child. The
 * styles share helpers for pictures, the visible size and the idling face, and each derives its
 * side from the executor's number.
 */
#include "battle_view/CharacterCutinEffect.h"

#include <algorithm>

#include "app/data/DataConverter.h"
#include "app/data/ResourcesManager.h"
#include "app/widgets/VQLabelBMFont.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleStageViews.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleCCBEffect.h"
#include "battle_view/BattleCCBEffectCreator.h"
#include "battle_view/BattleCharacterLayer.h"
#include "battle_view/BattleIconMotion.h"
#include "engine/skeleton/SkeletonNode.h"
#include "battle_view/BattleEffectIDs.h"
#include "battle_view/BattleEffectValues.h"
#include "engine/action/Delay.h"
#include "engine/action/Eased.h"
#include "engine/action/Fade.h"
#include "engine/action/Move.h"
#include "engine/action/Parallel.h"
#include "engine/action/Scale.h"
#include "engine/action/Sequence.h"
#include "engine/gfx/ClipNode.h"
#include "engine/gfx/NineSliceSprite.h"
#include "engine/gfx/ParticleEmitter.h"
#include "engine/gfx/ShapeNode.h"
#include "engine/gfx/Sprite.h"
#include "engine/node/ColorLayer.h"
#include "engine/text/TextLabel.h"

using engine::Node;
using engine::RefDict;
using engine::Vec2;

namespace {

int executorOf(RefDict* d) { return d ? DataConverter::toInt(d->get("executor_number")) : 0; }

engine::Sprite* battlePicture(const char* name) {
    return engine::Sprite::create(ResourcesManager::makeFileUrl("images/battle", name));
}

engine::Size visibleSize() {
    // Asks for an existing system only, so measuring never creates one; without a stage the size
    // falls back to 640 x 960.
    BattleSystem* system = BattleSystem::existingSystem();
    BattleStageViews* stage = system ? system->getLayerManager()->getStageLayer() : nullptr;
    return stage ? stage->getVisibleSizeForFitTop() : engine::Size(640.0f, 960.0f);
}

// The executor's idling face, not waited, at (0, 0) in the scale; null without its layer.
BattleIconMotion* iconMotion(BattleCharacterLayer* layer, const Vec2& scale) {
    if (!layer) return nullptr;
    BattleIconMotion* motion = BattleIconMotionCreator::createByID(ICON_MOTION_ID_IDLING);
    if (!motion) return nullptr;
    // Set-up goes first, so that the waiting flag, position and scale given below are the ones
    // that remain.
    motion->setup(layer, nullptr, RefDict::create());
    motion->setWaitFinish(false);
    motion->setSkeletonPosition(Vec2(0, 0));
    motion->setSkeletonScale(scale);
    return motion;
}

}  // namespace

// ===== First style

CharacterCutinEffect::~CharacterCutinEffect() = default;

// Everything starts out of sight: the shade is transparent, the band has no height, and the second
// band and the name stand at x = 1000. play() brings them in.
void CharacterCutinEffect::setup(RefDict* dictionary) {
    id_ = EFFECT_ID_CUTIN_CHARACTER;
    filepath_ = "balloon.png";
    waitFinish_ = true;
    BattleLayerEffect::setup(dictionary);
    int n = executorOf(dictionary);
    // The face is built from this layer, so set-up stops before any node is made; play() checks
    // for the layer again.
    if (!getCharacterLayer(n)) {
        markDead();
        return;
    }
    enemy_ = n > 6;
    shade_ = engine::ColorLayer::create(engine::Rgba8{0, 0, 0, 0}, 640, 480);
    // With the effect itself at y = 240, this offset makes the shade cover y = 0 to 480 of the
    // parent.
    shade_->setPosition(Vec2(0, -240));
    addChild(shade_.get());
    band_ = battlePicture("cutin1.png");
    if (band_) {
        band_->setPosition(Vec2(320, 0));
        band_->setRotation(10);
        band_->setScaleY(0);
        addChild(band_.get());
    }
    clip_ = engine::ClipNode::create();
    clip_->setPosition(Vec2());
    if (band_) clip_->setContentSize(band_->getContentSize());
    clip_->setAlphaThreshold(0.001f);
    // The stencil is a second copy of the band's picture with the same place and rotation. It
    // keeps its full height while play() stretches the visible band, so the face is cut to the
    // band's final shape.
    if (engine::Sprite* stencil = battlePicture("cutin1.png")) {
        stencil->setPosition(Vec2(320, 0));
        stencil->setRotation(10);
        clip_->setStencil(stencil);
    }
    holder_ = engine::Layer::create();
    holder_->setIgnoresAnchorPointForPosition(false);
    // The x scale of -1 mirrors the holder about its anchor. For a unit the face at the holder's
    // origin therefore starts at x = -200, left of the screen.
    holder_->setAnchorPoint(enemy_ ? Vec2(1, 0) : Vec2(0, 0));
    holder_->setContentSize(engine::Size(640, 480));
    holder_->setPosition(Vec2(-200, -120));
    holder_->setScaleX(-1);
    clip_->addChild(holder_.get());
    addChild(clip_.get());
    if (BattleIconMotion* face = iconMotion(getCharacterLayer(n), Vec2(4.5f, 4.5f))) face->execute(holder_.get());
    band2_ = battlePicture("cutin2.png");
    if (band2_) {
        band2_->setRotation(-10);
        band2_->setPosition(Vec2(1000, 0));
        addChild(band2_.get());
    }
    std::string text = dictionary ? DataConverter::toString(dictionary->get("cutin_character")) : std::string();
    if (engine::TextLabel* label = engine::TextLabel::create(text, "Helvetica-Bold", 40.0f)) {
        // The name is drawn as a plain sprite from the label's texture; the label itself serves
        // when that sprite cannot be made.
        name_ = engine::Sprite::createWithTexture(label->getTexture());
        if (!name_) name_ = label;
    }
    if (name_) {
        name_->setAnchorPoint(Vec2(0.5f, 0.5f));
        name_->setColor(engine::Rgb8{0, 0, 0});
        name_->setRotation(-10);
        name_->setPosition(Vec2(1000, -40));
        addChild(name_.get());
    }
    setPosition(Vec2(0, 240));
}

void CharacterCutinEffect::play(Node* node) {
    // Looked up again because the layer may have gone since set-up. finish() ends the effect here,
    // so a direction waiting for it can go on.
    if (!getCharacterLayer(executorOf(getSetupData()))) {
        finish();
        return;
    }
    if (shade_) shade_->runAction(engine::Fade::createTo(0.2f, 180));
    // Opens from 0.2 s to 0.35 s, just as the face begins to slide in at 0.25 s.
    if (band_)
        band_->runAction(engine::Sequence::create(
            {engine::Delay::create(0.2f), engine::Scale::createTo(0.15f, band_->getScaleX(), 1.0f)}));
    // Both slide from x = 1000 to 520 between 0.7 s and 0.8 s; sharing the timing keeps the name
    // on its band.
    for (engine::Sprite* s : {band2_.get(), name_.get()})
        if (s) s->runAction(engine::Sequence::create({engine::Delay::create(0.7f), engine::Move::createBy(0.1f, Vec2(-480, 0))}));
    // A unit's face rushes from x = -200 to 160 by 0.4 s, drifts to 240 by 2.4 s and leaves for
    // 1200 by 2.8 s. The moves are relative, so changing one shifts all later stops.
    if (holder_)
        holder_->runAction(engine::Sequence::create(
            {engine::Delay::create(0.25f), engine::Move::createBy(0.15f, Vec2(360, 0)),
             engine::Move::createBy(2.0f, Vec2(80, 0)), engine::Move::createBy(0.4f, Vec2(960, 0))}));
    // The two sounds fall on the ends of movements: the face's rush at 0.4 s and the second band's
    // arrival at 0.8 s.
    BattleSystem::sharedSystem()->soundEffectPlayWithDelayAndFilepath(0.4f, "sounds/app/se/hissatu.mp3");
    BattleSystem::sharedSystem()->soundEffectPlayWithDelayAndFilepath(0.8f, "sounds/app/se/hissatu.mp3");
    BattleLayerEffect::play(node);
}

// ===== Second style

CharacterCutinV2Effect::~CharacterCutinV2Effect() = default;

void CharacterCutinV2Effect::setup(RefDict* dictionary) {
    id_ = EFFECT_ID_CUTIN_V2_CHARACTER;
    filepath_ = "cutin-v2";
    enemy_ = false;
    waitFinish_ = true;
    // Matches the 0.2 + 1.6 + 0.2 s of the shade and background in play(); change them together.
    duration_ = 2.0f;
    BattleLayerEffect::setup(dictionary);
    int n = executorOf(dictionary);
    if (!getCharacterLayer(n)) {
        markDead();
        return;
    }
    enemy_ = n > 6;
    engine::Size v = visibleSize();
    Vec2 m(v.width / 2, v.height / 2);
    setPosition(Vec2());
    setContentSize(v);
    shade_ = engine::ColorLayer::create(engine::Rgba8{0, 0, 0, 128}, v.width, v.height);
    shade_->setPosition(Vec2());
    addChild(shade_.get());
    background_ = battlePicture("cutin_bg.png");
    // The remaining parts hang on the background, so without it only the shade is shown. play()
    // tests each member for null for this reason.
    if (!background_) return;
    background_->setPosition(m);
    addChild(background_.get());
    engine::Size b = background_->getContentSize();
    engine::ClipNode* clip = engine::ClipNode::create();
    clip->setPosition(Vec2());
    clip->setContentSize(b);
    clip->setInverted(false);
    engine::ShapeNode* stencil = engine::ShapeNode::create();
    // A filled rectangle of the background's size: face and particles show only inside the band.
    // As the clip is the background's child, it opens and grows with it.
    stencil->drawPolygon({Vec2(0, 0), Vec2(b.width, 0), Vec2(b.width, b.height), Vec2(0, b.height)},
                         engine::RgbaF{1, 1, 1, 1}, 0, engine::RgbaF{1, 1, 1, 1});
    clip->setStencil(stencil);
    engine::Layer* inner = engine::Layer::create();
    inner->setContentSize(b);
    inner->setPosition(Vec2());
    clip->addChild(inner);
    background_->addChild(clip);
    // The negative x scale turns a unit's face the other way from an enemy's.
    iconMotion_ = iconMotion(getCharacterLayer(n), enemy_ ? Vec2(4, 4) : Vec2(-4, 4));
    if (iconMotion_) iconMotion_->executeAndPlay(inner);
    particles_ = engine::ParticleEmitter::create("particles/cutin_01.plist");
    if (particles_) {
        // The particles start beyond the edge the face is heading for: the right one for a unit,
        // the left one, mirrored, for an enemy.
        if (enemy_) {
            particles_->setPosition(Vec2(-50, 0));
            particles_->setScaleX(-1);
        } else {
            particles_->setPosition(Vec2(v.width + 50, 0));
        }
        particles_->setPositionType(engine::ParticleEmitter::PositionType::RELATIVE);
        // Keeps the emitter attached when it runs out, so the fade that play() puts on it still
        // has its node.
        particles_->setAutoRemoveOnFinish(false);
        particles_->resetSystem();
        clip->addChild(particles_.get());
    }
    line1_ = battlePicture("cutin_line.png");
    line2_ = battlePicture("cutin_line.png");
    // The two lines mark the band's upper and lower edges.
    if (line1_) {
        line1_->setPosition(Vec2(m.x, b.height));
        background_->addChild(line1_.get());
    }
    if (line2_) {
        line2_->setPosition(Vec2(m.x, 0));
        background_->addChild(line2_.get());
    }
    std::string text = dictionary ? DataConverter::toString(dictionary->get("CommandName")) : std::string();
    VQLabelBMFont* label = VQLabelBMFont::create(text, "fonts/gsan-serif-std.fnt", 24.0f);
    // Measured before the plate is made, because the plate's size follows the text.
    engine::Size ls = label ? label->boundingBox().size : engine::Size();
    plate_ = engine::NineSliceSprite::create(ResourcesManager::makeFileUrl("images/battle", "cutin_table.png"),
                                             engine::Rect(54, 60, 192, 1));
    if (plate_) {
        plate_->setAnchorPoint(Vec2(0.5f, 0.5f));
        plate_->setPosition(Vec2(m.x, 0));
        // Leaves 40 on either side of the text and is at least 60 high: a 120 x 24 text gives 200
        // x 60, a 120 x 50 text 200 x 70.
        plate_->setPreferredSize(engine::Size(ls.width + 80, std::max(ls.height + 20, 60.0f)));
        if (label) {
            label->setAnchorPoint(Vec2(0.5f, 0.5f));
            engine::Size ps = plate_->getContentSize();
            label->setPosition(Vec2(ps.width / 2, ps.height / 2 + 4));
            plate_->addChild(label);
        }
        background_->addChild(plate_.get());
    }
}

void CharacterCutinV2Effect::play(Node* node) {
    if (!getCharacterLayer(executorOf(getSetupData()))) {
        finish();
        return;
    }
    // Builds a new sequence for each call, so every node runs its own. They are gone at 1.8 s,
    // when the background begins its closing growth.
    auto fadeLater = []() { return engine::Sequence::create({engine::Delay::create(1.6f), engine::Fade::createTo(0.2f, 0)}); };
    if (shade_)
        shade_->runAction(engine::Sequence::create(
            {engine::Fade::createTo(0.2f, 128), engine::Delay::create(1.6f), engine::Fade::createTo(0.2f, 0)}));
    if (background_) {
        // The scales are read before the height is set to 0; read afterwards, the opening would
        // aim at a flat band.
        float sx = background_->getScaleX();
        float sy = background_->getScaleY();
        background_->setScaleY(0);
        // Springs open in 0.2 s, holds for 1.6 s, then grows to one and a half times its size
        // while fading out, ending at 2.0 s.
        background_->runAction(engine::Sequence::create(
            {engine::Eased::create(engine::Scale::createTo(0.2f, sx, sy), engine::Easing::elasticIn(0.3f)),
             engine::Delay::create(1.6f),
             engine::Eased::create(engine::Parallel::create({engine::Scale::createTo(0.2f, sx * 1.5f, sy * 1.5f),
                                                             engine::Fade::createTo(0.2f, 0)}),
                                   engine::Easing::in(2.0f))}));
    }
    if (line1_) line1_->runAction(fadeLater());
    if (line2_) line2_->runAction(fadeLater());
    if (plate_) plate_->runAction(fadeLater());
    if (particles_) particles_->runAction(fadeLater());
    // Null when set-up made no motion or the motion has no skeleton; the rest plays without a
    // face.
    if (engine::SkeletonNode* face = iconMotion_ ? iconMotion_->getSkeletonNode() : nullptr) {
        float w = getContentSize().width;
        float y = face->getPositionY();
        face->setPositionX(enemy_ ? w - 40 : 40);
        // With w = 640 a unit's face goes from 40 to 252 and leaves at 840; an enemy's goes from
        // 600 to 388 and leaves at -200.
        float middle = enemy_ ? w - (w + 200) * 0.3f : (w + 200) * 0.3f;
        // Waits 0.2 s for the band to open, arrives at 0.8 s, rests until 1.4 s and is out at 1.8
        // s, before the band has closed.
        face->runAction(engine::Sequence::create(
            {engine::Delay::create(0.2f),
             engine::Eased::create(engine::Move::createTo(0.6f, Vec2(middle, y)), engine::Easing::exponentialInOut()),
             engine::Delay::create(0.6f),
             engine::Eased::create(engine::Parallel::create({engine::Move::createTo(0.4f, Vec2(enemy_ ? -200 : w + 200, y)),
                                                             engine::Fade::createTo(0.4f, 64)}),
                                   engine::Easing::exponentialIn())}));
    }
    BattleLayerEffect::play(node);
}

// ===== Third style

void CharacterCutinV3Effect::setup(RefDict* dictionary) {
    id_ = EFFECT_ID_CUTIN_V3_CHARACTER;
    filepath_ = "cutin-v3";
    enemy_ = false;
    waitFinish_ = true;
    duration_ = 2.0f;
    // Written before the base set-up, so that it finds the sound's number and delay in the
    // dictionary.
    if (dictionary) {
        BattleEffectValues::noteWrittenInto(dictionary, "third cut-in");
        BattleEffectValues::setNumber(dictionary, "SEMappingNo", 1210);
        BattleEffectValues::setNumber(dictionary, "SEDelay", 0.5);
    }
    BattleLayerEffect::setup(dictionary);
}

void CharacterCutinV3Effect::play(Node* node) {
    RefDict* data = getSetupData();
    if (!data) {
        finish();
        return;
    }
    // The base play() may remove this effect and drop its last reference; the guard keeps the
    // object alive for the lines after it.
    engine::RetainGuard keep(this);
    BattleLayerEffect::play(node);
    // No parent now means that the effect has already been taken down, so no scene is built for
    // it.
    if (!getParent()) return;
    int n = executorOf(data);
    enemy_ = !BattleCharacter::isUnitNumber(static_cast<unsigned>(n));
    auto* cutin = static_cast<BattleCCBEffect*>(BattleCCBEffectCreator::createByID(EFFECT_ID_CCB_CUTIN));
    // A new dictionary leaves the caller's data alone. It carries no sound keys, so the child does
    // not ask for the sound a second time.
    RefDict* child = RefDict::create();
    BattleEffectValues::setText(child, "Filepath", "ccbi/battle/BattleCutinVer3.ccbi");
    BattleEffectValues::setNumber(child, "Delay", 0);
    BattleEffectValues::setNumber(child, "Duration", 2);
    BattleEffectValues::setNumber(child, "executor_number", n);
    cutin->setup(child);
    // Null when the scene's root is of another class; text, clip and face are then skipped, but
    // the child still runs.
    auto* root = dynamic_cast<BattleCCBEffectCutin*>(cutin->getCCBLayer());
    if (root) {
        std::string text = DataConverter::toString(data->get("CommandName"));
        struct LabelLook {
            engine::BitmapFontLabel* label;
            engine::Rgb8 color;
        };
        // The same text goes into both labels, white for the name and black for its shadow.
        for (const LabelLook& l : {LabelLook{root->getCommandName(), engine::Rgb8{255, 255, 255}},
                                   LabelLook{root->getCommandShadow(), engine::Rgb8{0, 0, 0}}}) {
            if (!l.label) continue;
            l.label->setFntFile("fonts/gsan-serif-std.fnt");
            l.label->setString(text);
            l.label->setColor(l.color);
            // Negating the present scale mirrors the text but keeps its size.
            if (enemy_) l.label->setScaleX(-l.label->getScaleX());
        }
        engine::ClipNode* clip = engine::ClipNode::create();
        if (Node* contents = root->getClippingContents()) {
            // Holds the node between leaving its old parent and joining the clip, when nothing
            // else may own it. Removal with false leaves its running actions in place.
            engine::RefPtr<Node> keepContents(contents);
            Vec2 p = contents->getPosition();
            if (contents->getParent()) contents->removeFromParent(false);
            engine::Size v = visibleSize();
            clip->setPosition(p);
            // The clip reaches from the contents' height to the top of the view: 960 high with p.y
            // = 200 gives 760.
            clip->setContentSize(engine::Size(v.width, v.height - p.y));
            clip->addChild(contents);
        }
        if (engine::Sprite* bg = root->getBGSprite()) {
            // A separate sprite with the background's texture, place and rotation serves as
            // stencil, so the background itself stays in the scene and is still drawn.
            engine::Sprite* stencil = engine::Sprite::createWithTexture(bg->getTexture());
            if (stencil) {
                stencil->setPosition(bg->getPosition());
                stencil->setRotation(bg->getRotation());
                clip->setStencil(stencil);
            }
            clip->setAlphaThreshold(0.01f);
        }
        root->addChild(clip);
    }
    // Without the executor's layer the face is left out; the 2 s still play.
    if (Node* holder = root ? root->getCharacterNode() : nullptr)
        if (BattleIconMotion* face = iconMotion(getCharacterLayer(n), Vec2(-3, 3))) face->executeAndPlay(holder);
    // Started last, once text, clip and face are in place, so the scene never shows half filled.
    cutin->execute(this);
}
