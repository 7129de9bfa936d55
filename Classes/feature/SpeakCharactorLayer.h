#pragma once

#include <string>

#include "feature/FeatureCcbLayer.h"
#include "feature/SpeakData.h"

namespace engine {
class Sprite;
}

// One character on the story stage, read from "ccbi/speak/SpeakCharactorLayer.ccbi" (the
// three stage positions each read their own). The file has one timeline per face effect,
// named by the number; an effect the file lacks runs nothing and still becomes current.
class SpeakCharactorLayer : public FeatureCcbLayer {
public:
    static constexpr const char* kClassName = "SpeakCharactorLayer";
    static constexpr const char* kFile = "ccbi/speak/SpeakCharactorLayer.ccbi";
    static constexpr const char* kEmptyFace = "images/common/empty.png";

    static SpeakCharactorLayer* create();
    static SpeakCharactorLayer* createFromCcbi();
    ~SpeakCharactorLayer() override;

    static std::string picture(int charId);              // "phtml/sp/image/char/flash/<c>.png"
    static std::string facePicture(int charId, int face);  // "<c><face as three digits>.png"
    // Whether the same character is rebuilt for the next face effect.
    static bool isChangeFace(int current, int next);
    // The face picture number of a face effect.
    static int getFaceNumber(int effect);

    // --- Queries
    engine::Sprite* getCharacterSprite() const { return characterSprite_; }
    engine::Sprite* getCharacterFaceSprite() const { return faceSprite_; }
    int getLookAt() const { return lookAt_; }
    // The character and face effect on show; the facing field holds -1.
    SpeakData::characterData getData() const;

    // --- Commands
    void setCharacterSprite(engine::Sprite* sprite);      // retained
    void setCharacterFaceSprite(engine::Sprite* sprite);  // retained
    void setupWithData(const SpeakData::characterData& data);
    // 1 faces as drawn, 0 mirrored; other values change nothing.
    void setLookAt(int lookAt);

    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;

private:
    void showFace(int charId, int effect);

    int charId_ = -1;
    int effect_ = -1;
    int lookAt_ = -1;
    engine::Sprite* characterSprite_ = nullptr;
    engine::Sprite* faceSprite_ = nullptr;
};
