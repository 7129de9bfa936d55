#pragma once

#include <string>

#include "engine/scenefile/NodeLoader.h"
#include "engine/text/TextLabel.h"

class VQLabelBMFont;
class VQLabelRollNumberDelegate;

// A number that counts from one value to another over about one second of frames, with
// prefix and suffix, drawn by a bitmap-font label that replaces the text label's own text
// when it enters the stage. Placed in scene files as a text label of class kClassName.
//
// actionRoll() starts from the number shown: callers set it first with
// setNowNumber(before) (and setBeforeNumber) when the roll should start at "before".
class VQLabelRollNumber : public engine::TextLabel {
public:
    enum RollType {
        ROLL_UP_INT = 0,
        ROLL_UP_DECIMAL = 1,  // one decimal
        ROLL_DOWN_INT = 2,
        ROLL_DOWN_DECIMAL = 3,
    };
    static constexpr const char* kClassName = "VQLabelRollNumber";
    static constexpr const char* kFontFile = "fonts/gsan-serif-std.fnt";

    static VQLabelRollNumber* create();
    // The loader a screen registers under kClassName for one read.
    static engine::NodeLoader* loader();

    // --- Queries
    // (after - before) / frames of one second, frames = lround(1 / animation interval).
    static float calcLoopAddNumber(float before, float after);
    bool isRollFinish() const { return now_ == after_; }

    virtual VQLabelRollNumberDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(VQLabelRollNumberDelegate* delegate) { delegate_ = delegate; }
    virtual const std::string& getPrefixStr() const { return prefix_; }
    virtual void setPrefixStr(const std::string& text) { prefix_ = text; }
    virtual const std::string& getSuffixStr() const { return suffix_; }
    virtual void setSuffixStr(const std::string& text) { suffix_ = text; }
    virtual int getRollType() const { return rollType_; }
    virtual void setRollType(int type) { rollType_ = type; }
    virtual float getBeforeNumber() const { return before_; }
    virtual void setBeforeNumber(float number) { before_ = number; }
    virtual float getAfterNumber() const { return after_; }
    virtual void setAfterNumber(float number) { after_ = number; }
    virtual float getNowNumber() const { return now_; }
    virtual void setNowNumber(float number) { now_ = number; }
    // The stored step when above 0, else the computed one when the numbers differ.
    virtual float getLoopAddNumber() const;
    virtual void setLoopAddNumber(float step) { step_ = step; }
    virtual VQLabelBMFont* getViewLabel() const { return viewLabel_; }
    virtual void setViewLabel(VQLabelBMFont* label);

    // --- Commands
    // Computes the step when none is set and rolls once per frame until the end value.
    void actionRoll();
    // Writes prefix, number and suffix into the view label ("%.0f" or "%.1f" by roll type).
    void drawNumber();
    // Jumps to the end value and draws it.
    void updateEnd();

    ~VQLabelRollNumber() override;
    void onEnter() override;
    // One frame of the roll: now moves toward the end by the step's size, never past it.
    void update(float dt) override;

private:
    std::string prefix_;
    std::string suffix_;
    int rollType_ = ROLL_UP_INT;
    float before_ = 0;
    float after_ = 0;
    float now_ = 0;
    float step_ = 0;  // 0: computed by actionRoll
    VQLabelBMFont* viewLabel_ = nullptr;  // retained; also a child once on stage
    VQLabelRollNumberDelegate* delegate_ = nullptr;
};
