/*
 * Draws a command button from stacked sprites and a name label, and turns touches on it into a
 * callback. A command is copied, mapped to a table of picture names, and the sprites are loaded
 * from that table; the mode then decides the background picture and the label's look. The selected
 * flag is only stored when set, and update turns it into the visible highlight and a repeating
 * glow. Setup leaves the button disabled, so setMode has to enable it before it accepts touches.
 */
#include "battle_view/CommandButton.h"

#include <algorithm>

#include "app/data/ResourcesManager.h"
#include "app/widgets/VQLabelBMFont.h"
#include "battle/BattleEnums.h"
#include "battle/CharacterCommand.h"
#include "engine/action/Fade.h"
#include "engine/action/Parallel.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Scale.h"
#include "engine/action/Delay.h"
#include "engine/action/Sequence.h"
#include "engine/director/Director.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/TextureCache.h"
#include "engine/input/Touch.h"

namespace {

constexpr const char* kDirectory = "images/battle";
constexpr const char* kFont = "fonts/gsan-serif-std.fnt";
constexpr const char* kNone = "none";

// An empty name returns null before a path is built, which is how a command type without an icon
// ends up with no texture.
engine::Texture* textureOf(const std::string& file) {
    if (file.empty()) return nullptr;
    return engine::TextureCache::shared().addImage(ResourcesManager::makeFileUrl(kDirectory, file));
}

// An effect other than these three gives an empty name, so no new icon is loaded for it.
std::string buffIcon(const std::string& effect, bool up) {
    if (effect == "atk") return up ? "battle-btn_skill_a_up.png" : "battle-btn_skill_a_down.png";
    if (effect == "def") return up ? "battle-btn_skill_d_up.png" : "battle-btn_skill_d_down.png";
    if (effect == "spd") return up ? "battle-btn_skill_s_up.png" : "battle-btn_skill_s_down.png";
    return std::string();
}

// A '#' in a command name marks a line break: "Fire#Ball" is drawn on two lines.
std::string withLineBreaks(std::string name) {
    std::replace(name.begin(), name.end(), '#', '\n');
    return name;
}

}  // namespace

CommandButton* CommandButton::create() { return engine::createWith<CommandButton>(); }

bool CommandButton::init() {
    if (!engine::Layer::init()) return false;
    return initSubLayers();
}

// Without a texture the result is still an empty sprite, so a caller that needs a picture has to
// check getTexture, as playSelectingEffect does. Placing the centre at half the size puts the
// lower left corner on the parent's origin.
engine::Sprite* CommandButton::createSprite(const std::string& file) {
    engine::Texture* texture = textureOf(file);
    engine::Sprite* sprite = texture ? engine::Sprite::createWithTexture(texture) : engine::Sprite::create();
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size& size = sprite->getContentSize();
    sprite->setPosition(size.width / 2, size.height / 2);
    return sprite;
}

bool CommandButton::initSubLayers() {
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setIgnoresAnchorPointForPosition(false);
    modeSprite_ = createSprite(kBlankPicture);
    typeSprite_ = createSprite("battle-btn_skill_attack.png");
    targetSprite_ = createSprite("battle-btn_random.png");
    selectSprite_ = createSprite("battle-btn_2.png");
    // The sprites are added back to front and the label follows them, so the name is drawn over
    // the pictures.
    for (engine::Sprite* s : {modeSprite_.get(), typeSprite_.get(), targetSprite_.get(), selectSprite_.get()}) {
        if (s) addChild(s);
    }
    // The font size scales with the window and is cut to a whole number: a width of 640 gives 17,
    // and 960 gives 25 rather than 25.5.
    const float size = (int)(engine::Director::shared().windowSize().width / 640.0f * 17);
    nameLabel_ = VQLabelBMFont::create("None", kFont, size);
    if (nameLabel_) {
        nameLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        nameLabel_->setAlignment(engine::TextHAlignment::CENTER);
        if (modeSprite_) nameLabel_->setPosition(modeSprite_->getPosition());
        addChild(nameLabel_.get());
    }
    return true;
}

