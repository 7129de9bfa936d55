/*
 * Holds the talk's background picture and the three nodes that mark where characters stand.
 * Reading the scene file hands these nodes to onAssignCCBMemberVariable, which retains them
 * through the setters until the destructor releases them. After that, setupWithData swaps the
 * picture by number and getCharactorPositionNode translates a SpeakData position into its node.
 */
#include "feature/SpeakBackgroundLayer.h"

#include "engine/gfx/Sprite.h"
#include "engine/platform/Log.h"
#include "feature/FeatureSceneFiles.h"
#include "feature/SpeakData.h"

SpeakBackgroundLayer* SpeakBackgroundLayer::create() { return engine::createWith<SpeakBackgroundLayer>(); }

SpeakBackgroundLayer* SpeakBackgroundLayer::createFromCcbi() {
    return readLayer<SpeakBackgroundLayer>(kFile, kClassName);
}

bool SpeakBackgroundLayer::init() {
    if (!FeatureCcbLayer::init()) return false;
    // Background -1 stands for none shown yet, so the first real number differs from it and loads
    // its picture.
    current_ = -1;
    return true;
}

SpeakBackgroundLayer::~SpeakBackgroundLayer() {
    engine::safeRelease(bgSprite_);
    engine::safeRelease(left_);
    engine::safeRelease(center_);
    engine::safeRelease(right_);
}

std::string SpeakBackgroundLayer::picture(int number) {
    return "phtml/sp/image/story/bg/" + std::to_string(number) + ".png";
}

// The position codes are those of SpeakData, so the same code selects both a character's data and
// its node. The result is also null when the file did not bind that position.
engine::Node* SpeakBackgroundLayer::getCharactorPositionNode(int position) const {
    switch (position) {
        case SpeakData::POSITION_LEFT:
            return left_;
        case SpeakData::POSITION_RIGHT:
            return right_;
        case SpeakData::POSITION_CENTER:
            return center_;
        default:
            return nullptr;
    }
}

void SpeakBackgroundLayer::setBgSprite(engine::Sprite* sprite) { engine::assignRetained(bgSprite_, sprite); }
void SpeakBackgroundLayer::setCharaPositionLeft(engine::Node* node) { engine::assignRetained(left_, node); }
void SpeakBackgroundLayer::setCharaPositionCenter(engine::Node* node) { engine::assignRetained(center_, node); }
void SpeakBackgroundLayer::setCharaPositionRight(engine::Node* node) { engine::assignRetained(right_, node); }

// Skips the load when the number is already current. After init, 3 loads ".../bg/3.png" and makes
// 3 current; a second 3 returns at once, so consecutive pages with one background cost a single
// load.
void SpeakBackgroundLayer::setupWithData(int number) {
    if (number == current_) return;
    current_ = number;
    FeatureSceneFiles::setPicture(bgSprite_, picture(number));
}

bool SpeakBackgroundLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string& name,
                                                     engine::Node* node) {
    if (name == "bgSprite") {
        // The cast gives null for a node of another type, which the assertion below checks for.
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        SOFT_ASSERT(sprite, name + " is no sprite");
        setBgSprite(sprite);
        return true;
    }
    // Positions stay plain nodes with no cast, since they serve as anchors and need no sprite
    // features.
    if (name == "charaPositionLeft") {
        setCharaPositionLeft(node);
        return true;
    }
    if (name == "charaPositionCenter") {
        setCharaPositionCenter(node);
        return true;
    }
    if (name == "charaPositionRight") {
        setCharaPositionRight(node);
        return true;
    }
    return false;
}
