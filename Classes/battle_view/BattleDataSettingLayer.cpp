/*
 * Shows a loading screen made of a black backdrop, a centred picture and a label with growing
 * dots. setupImagePathsFromJSON turns the stored id into a list of picture paths; update steps
 * through that list and lengthens the label, and before the list exists it changes only the label.
 * The start and finish actions fade the screen in and out, and isFinishedAction lets a caller wait
 * for either fade by its tag.
 */
#include "battle_view/BattleDataSettingLayer.h"

#include <cmath>

#include "app/data/DataConverter.h"
#include "app/data/ResourcesManager.h"
#include "app/data/SaveDataManager.h"
#include "app/data/VQJSON.h"
#include "app/widgets/VQLabelBMFont.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"
#include "engine/action/Fade.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/gfx/Sprite.h"
#include "engine/node/ColorLayer.h"

namespace {

constexpr const char* kLabelText = "Now Loading";
constexpr const char* kFont = "fonts/gsan-serif-std.fnt";

// Accepts only ASCII letters, digits, underscore and hyphen. The piece becomes part of a file
// name, so a slash or dot in the stored id must not lead out of the picture directory.
bool isSafePiece(const std::string& piece) {
    if (piece.empty()) return false;
    for (char c : piece) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// The stored JSON's "loading_id" as text; "0" when the file or the key is missing.
std::string storedLoadingId() {
    // Without a battle system or its data manager the answer is "0" too, which picturesOfLoadingId
    // turns into the default picture.
    BattleSystem* system = BattleSystem::existingSystem();
    BattleDataManager* data = system ? system->getDataManager() : nullptr;
    if (!data) return "0";
    engine::RefPtr<SaveDataManager> saves(SaveDataManager::create());
    engine::RefDict* file = saves->loadPlist(data->getSaveDirPath() + BattleDataManager::JSON_FILE);
    auto* text = file ? file->getAs<engine::StringValue>(BattleDataManager::JSON_KEY) : nullptr;
    if (!text) return "0";
    engine::RefPtr<VQJSON> json(VQJSON::createWithJSONString(text->value()));
    return json ? json->getStringByKey("loading_id", "0") : std::string("0");
}

}  // namespace

BattleDataSettingLayer* BattleDataSettingLayer::create() { return engine::createWith<BattleDataSettingLayer>(); }

bool BattleDataSettingLayer::init() {
    if (!VQLayer::init()) return false;
    initSubLayers();
    return true;
}

void BattleDataSettingLayer::initSubLayers() {
    engine::Director& director = engine::Director::shared();
    setContentSize(director.visibleSize());
    setPosition(director.visibleOrigin());
    const engine::Size size = getContentSize();

    // Added first so that it lies beneath the picture. No field keeps it: the fades find it again
    // by its tag.
    engine::ColorLayer* black = engine::ColorLayer::create(engine::Rgba8{0, 0, 0, 255}, size.width, size.height);
    if (black) addChild(black, 0, COLOR_LAYER_TAG);

    mainSprite_ = engine::Sprite::create();
    if (mainSprite_) {
        mainSprite_->setPosition(size.width * 0.5f, size.height * 0.5f);
        addChild(mainSprite_.get());
    }

    // The font size follows the window's width: 640 gives 32, 960 gives 48.
    progressLabel_ = VQLabelBMFont::create(kLabelText, kFont, director.windowSize().width / 640.0f * 32.0f);
    if (progressLabel_) {
        progressLabel_->setAnchorPoint(engine::Vec2(0, 0.5f));
        progressLabel_->setPosition(10, progressLabel_->getContentSize().height);
        progressLabel_->setAlignment(engine::TextHAlignment::LEFT);
        addChild(progressLabel_.get());
    }
}

// Splits at "#" and drops refused pieces: "3#a/b#12" gives "3.png" and "12.png". An empty id, "0"
// or an id with no accepted piece gives "1.png", so the list is never empty.
std::vector<std::string> BattleDataSettingLayer::picturesOfLoadingId(const std::string& loadingId) {
    std::vector<std::string> names;
    if (!loadingId.empty() && loadingId != "0") {
        for (const std::string& piece : DataConverter::splitString(loadingId, "#")) {
            if (isSafePiece(piece)) names.push_back(piece + ".png");
        }
    }
    if (names.empty()) names.push_back("1.png");
    return names;
}

void BattleDataSettingLayer::setupImagePathsFromJSON() {
    engine::RefArray* paths = engine::RefArray::create();
    for (const std::string& name : picturesOfLoadingId(storedLoadingId())) {
        paths->append(engine::StringValue::create(ResourcesManager::makeFileUrl(kPictureDirectory, name)));
    }
    pathList_ = paths;
    // One before the first entry, so the next updateImage shows picture 0.
    pathIndex_ = -1;
}

void BattleDataSettingLayer::update(float) {
    // Counts calls, not seconds, as the frame time is ignored. Each call adds one dot: a count of
    // 3 reads "Now Loading...".
    totalElapsed_ += 1.0f;
    updateImage();
    if (progressLabel_) {
        const int dots = static_cast<int>(std::floor(totalElapsed_));
        progressLabel_->setString(kLabelText + std::string(static_cast<size_t>(dots > 0 ? dots : 0), '.'));
    }
}

void BattleDataSettingLayer::updateImage() {
    if (!pathList_ || !mainSprite_ || pathList_->count() == 0) return;
    // Wraps around: three pictures run 0, 1, 2, 0. With a single picture next equals the current
    // index after the first call, so the file is not loaded again.
    int next = pathIndex_ + 1;
    if (next >= static_cast<int>(pathList_->count())) next = 0;
    if (next == pathIndex_) return;
    pathIndex_ = next;
    auto* path = pathList_->atAs<engine::StringValue>(static_cast<size_t>(next));
    if (path) mainSprite_->initWithFile(path->value());
}

// Both nodes are made transparent first so that the fades have something to climb from. The
// backdrop's fade is the shorter, 0.45 s against 0.5 s, so waiting for the tagged picture fade
// covers both.
void BattleDataSettingLayer::playStartAction() {
    if (auto* black = dynamic_cast<engine::RgbaNode*>(getChildByTag(COLOR_LAYER_TAG))) {
        black->setOpacity(0);
        black->runAction(engine::Fade::createTo(0.45f, 255));
    }
    if (mainSprite_) {
        mainSprite_->setOpacity(0);
        engine::Action* fade = engine::Fade::createTo(0.5f, 255);
        fade->setTag(ACTION_ID_START);
        mainSprite_->runAction(fade);
    }
}

void BattleDataSettingLayer::playFinishAction() {
    // The label has no fade of its own and disappears at once.
    if (progressLabel_) progressLabel_->setVisible(false);
    if (auto* black = dynamic_cast<engine::RgbaNode*>(getChildByTag(COLOR_LAYER_TAG))) {
        black->runAction(engine::Fade::createTo(0.45f, 0));
    }
    if (mainSprite_) {
        engine::Action* fade = engine::Fade::createTo(0.5f, 0);
        fade->setTag(ACTION_ID_FINISH);
        mainSprite_->runAction(fade);
    }
}

// Looks only for a running action with this tag on the picture. It is therefore also true before
// the fade has been started, so play the action first and ask afterwards; without a picture it is
// true at once.
bool BattleDataSettingLayer::isFinishedAction(int tag) const {
    return !mainSprite_ || !mainSprite_->getActionByTag(tag);
}