// "none" is a marker and not a file, so it is turned away before the texture lookup. The sprite is
// centred again after a change because the new picture may have another size.
void CommandButton::loadPicture(engine::Sprite* sprite, const std::string& file) {
    if (!sprite || file == kNone) return;
    engine::Texture* texture = textureOf(file);
    if (!texture) return;
    sprite->setTexture(texture);
    const engine::Size& size = sprite->getContentSize();
    sprite->setPosition(size.width / 2, size.height / 2);
}

// Chooses the four picture names from the command's type, effect, sign and target. A null command
// counts as blank, and both blank and empty ids get the blank picture in every slot.
std::map<int, std::string> CommandButton::fileNamesFor(const CharacterCommand* command) {
    std::map<int, std::string> names;
    const int id = command ? command->getID() : CharacterCommand::ID_BLANK;
    if (id == CharacterCommand::ID_BLANK || id == CharacterCommand::ID_EMPTY) {
        for (int i = SPRITE_BACKGROUND; i <= SPRITE_SELECTED; ++i) names[i] = kBlankPicture;
        return names;
    }
    const std::string& effect = command->getStatusEffect();
    std::string background = "battle-btn_1.png", selected = "battle-btn_2.png", type = "battle-btn_skill_attack.png";
    switch (command->getType()) {
    case COMMAND_TYPE_RECOVERY:
        background = "battle-btn_4.png", selected = "battle-btn_5.png", type = "battle-btn_skill_heal1.png";
        break;
    case COMMAND_TYPE_BUFF: {
        // The sign picks the set, and zero counts as up: "atk" with -10 gives backgrounds 14 and
        // 15 and the a_down icon.
        const bool up = command->getValue() >= 0;
        background = up ? "battle-btn_8.png" : "battle-btn_14.png";
        selected = up ? "battle-btn_9.png" : "battle-btn_15.png";
        type = buffIcon(effect, up);
        break;
    }
    case COMMAND_TYPE_DEBUFF:
    case COMMAND_TYPE_STATUS_RECOVERY:
        background = "battle-btn_6.png", selected = "battle-btn_7.png", type = "battle-btn_skill_heal3.png";
        break;
    case COMMAND_TYPE_STATUS:
        // The icon name is cleared first, so an effect not listed below does not inherit the
        // attack icon.
        background = "battle-btn_10.png", selected = "battle-btn_11.png", type.clear();
        if (effect == "doku") type = "battle-btn_skill_poison.png";
        else if (effect == "mahi") type = "battle-btn_skill_paralyze.png";
        else if (effect == "suimin") type = "battle-btn_skill_sleep.png";
        else if (effect == "sekika") type = "battle-btn_skill_petrify.png";
        else if (effect == "regene") {
            // This status takes the background pair of the debuff and status recovery types
            // instead of the one set above.
            background = "battle-btn_6.png", selected = "battle-btn_7.png", type = "battle-btn_skill_heal2.png";
        }
        break;
    default:  // attack, and every type outside the table
        break;
    }
    names[SPRITE_BACKGROUND] = background;
    names[SPRITE_SELECTED] = selected;
    names[SPRITE_TYPE] = type;
    // Only the multi and all targets have a picture; for the others "none" makes setupWithCommand
    // hide the target sprite.
    const int target = command->getTarget();
    names[SPRITE_TARGET] = target == COMMAND_TARGET_MULTI ? "battle-btn_random.png"
                           : target == COMMAND_TARGET_ALL ? "battle-btn_all.png"
                                                          : kNone;
    return names;
}

// An index missing from the table gives an empty name, which loadPicture ignores.
std::string CommandButton::getFileName(SpriteIndex index) const {
    auto it = fileNames_.find(index);
    return it == fileNames_.end() ? std::string() : it->second;
}

