/*
 * Shows one sound as a tile and plays it on touch down. init only prepares touch handling, so
 * setupWithData must follow to supply the data, the size and the visible parts. onTouchBegan then
 * chooses between returning to the menu, a sound effect and background music. The path serves just
 * for the caption; the file to play is looked up by mapping number.
 */
#include "devtools/TestSoundItem.h"

#include <cstdio>

#include "app/framework/VQScene.h"
#include "app/sound/AudioManager.h"
#include "devtools/DevToolsControls.h"
#include "devtools/TestSoundScene.h"
#include "engine/director/Director.h"
#include "engine/node/ColorLayer.h"
#include "engine/text/TextLabel.h"

namespace {

// The file name of a path without ".mp3".
std::string shortName(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string suffix = ".mp3";
    // The length test comes first because the subtraction would wrap around for names shorter than
    // the suffix. "se/jump.mp3" gives "jump"; the match is case-sensitive.
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.erase(name.size() - suffix.size());
    return name;
}

}  // namespace

TestSoundItem* TestSoundItem::create() { return engine::createWith<TestSoundItem>(); }

bool TestSoundItem::init() {
    if (!engine::Layer::init()) return false;
    // Touches are left available to other nodes as well, even when they land on a tile.
    setSwallowsTouches(false);
    setTouchPriority(0);
    setTouchEnabled(true);
    return true;
}

void TestSoundItem::setupWithData(const TestSoundData& data, const engine::Rect& rect) {
    data_ = data;
    setContentSize(rect.size);
    // The rect's origin is the tile's top-left corner, not its bottom-left one.
    setAnchorPoint(engine::Vec2(0, 1));
    setPosition(rect.origin);

    const engine::Rgba8 background = data.isBack() ? engine::Rgba8{255, 255, 255, 255} : engine::Rgba8{0, 0, 0, 255};
    // 4 less in each direction and shifted by 2 leaves a rim of 2 on all sides: a 100 x 80 tile
    // gets a 96 x 76 fill, so neighbours look separated.
    engine::ColorLayer* tile = engine::ColorLayer::create(background, rect.size.width - 4, rect.size.height - 4);
    tile->setPosition(engine::Vec2(2, 2));
    addChild(tile);

    std::string text = "BACK";
    if (!data.isBack()) {
        char line[512];
        // An overlong name is cut to fit the buffer.
        std::snprintf(line, sizeof line, "[%d]\n%s", data.mapNumber, shortName(data.path).c_str());
        text = line;
    }
    label_ = engine::TextLabel::create(text, "Helvetica-Bold", 16 * DevToolsControls::designScale(), rect.size,
                                       engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    // The back tile is white, so its text is switched to black to be readable.
    if (data.isBack()) label_->setFontFillColor(engine::colors::black);
    label_->setPosition(engine::Vec2(rect.size.width / 2, rect.size.height / 2));
    addChild(label_);
}

void TestSoundItem::playSE() {
    AudioManager* audio = AudioManager::sharedManager();
    AUDIO_DATA sound;
    sound.file = audio->getFilenameWithMappingNo(data_.mapNumber);
    audio->pushEffectWithAudioData(sound);
}

void TestSoundItem::playBGM() {
    AudioManager* audio = AudioManager::sharedManager();
    AUDIO_DATA sound;
    sound.file = audio->getFilenameWithMappingNo(data_.mapNumber);
    // Apart from the music queue, this is the difference from playSE: music repeats.
    sound.loop = true;
    audio->pushBgmWithAudioData(sound);
}

bool TestSoundItem::onTouchBegan(engine::Touch* touch) {
    // In the node's own space the tile starts at (0, 0) whatever its anchor or scroll position, so
    // a plain size test suffices.
    const engine::Vec2 local = convertTouchToNodeSpace(touch);
    const engine::Size size = getContentSize();
    if (!engine::Rect(0, 0, size.width, size.height).containsPoint(local)) return false;
    if (data_.isBack()) {
        // The tile keeps no pointer to its scene, so it asks the director for the running one; if
        // that is no VQScene, nothing happens.
        if (auto* scene = dynamic_cast<VQScene*>(engine::Director::shared().runningScene()))
            scene->changeRunningLayerId(TestSoundScene::LAYER_CREATE_MENU);
        // Returning false leaves the touch unclaimed, although the menu has already been
        // requested.
        return false;
    }
    // A type other than TYPE_SE is played as music.
    if (data_.type == TestSoundData::TYPE_SE) {
        playSE();
    } else {
        playBGM();
    }
    return true;
}

// Nothing remains to be done here, since playback starts in onTouchBegan.
void TestSoundItem::onTouchEnded(engine::Touch* /*touch*/) {}
