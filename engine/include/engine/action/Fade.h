#pragma once

#include <cstdint>

#include "engine/action/Action.h"

namespace engine {

class RgbaNode;

// Changes a colour node's opacity. Fade in runs 0 to 255 and fade out 255 to 0 whatever
// the node's opacity was; fade to runs from the node's opacity. Nodes without opacity
// are left alone (logged).
class Fade : public IntervalAction {
public:
    enum class Mode { In, Out, To };

    static Fade* createIn(float duration);
    static Fade* createOut(float duration);
    static Fade* createTo(float duration, uint8_t opacity);
    bool init(float duration, Mode mode, uint8_t opacity);

    Mode mode() const { return mode_; }
    // The opacity the fade ends at.
    uint8_t endOpacity() const;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    // Fade in and fade out reverse each other; fade to has no reverse.
    Fade* reverse() const override;
    std::string kind() const override;
    std::string journalValue() const override;

private:
    Mode mode_ = Mode::To;
    uint8_t opacity_ = 255;
    float from_ = 0;
    RgbaNode* node_ = nullptr;  // the target, when it has opacity
};

}  // namespace engine