int CommandButton::getCommandID() const { return command_ ? command_->getID() : CharacterCommand::ID_BLANK; }

void CommandButton::copyCommandData(CharacterCommand* command) {
    command_ = nullptr;
    if (!command) return;
    command_ = command->savedCopy();
}

// Works from the button's own copy after the first step, so the picture table and the name come
// from the same data. A blank id is handed over to setupForBlank.
void CommandButton::setupWithCommand(CharacterCommand* command) {
    if (!command) return;
    copyCommandData(command);
    fileNames_ = fileNamesFor(command_.get());
    if (getCommandID() == CharacterCommand::ID_BLANK) {
        setupForBlank();
        return;
    }
    // The mode is assigned directly because setMode returns early when the mode is unchanged, and
    // the new command's pictures must load even if the button was already disabled.
    mode_ = MODE_DISABLED;
    selected_ = false;
    loadPicture(modeSprite_.get(), getFileNameOfMode(mode_));
    loadPicture(typeSprite_.get(), getFileName(SPRITE_TYPE));
    if (typeSprite_) typeSprite_->setVisible(true);
    const std::string target = getFileName(SPRITE_TARGET);
    if (targetSprite_) {
        loadPicture(targetSprite_.get(), target);
        targetSprite_->setVisible(!target.empty() && target != kNone);
    }
    if (selectSprite_) {
        loadPicture(selectSprite_.get(), getFileName(SPRITE_SELECTED));
        // This blend lightens what lies below without overflowing: 0.5 over 0.5 gives 0.5 * 0.5 +
        // 0.5 = 0.75.
        selectSprite_->setBlendFunc({engine::BlendFactor::ONE_MINUS_DST_COLOR, engine::BlendFactor::ONE});
        selectSprite_->setVisible(false);
    }
    if (nameLabel_) nameLabel_->setString(withLineBreaks(command_->getName()));
    setupNameLabel();
    sizeToModeSprite();
}

void CommandButton::setupForBlank() {
    mode_ = MODE_BLANK;
    fileNames_ = fileNamesFor(nullptr);
    loadPicture(modeSprite_.get(), getFileNameOfMode(mode_));
    for (engine::Sprite* s : {typeSprite_.get(), targetSprite_.get(), selectSprite_.get()}) {
        if (s) s->setVisible(false);
    }
    setupNameLabel();
    sizeToModeSprite();
}

// The content size also feeds getClaimRect, so this sets the touch area as well as the layout.
void CommandButton::sizeToModeSprite() {
    if (modeSprite_) setContentSize(modeSprite_->boundingBox().size);
}

// All disabled buttons share one background; the command's own background appears only when
// enabled.
std::string CommandButton::getFileNameOfMode(Mode mode) const {
    if (mode == MODE_DISABLED) return "battle-btn_3.png";
    if (mode == MODE_ENABLED) return getFileName(SPRITE_BACKGROUND);
    return kBlankPicture;
}

// Repeated calls with the same mode cost nothing, and a real change reloads only the background
// and restyles the label.
void CommandButton::setMode(Mode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    loadPicture(modeSprite_.get(), getFileNameOfMode(mode_));
    setupNameLabel();
}

// Each mode sets colour, opacity and blend together, since the label is reused and would otherwise
// keep the previous mode's values.
void CommandButton::setupNameLabel() {
    if (!nameLabel_) return;
    using engine::BlendFactor;
    switch (mode_) {
    case MODE_ENABLED:
        nameLabel_->setColor({255, 255, 255});
        nameLabel_->setOpacity(255);
        nameLabel_->setBlendFunc({BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA});
        break;
    case MODE_DISABLED:
        nameLabel_->setColor({16, 16, 16});
        nameLabel_->setOpacity(255);
        nameLabel_->setBlendFunc({BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA});
        break;
    case MODE_BLANK:
        // This replaces the command's name, and within this class only setupWithCommand writes a
        // name back.
        nameLabel_->setString("None");
        nameLabel_->setColor({0, 0, 0});
        nameLabel_->setOpacity(160);
        nameLabel_->setBlendFunc({BlendFactor::DST_COLOR, BlendFactor::ONE_MINUS_SRC_ALPHA});
        break;
    }
}

