/*
 * Builds the active-time strip and keeps its eleven icons in step with the battle. The icons are
 * made in init(), become children in setupIcons() and get their characters in
 * setupIconsForEnemiesByStageNum(); later calls find each character through the number its icon
 * holds. Unit changes, revival and leaving the stage touch party icons alone, while updateIcons()
 * and the wait-back pass walk over all of them. The battle-end marker is separate from the icons
 * and can be put on any node.
 */
#include "battle_view/BattleATLayer.h"

#include "app/data/ResourcesManager.h"
#include "app/widgets/VQLabelBMFont.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleEndMonitor.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleSystem.h"
#include "battle/BattleUnit.h"
#include "battle_view/BattleATIcon.h"
#include "engine/action/Eased.h"
#include "engine/action/Rotate.h"
#include "engine/director/Director.h"
#include "engine/gfx/Sprite.h"

namespace {

BattleDataManager* dataManager() {
    BattleSystem* system = BattleSystem::existingSystem();
    return system ? system->getDataManager() : nullptr;
}

// Resolved anew on each call, so a change in the data manager is seen at once; null without a
// battle or a matching character.
BattleCharacter* characterOfIcon(BattleATIcon* icon) {
    BattleDataManager* data = dataManager();
    return data ? data->getCharacterByNumber(icon->getTargetCharacterNumber()) : nullptr;
}

}  // namespace

BattleATLayer::~BattleATLayer() {
    if (icons_) icons_->removeAll();
}

bool BattleATLayer::init() {
    if (!engine::Layer::init()) return false;
    setupSubLayers();
    icons_ = engine::RefArray::create();
    for (int i = 0; i < kIconCount; ++i) {
        BattleATIcon* icon = BattleATIcon::create();
        // One failed icon fails the whole strip, so a strip that was set up holds all eleven
        // slots.
        if (!icon) return false;
        icons_->append(icon);
    }
    return true;
}

void BattleATLayer::setupSubLayers() {
    // Loaded first, because the action spot below asks for its sprite frame by name.
    ResourcesManager::addSpriteFrameCacheWithFile(nullptr, "battle_pack.plist");
    const engine::Rect rect = getLayerRect();
    if (engine::Sprite* header = engine::Sprite::create(ResourcesManager::makeFileUrl("images/battle", "battle-haeder.png"))) {
        header->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        header->setPosition(rect.origin.x + rect.size.width * 0.5f, rect.origin.y + rect.size.height * 0.5f);
        addChild(header);
    }
    // The label size grows with the window: 12 at a width of 640, 24 at 1280.
    const float size = engine::Director::shared().windowSize().width / 640.0f * 12.0f;
    struct Side { const char* text; float y; engine::Rgb8 color; };
    for (const Side& side : {Side{"ENEMY", 23, engine::Rgb8{255, 20, 20}}, Side{"PLAYER", 2, engine::Rgb8{15, 255, 255}}}) {
        if (VQLabelBMFont* label = VQLabelBMFont::create(side.text, "fonts/gsan-serif-std.fnt", size)) {
            label->setAnchorPoint(engine::Vec2(0, 0));
            label->setPosition(10, side.y);
            label->setColor(side.color);
            addChild(label);
        }
    }
    if (engine::Sprite* spot = engine::Sprite::createWithSpriteFrameName(
            ResourcesManager::makeSpriteFrameName("images/battle_pack", "action.png"))) {
        spot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        spot->setPosition(592, 54);
        addChild(spot);
    }
}

void BattleATLayer::setupIcons() {
    for (engine::RefObject* o : engine::each(icons_.get())) {
        auto* icon = static_cast<BattleATIcon*>(o);
        // The parent check keeps a second call from adding an icon twice.
        if (!icon->getParent()) addChild(icon);
    }
}

// The wave index is not used; the enemies are those the data manager holds for the current stage.
void BattleATLayer::setupIconsForEnemiesByStageNum(int) {
    BattleDataManager* data = dataManager();
    if (!data) return;
    engine::RefArray* units = data->getUnits();
    engine::RefArray* enemies = data->getEnemiesOfStage();
    const size_t unitCount = units ? units->count() : 0;
    const size_t enemyCount = enemies ? enemies->count() : 0;
    for (size_t i = 0; i < icons_->count(); ++i) {
        auto* icon = static_cast<BattleATIcon*>(icons_->at(i));
        BattleCharacter* character = nullptr;
        if (i < kUnitIconCount) {
            // With four units, icon 4 takes the dummy numbered 5, as dummy numbers count from 1.
            character = i < unitCount ? static_cast<BattleCharacter*>(units->at(i))
                                      : data->getDummyBattleUnit(static_cast<unsigned>(i + 1));
        } else {
            // Enemy slots start at icon 6. With three enemies, icon 8 takes enemy 2 and icon 9 the
            // dummy numbered 10.
            const size_t e = i - kUnitIconCount;
            character = e < enemyCount ? static_cast<BattleCharacter*>(enemies->at(e))
                                       : data->getDummyBattleEnemy(static_cast<unsigned>(i + 1));
        }
        // Without even a dummy the icon keeps its former binding.
        if (!character) continue;
        icon->setupWithCharacter(character);
        // Has to follow the setup, which parks the icon out of view and would undo this placement.
        icon->setPositionAtStoppingWait();
    }
}

