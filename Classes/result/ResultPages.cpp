/*
 * Helpers without state of their own for the result pages. Names from the reply first go through
 * replyPicture() or cardPicture(), which give "" for a name they refuse. setPicture() and
 * setCardPicture() take "" as no picture, so a caller can pass the result straight on. Null
 * sprites, labels and slots are ignored.
 */
#include "result/ResultPages.h"

#include "app/data/NumberText.h"
#include "app/data/ResourcePaths.h"
#include "app/sound/VQAudioEngine.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/TextureCache.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "engine/text/TextLabel.h"
#include "feature/FeatureSceneFiles.h"
#include "result/BattleResultData.h"
#include "result/BattleResultScene.h"

namespace {
const char* const kLogTag = "BattleResult";

bool allDigits(const std::string& text) {
    // Without this check an empty text would pass the loop and cardPicture() would build a path
    // with no id.
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}
}  // namespace

void ResultPages::click() { VQAudioEngine::sharedInstance()->playEffect(kClickSound); }

bool ResultPages::runTimeline(engine::TimelinePlayer* manager, const std::string& name) {
    return FeatureSceneFiles::runTimeline(manager, name);
}

std::string ResultPages::runningTimeline(const engine::TimelinePlayer* manager) {
    return manager ? manager->runningTimelineName() : std::string();
}

BattleResultData* ResultPages::record(const char* who) {
    auto* scene = BattleResultScene::runningAs<BattleResultScene>();
    BattleResultData* data = scene ? scene->getBattleResultData() : nullptr;
    if (!data) engine::Log::error(kLogTag, std::string(who) + ": no result scene with a record is running");
    return data;
}

std::string ResultPages::replyPicture(const std::string& relative) {
    if (!isSafeRelativeName(relative)) {
        // An empty name is not worth a log line; another refused name is logged without its text.
        if (!relative.empty()) engine::Log::error(kLogTag, "picture path refused");
        return std::string();
    }
    return "phtml/" + relative;
}

std::string ResultPages::cardPicture(const std::string& idText) {
    if (!allDigits(idText)) {
        if (!idText.empty()) engine::Log::error(kLogTag, "card id refused");
        return std::string();
    }
    // Id text "12" gives "phtml/sp/image/card/ss/12.png". Digits alone cannot add a folder or an
    // extension.
    return std::string(kCardPictureDir) + idText + ".png";
}

bool ResultPages::setPicture(engine::Sprite* sprite, const std::string& path) {
    if (!sprite || path.empty()) return false;
    engine::Texture* texture = engine::TextureCache::shared().addImage(path);
    if (!texture) return false;
    sprite->setTexture(texture);
    return true;
}

engine::Texture* ResultPages::setCardPicture(engine::Sprite* sprite, const std::string& path) {
    if (!sprite) return nullptr;
    engine::Texture* texture = path.empty() ? nullptr : engine::TextureCache::shared().addImage(path);
    // Set even when null, unlike setPicture(): a sprite used again must not go on showing the
    // previous card.
    sprite->setTexture(texture);
    return texture;
}

void ResultPages::setText(engine::TextLabel* label, const std::string& text) {
    if (label) label->setString(text);
}

void ResultPages::setNumber(engine::TextLabel* label, long long value) {
    setText(label, NumberText::formatInteger(value));
}

void ResultPages::fillPartySlot(engine::Node* slot, bool hasEntry, const std::string& cardId, bool alive) {
    if (!slot) return;
    // A missing tag-0 child and one that is not a sprite both end up null here, and the picture
    // steps are then skipped.
    auto* sprite = dynamic_cast<engine::Sprite*>(slot->getChildByTag(0));
    engine::Node* mark = slot->getChildByTag(1);
    if (!hasEntry) {
        if (sprite) sprite->setVisible(false);
        if (mark) mark->setVisible(false);
        return;
    }
    if (sprite) {
        setCardPicture(sprite, cardPicture(cardId));
        // 128 of 255 is about half brightness on each channel, which gives an even grey without
        // tinting the card.
        const uint8_t shade = alive ? 255 : 128;
        sprite->setColor(engine::Rgb8{shade, shade, shade});
    }
    if (mark) mark->setVisible(!alive);
}