// A change of the selected flag becomes visible here, at the next update, and not in setSelected.
void CommandButton::update(float) {
    if (selectSprite_) selectSprite_->setVisible(selected_);
    if (selected_) playSelectingEffect();
}

void CommandButton::playSelectingEffect() {
    // The tag allows one glow at a time. The glow removes itself after 2 s, and the next update
    // starts another while the button stays selected; after deselection the running one fades to
    // its end.
    if (getChildByTag(kSelectingEffectTag)) return;
    engine::Sprite* glow = createSprite(getFileName(SPRITE_TYPE));
    if (!glow || !glow->getTexture()) return;
    if (typeSprite_) glow->setPosition(typeSprite_->getPosition());
    glow->setBlendFunc({engine::BlendFactor::DST_ALPHA, engine::BlendFactor::ONE});
    glow->setOpacity(0);
    addChild(glow, 0, kSelectingEffectTag);
    glow->runAction(engine::Sequence::create(
        {engine::Fade::createTo(1.0f, 255), engine::Fade::createTo(1.0f, 0), engine::RemoveSelf::create()}));
}

void CommandButton::playSelectEffect() {
    // Rings left from an earlier call go first, so a quick second call restarts the effect instead
    // of stacking rings under the same tags.
    for (int i = 0; i < 3; ++i) removeChildByTag(kSelectEffectTag + i);
    if (!modeSprite_ || !modeSprite_->getTexture()) return;
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* ring = engine::Sprite::createWithTexture(modeSprite_->getTexture(), modeSprite_->getTextureRect());
        if (!ring) return;
        ring->setPosition(modeSprite_->getPosition());
        ring->setBlendFunc({engine::BlendFactor::ONE, engine::BlendFactor::ONE});
        ring->setOpacity(0);
        ring->setScaleX(1.4f);
        ring->setScaleY(2.0f);
        addChild(ring, 0, kSelectEffectTag + i);
        // The rings start at 0, 0.2 and 0.4 s and each shrinks onto the button for 0.6 s, so the
        // last one is gone after 1 s.
        ring->runAction(engine::Sequence::create(
            {engine::Delay::create(0.2f * i),
             engine::Parallel::create({engine::Fade::createTo(0.6f, 255), engine::Scale::createTo(0.6f, 1.0f)}),
             engine::RemoveSelf::create()}));
    }
}

// The box reaches past the picture: at 100 x 50 it runs from y -18 to y 72, which is 18 below and
// 22 above.
engine::Rect CommandButton::getClaimRect() const {
    const engine::Size& size = getContentSize();
    return engine::Rect(0, -18, size.width, size.height + 40);
}

// Touches are switched on here and off in onExit, so the button listens only while it is on stage.
void CommandButton::onEnter() {
    engine::Layer::onEnter();
    setSwallowsTouches(true);
    setTouchPriority(0);
    setTouchEnabled(true);
}

void CommandButton::onExit() {
    setTouchEnabled(false);
    engine::Layer::onExit();
}

bool CommandButton::onTouchBegan(engine::Touch* touch) {
    if (mode_ != MODE_ENABLED || !touch) return false;
    return getClaimRect().containsPoint(convertTouchToNodeSpace(touch));
}

void CommandButton::onTouchEnded(engine::Touch*) {
    // Only the start of a touch is tested against the box, so this fires wherever the finger
    // lifts. The callback keeps a raw pointer to its owner, which must outlive its use.
    if (callback_) callback_(this);
}