void BattleATLayer::updateIcons(float dt) {
    for (engine::RefObject* o : engine::each(icons_.get())) static_cast<BattleATIcon*>(o)->update(dt);
}

// The first match in slot order wins, party before enemies. Icons not yet bound hold number 0, so
// asking for 0 can return one of them.
BattleATIcon* BattleATLayer::getATIcon(unsigned number) const {
    for (engine::RefObject* o : engine::each(icons_.get())) {
        auto* icon = static_cast<BattleATIcon*>(o);
        if (icon->getTargetCharacterNumber() == number) return icon;
    }
    return nullptr;
}

BattleATIconViews* BattleATLayer::getATIconByCharacterNumber(unsigned number) { return getATIcon(number); }

void BattleATLayer::playIconMotion(unsigned number, int motionId) {
    if (BattleATIcon* icon = getATIcon(number)) icon->playMotion(motionId);
}

void BattleATLayer::changeBattleUnit() {
    for (engine::RefObject* o : engine::each(icons_.get())) {
        auto* icon = static_cast<BattleATIcon*>(o);
        BattleCharacter* character = characterOfIcon(icon);
        // Enemy icons are left alone; they are rebound with the wave.
        if (!character || !character->isUnit()) continue;
        if (!character->isAlive() || character->getPositionStatus() != BattleCharacter::POSITION_STATUS_FIELD) {
            icon->dropoutBattle();
        } else if (!icon->isEnable()) {
            // Reached only for a living fielded unit whose icon is disabled. The setup enables the
            // icon, which enterBattle() needs; icons already enabled are skipped, so their motion
            // runs on undisturbed.
            icon->setupWithCharacter(character);
            icon->enterBattle();
        }
    }
}

void BattleATLayer::setupResurrection() {
    for (engine::RefObject* o : engine::each(icons_.get())) {
        auto* icon = static_cast<BattleATIcon*>(o);
        BattleCharacter* character = characterOfIcon(icon);
        // Rebinds the whole party, whether its icons are enabled or not; a benched unit's icon
        // comes out disabled, because the setup goes by the position status.
        if (character && character->isUnit()) icon->setupWithCharacter(character);
    }
}

void BattleATLayer::getOutIcons() {
    for (engine::RefObject* o : engine::each(icons_.get())) {
        auto* icon = static_cast<BattleATIcon*>(o);
        BattleCharacter* character = characterOfIcon(icon);
        if (character && character->isUnit()) icon->getOutForView();
    }
}

void BattleATLayer::updateSetupStage(int) { setupBattleEndCount(this); }

void BattleATLayer::setupBattleEndCount(engine::Node* node) {
    if (!node) return;
    // Removed before the limits are checked, so repeated calls do not stack markers and a battle
    // without limits loses the old one.
    node->removeChildByTag(kBattleEndCountTag);
    BattleSystem* system = BattleSystem::existingSystem();
    BattleEndMonitor* monitor = system ? system->getEndMonitor() : nullptr;
    if (!monitor || !(monitor->isLimitWaitEnable() || monitor->isLimitTimeEnable())) return;
    engine::Sprite* marker = engine::Sprite::create(ResourcesManager::makeFileUrl("images/battle", "battletime.png"));
    if (!marker) return;
    marker->setAnchorPoint(engine::Vec2(0, 0));
    marker->setPosition(2, 0);
    marker->setScaleY(1.4f);
    // Starts turned by 250 degrees and swings to 0 in half a second, slowing towards the end.
    marker->setRotation(250);
    node->addChild(marker, 0, kBattleEndCountTag);
    marker->runAction(engine::Eased::create(engine::Rotate::createTo(0.5f, 0), engine::Easing::out(2)));
}

void BattleATLayer::setupForAfterPlay() {
    for (engine::RefObject* o : engine::each(icons_.get())) {
        auto* icon = static_cast<BattleATIcon*>(o);
        BattleCharacter* character = characterOfIcon(icon);
        // Characters with no pending wait-back are skipped, so their icons do not play the hit
        // figure.
        if (!character || !(character->getWaitBack() > 0.0f)) continue;
        // Lands on the restart wait while an AT-stopping ailment holds, else on the wait.
        icon->playWaitBack(character->applyWaitBack());
    }
}
