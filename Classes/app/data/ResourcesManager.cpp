/*
 * Turns ids, attributes and folder numbers into resource paths and holds the little state that
 * goes with them. The static helpers depend on no stored choice, while the resolution group, the
 * skeleton staging and the motion cache live in the one shared manager. For a battle, the staging
 * must be installed before character files are copied or the cache is created, and the cache must
 * exist before it is set up. Without a staging the copy calls do nothing and no cache is kept.
 */
#include "app/data/ResourcesManager.h"

#include "app/data/NumberText.h"
#include "app/data/VQFileUtils.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/gfx/FrameCache.h"
#include "engine/platform/Log.h"
#include "engine/platform/Plist.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/gfx/NineSliceSprite.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace {

std::string attributePicture(const char* prefix, int attribute, const char* suffix) {
    // An attribute outside 1 to 6 still yields a name from the set: 0 or 7 with the prefix "gage"
    // gives "gage1.png".
    if (attribute < 1 || attribute > 6) attribute = 1;
    return prefix + NumberText::formatInteger(attribute) + suffix;
}

}  // namespace

// Built on first use and never deleted. The reset hook is registered in the same initialiser, so
// it is registered once, and it clears the state while pointers held by callers stay valid.
ResourcesManager* ResourcesManager::sharedManager() {
    static ResourcesManager* instance = [] {
        auto* manager = new ResourcesManager();
        engine::registerTestReset("ResourcesManager", [manager] { manager->resetForTests(); });
        return manager;
    }();
    return instance;
}

void ResourcesManager::setResorutionGroupSize() {
    engine::View* view = engine::Director::shared().view();
    // With no view the width counts as 0, which falls to the small group below.
    const float frameWidth = view ? view->frameSize().width : 0.0f;
    if (!view) engine::Log::error("ResourcesManager", "no drawing view; small resolution group chosen");
    // The comparison is strict: a frame 320 wide takes the small group, one 321 wide the large.
    if (frameWidth > 320) {
        groupSize_ = engine::Size(640, 1136);
        directoryName_ = LARGE_DIRECTORY;
    } else {
        groupSize_ = engine::Size(320, 480);
        directoryName_ = SMALL_DIRECTORY;
    }
}

// Only the name is emptied; the group size keeps its value until the next choice or a test reset.
void ResourcesManager::cleanResorutionGroupSize() { directoryName_.clear(); }

std::string ResourcesManager::makeFileUrl(const std::string& directory, const std::string& file) {
    return directory + "/" + file;
}

std::string ResourcesManager::makeSpriteFrameName(const std::string& directory, const std::string& frame) {
    return directory + "/" + frame;
}

std::string ResourcesManager::getFrameFileNameByAttribute(int attribute) {
    return attributePicture("unit_frame-", attribute, ".png");
}

std::string ResourcesManager::getMarkFileNameByAttribute(int attribute) {
    return attributePicture("attr_mark", attribute, ".png");
}

std::string ResourcesManager::getGaugeFileNameByAttribute(int attribute) {
    return attributePicture("gage", attribute, ".png");
}

engine::RefDict* ResourcesManager::getBackGroundFileNameByID(int id) {
    const std::string number = NumberText::formatInteger(id);
    engine::RefDict* names = engine::RefDict::create();
    // The suffix counts from the front, 1 for the floor and 3 for the farthest layer, so id 12 has
    // "12-3.png" at the very back.
    names->set("bg_most_back", engine::StringValue::create(makeFileUrl("images/battle_bg", number + "-3.png")));
    names->set("bg_back", engine::StringValue::create(makeFileUrl("images/battle_bg", number + "-2.png")));
    names->set("bg_floor", engine::StringValue::create(makeFileUrl("images/battle_bg", number + "-1.png")));
    return names;
}

void ResourcesManager::addSpriteFrameCacheWithFile(const char* directory, const char* plist) {
    // Checked before the path is built, because making a string from a null pointer is undefined.
    if (!plist) return;
    const std::string path = directory ? makeFileUrl(directory, plist) : std::string("images/") + plist;
    engine::FrameCache::shared().addFramesFromFile(path);
}

