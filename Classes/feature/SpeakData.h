#pragma once

#include <string>
#include <vector>

#include "engine/core/RefObject.h"

class VQJSON;

// One story talk as the server's reply writes it: the messages in order, each with a
// background, a screen effect, four character slots for three stage positions, a name
// plate and the body, and the page to return to. Message keys carry the message number
// (1 for the first) right after the base name ("BODY1").
//
// Made with a plain new (reference count 1) and owned by the story scene.
class SpeakData : public engine::RefObject {
public:
    struct characterData {
        int charId = 0;   // 0: nobody
        int lookAt = 0;   // 1 for the left and centre-left slots, 0 for the others
        int effectNo = 0; // the face effect
    };
    struct nameData {
        std::string name;
        int position = 0;  // 1 left, 2 right, anything else centre
    };
    struct textData {
        std::string text;
        int size = 0;  // the font size
    };
    struct backgroundData {
        int number = -1;
    };
    struct effectData {
        int number = 0;
    };
    struct scenarioData {
        backgroundData background;
        effectData effect;
        characterData left;
        characterData centerLeft;
        characterData centerRight;
        characterData right;
        nameData name;
        textData text;
    };
    // Stage positions of getCharacterDataWithIndex.
    enum Position { POSITION_LEFT = 1, POSITION_RIGHT = 2, POSITION_CENTER = 3 };

    SpeakData() = default;

    virtual void setup(VQJSON* json);
    virtual std::string getResultUrl() const { return resultUrl_; }
    virtual int getSpeakNum() const { return speakNum_; }
    virtual void setSpeakNum(int count) { speakNum_ = count; }

    // Copies of message index (0 first); defaults outside the list.
    int getBackgroundDataWithIndex(int index) const;
    int getEffectDataWithIndex(int index) const;
    nameData getNameDataWithIndex(int index) const;
    textData getTextDataWithIndex(int index) const;
    // Position 3 is the centre-right slot unless its id is 0, then the centre-left one.
    characterData getCharacterDataWithIndex(int index, int position) const;
    // The index equals the message count or the number of stored messages.
    bool isTalkEnd(int index) const;
    size_t storedCount() const { return scenes_.size(); }

private:
    const scenarioData* at(int index) const;

    std::string resultUrl_;
    int speakNum_ = 0;
    std::vector<scenarioData> scenes_;
};
