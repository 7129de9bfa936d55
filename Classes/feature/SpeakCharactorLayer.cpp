/*
 * Shows one character of a talk: body picture, face picture, timeline and facing. setupWithData
 * drives it all, comparing the new data with the stored character and effect to decide whether the
 * pictures must be rebuilt. isChangeFace makes that decision for an unchanged character, and
 * getFaceNumber maps an effect to the face file that showFace loads. The comparison must come
 * before the stored effect is updated.
 */
#include "feature/SpeakCharactorLayer.h"

#include <cstdio>

#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/Log.h"
#include "feature/FeatureSceneFiles.h"

SpeakCharactorLayer* SpeakCharactorLayer::create() { return engine::createWith<SpeakCharactorLayer>(); }

SpeakCharactorLayer* SpeakCharactorLayer::createFromCcbi() {
    return readLayer<SpeakCharactorLayer>(kFile, kClassName);
}

SpeakCharactorLayer::~SpeakCharactorLayer() {
    engine::safeRelease(characterSprite_);
    engine::safeRelease(faceSprite_);
}

std::string SpeakCharactorLayer::picture(int charId) {
    return "phtml/sp/image/char/flash/" + std::to_string(charId) + ".png";
}

// Character 12 with face 5 gives ".../12005.png", next to the body's ".../12.png". The buffer
// holds a 32-bit int with its sign and terminator.
std::string SpeakCharactorLayer::facePicture(int charId, int face) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", face);
    return "phtml/sp/image/char/flash/" + std::to_string(charId) + digits + ".png";
}

// Effects fall into groups that share a look, and moving within a group needs no rebuild. From 7
// to 10 the result is false; from 5 to 10 it is true. Next effects 0, 2, 3 and 4 never ask for a
// rebuild.
bool SpeakCharactorLayer::isChangeFace(int current, int next) {
    // A negative next effect compares as a large unsigned number: always a change.
    const unsigned t = static_cast<unsigned>(next);
    // True unless the current effect is in the list of those that already show the wanted face.
    auto except = [current](std::initializer_list<int> same) {
        for (int s : same)
            if (current == s) return false;
        return true;
    };
    switch (t) {
        case 0: case 2: case 3: case 4:
            return false;
        case 1: case 11: case 14: case 16:
            return except({1, 11, 14});
        case 5:
            return except({5});
        case 6:
            return except({6});
        case 7: case 10:
            return except({7, 10});
        case 8: case 15:
            return except({8, 15});
        case 9:
            return except({9});
        case 12: case 13:
            return except({12, 13});
        default:
            return true;
    }
}

// Effects 7 and 10 share face 2, and 8 and 15 share face 5, in step with their groups in
// isChangeFace. Change the two methods together, or a face may stay on show when it should be
// replaced.
int SpeakCharactorLayer::getFaceNumber(int effect) {
    switch (effect) {
        case 5: return 1;
        case 6: return 6;
        case 7: return 2;
        case 8: return 5;
        case 9: return 3;
        case 10: return 2;
        case 12: return 4;
        case 15: return 5;
        default: return 0;  // 11, 13, 14 and any other
    }
}

SpeakData::characterData SpeakCharactorLayer::getData() const {
    SpeakData::characterData data;
    data.charId = charId_;
    // setLookAt ignores -1, so passing this result to setupWithData leaves the facing as it is.
    data.lookAt = -1;
    data.effectNo = effect_;
    return data;
}

void SpeakCharactorLayer::setCharacterSprite(engine::Sprite* sprite) { engine::assignRetained(characterSprite_, sprite); }

void SpeakCharactorLayer::setCharacterFaceSprite(engine::Sprite* sprite) { engine::assignRetained(faceSprite_, sprite); }

// The empty picture stands in when the effect is 0 or negative, or when the character's face
// picture does not load, so the former face does not linger.
void SpeakCharactorLayer::showFace(int charId, int effect) {
    engine::Texture* face = effect > 0 ? FeatureSceneFiles::picture(facePicture(charId, getFaceNumber(effect))) : nullptr;
    if (!face) face = FeatureSceneFiles::picture(kEmptyFace);
    if (!faceSprite_) return;
    faceSprite_->setTexture(face);
    // Faces and the empty picture may differ in size, so the rect is set to the whole of the new
    // texture.
    if (face) faceSprite_->setTextureRect(engine::Rect(0, 0, face->contentSize().width, face->contentSize().height));
}

// Take character 12 at effect 5. Effect 6 for the same character rebuilds the pictures with face
// 006, stores 6 and runs timeline "6". A following effect 0 then keeps pictures, timeline and
// stored effect, and applies just the facing.
void SpeakCharactorLayer::setupWithData(const SpeakData::characterData& data) {
    if (data.charId != charId_ || isChangeFace(effect_, data.effectNo)) {
        charId_ = data.charId;
        // Id 0 marks an empty place: the layer is hidden and keeps its old pictures. A later
        // non-zero id differs from the stored 0, so that branch makes it visible again.
        if (data.charId == 0) {
            setVisible(false);
        } else {
            setVisible(true);
            FeatureSceneFiles::setPicture(characterSprite_, picture(data.charId));
            showFace(data.charId, data.effectNo);
        }
    }
    if (data.effectNo != 0) {
        effect_ = data.effectNo;
        runTimeline(std::to_string(data.effectNo));
    }
    setLookAt(data.lookAt);
}

void SpeakCharactorLayer::setLookAt(int lookAt) {
    if (lookAt != 0 && lookAt != 1) return;
    // lookAt_ starts at -1, so the first valid value always sets the scale; after that a repeated
    // value leaves it alone.
    if (lookAt != lookAt_) setScaleX(lookAt == 1 ? 1.0f : -1.0f);
    lookAt_ = lookAt;
}

bool SpeakCharactorLayer::onAssignCCBMemberVariable(engine::RefObject*, const std::string& name, engine::Node* node) {
    const bool body = name == "characterSprite";
    // Other names are refused before the cast, so a node that is rightly no sprite does not trip
    // the assertion.
    if (!body && name != "characterFaceSprite") return false;
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    SOFT_ASSERT(sprite, name + " is no sprite");
    if (body)
        setCharacterSprite(sprite);
    else
        setCharacterFaceSprite(sprite);
    return true;
}