void ResourcesManager::removeSpriteFrameCachesByUnused() { engine::FrameCache::shared().removeUnusedFrames(); }

engine::RefDict* ResourcesManager::loadPlist(const std::string& path) { return engine::Plist::dictFromFile(path); }

// Appends straight to the writable path, so that path must end in a slash. Any number yields a
// path, but createDirectoryOfBattleTemp makes only 1 to 11 and 999.
std::string ResourcesManager::battleTempFolderPath(int folderNumber) {
    return VQFileUtils::writablePathForApp() + "battle_tmp/spine/" + NumberText::formatInteger(folderNumber);
}

void ResourcesManager::createDirectoryOfBattleTemp() {
    VQFileUtils::forgetCopies();
    const std::string temp = VQFileUtils::writablePathForApp() + "battle_tmp/";
    // Inside a folder made just now nothing is there yet: each folder is made without a look.
    const bool fresh = VQFileUtils::makeNewDirectory(temp);
    auto create = [fresh](const std::string& path) {
        // Under a fresh root makeNewDirectory is tried first, with createDirectory as the fallback
        // when it fails; under an existing root createDirectory handles every folder.
        if (!fresh || !VQFileUtils::makeNewDirectory(path)) VQFileUtils::createDirectory(path);
    };
    const std::string spine = temp + "spine";
    // The parent comes before the numbered folders that sit inside it.
    create(spine);
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 999}) create(spine + "/" + NumberText::formatInteger(n));
}

void ResourcesManager::copyCharacterTextureFiles(engine::RefArray* characters) {
    if (staging_) staging_->copyCharacterTextureFiles(characters);
}

void ResourcesManager::copyCharacterMotionFiles(engine::RefArray* characters) {
    if (staging_) staging_->copyCharacterMotionFiles(characters);
}

void ResourcesManager::initMotionResources() {
    // The old cache is let go before the new one is requested, so the manager does not hold two
    // battles' skeletons at once.
    cleanMotionResources();
    if (staging_) engine::assignRetained(motionResources_, staging_->createCache());
}

// Has an effect only after initMotionResources has stored a cache.
void ResourcesManager::setupMotionResources() {
    if (motionResources_) motionResources_->setupCharactersSpineData();
}

void ResourcesManager::cleanMotionResources() { engine::safeRelease(motionResources_); }

engine::Slider* ResourcesManager::createSlider(float minimum, float maximum, int tag) {
    const char* dir = "images/common";
    engine::Slider* slider = engine::Slider::create(makeFileUrl(dir, "ex_sliderTrack.png"),
                                                    makeFileUrl(dir, "ex_sliderProgress.png"),
                                                    makeFileUrl(dir, "ex_sliderThumb.png"));
    if (!slider) return nullptr;
    slider->setMinimumValue(minimum);
    slider->setMaximumValue(maximum);
    slider->setTag(tag);
    return slider;
}

engine::Button* ResourcesManager::createButton(const std::string& title, int tag, float fontSize) {
    const char* dir = "images/common";
    engine::NineSliceSprite* background = engine::NineSliceSprite::create(makeFileUrl(dir, "ex_button.png"));
    if (!background) return nullptr;
    // The font follows the window width against a design 640 wide: at 320 the factor is 0.5 and
    // size 24 becomes 12.
    const float scale = engine::Director::shared().windowSize().width / 640.0f;
    engine::TextLabel* label = engine::TextLabel::create(title, "Helvetica-Bold", fontSize * scale);
    label->setColor(engine::colors::white);
    engine::Button* button = engine::Button::create(label, background);
    if (!button) return nullptr;
    // This picture is optional: without it the button is still returned, with no highlighted
    // background set here.
    if (engine::NineSliceSprite* highlighted = engine::NineSliceSprite::create(makeFileUrl(dir, "ex_button_hl.png")))
        button->setBackgroundSpriteForState(highlighted, engine::Control::State::HIGHLIGHTED);
    button->setTag(tag);
    return button;
}

void ResourcesManager::resetForTests() {
    groupSize_ = engine::Size();
    directoryName_.clear();
    cleanMotionResources();
    // Forgotten, not released, as the manager does not own it; a test that needs copies or a cache
    // must install one again.
    staging_ = nullptr;
}
