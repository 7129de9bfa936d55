#pragma once

#include <string>

#include "engine/core/Guard.h"
#include "engine/ui/Control.h"

namespace engine {

class EditBoxDelegate;
class NineSliceSprite;
class TextLabel;

// A text field over a 9-slice background. Headless there is no keyboard: a tap (touch-up
// inside) begins editing, and tests drive the rest through the simulate hooks. The text
// label shows the text, or the placeholder label while the text is empty. The journal
// ("ui" / "editBox") records begin, typing, return and end.
class EditBox : public Control {
public:
    // The values are the platform's (numeric is 2).
    enum class InputMode { ANY = 0, EMAIL_ADDRESS = 1, NUMERIC = 2, PHONE_NUMBER = 3, URL = 4, DECIMAL = 5, SINGLE_LINE = 6 };
    enum class InputFlag { PASSWORD = 0, SENSITIVE = 1, INITIAL_CAPS_WORD = 2, INITIAL_CAPS_SENTENCE = 3, INITIAL_CAPS_ALL_CHARACTERS = 4 };
    enum class ReturnType { DEFAULT = 0, DONE = 1, SEND = 2, SEARCH = 3, GO = 4 };

    static EditBox* create(const Size& size, NineSliceSprite* background);
    bool initWithSizeAndBackground(const Size& size, NineSliceSprite* background);

    const std::string& getText() const { return text_; }
    // Cut to the maximum length (in characters) when there is one.
    void setText(const std::string& text);
    int getMaxLength() const { return maxLength_; }
    // 0 or less: no limit. The current text is cut at once.
    void setMaxLength(int length);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolder(const std::string& text);

    void setFont(const std::string& name, float size);
    void setFontName(const std::string& name);
    void setFontSize(float size);
    void setFontColor(const Rgb8& color);
    void setPlaceholderFont(const std::string& name, float size);
    void setPlaceholderFontColor(const Rgb8& color);
    TextLabel* getTextLabel() const { return label_.get(); }
    TextLabel* getPlaceholderLabel() const { return placeholderLabel_.get(); }
    NineSliceSprite* getBackground() const { return background_.get(); }

    InputMode getInputMode() const { return inputMode_; }
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    InputFlag getInputFlag() const { return inputFlag_; }
    void setInputFlag(InputFlag flag) { inputFlag_ = flag; }
    ReturnType getReturnType() const { return returnType_; }
    void setReturnType(ReturnType type) { returnType_ = type; }

    EditBoxDelegate* getDelegate() const { return delegate_; }
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    bool isEditing() const { return editing_; }

    // --- Test hooks, as the keyboard would call them
    void simulateBegin();
    // Appends the text (cut to the maximum length) and tells the delegate.
    void simulateType(const std::string& text);
    // The return key: editing ends, then the delegate hears the return.
    void simulateReturn();
    void simulateEnd();

private:
    void refreshLabels();

    RefPtr<NineSliceSprite> background_;
    RefPtr<TextLabel> label_;
    RefPtr<TextLabel> placeholderLabel_;
    std::string text_;
    std::string placeholder_;
    int maxLength_ = 0;
    InputMode inputMode_ = InputMode::ANY;
    InputFlag inputFlag_ = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    ReturnType returnType_ = ReturnType::DEFAULT;
    EditBoxDelegate* delegate_ = nullptr;
    bool editing_ = false;
};

}  // namespace engine
