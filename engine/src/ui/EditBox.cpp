/*
 * Holds a single editable text with a length limit and shows either it or a placeholder over a
 * background. Text changes pass through setText, which cuts the string and refreshes both labels.
 * A touch released inside the box begins an edit, and the simulate methods drive typing, return
 * and end from code. These record each step in the journal and then tell the delegate, if there is
 * one.
 */
#include "engine/ui/EditBox.h"

#include "engine/gfx/NineSliceSprite.h"
#include "engine/testing/Journal.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/EditBoxDelegate.h"

namespace engine {

namespace {
// The text cut to at most `length` UTF-8 characters.
std::string cutToCharacters(const std::string& text, int length) {
    // A limit of zero or less means no limit.
    if (length <= 0) return text;
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character, so the cut falls only before a start
        // byte: "héllo" at limit 2 gives "hé", which is three bytes.
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && count++ == length) return text.substr(0, i);
    }
    return text;
}
}  // namespace

EditBox* EditBox::create(const Size& size, NineSliceSprite* background) {
    auto* box = new EditBox();
    if (!box->initWithSizeAndBackground(size, background)) {
        box->release();
        return nullptr;
    }
    return autoreleased(box);
}

bool EditBox::initWithSizeAndBackground(const Size& size, NineSliceSprite* background) {
    if (!Control::init()) return false;
    setContentSize(size);
    const Vec2 centre(size.width / 2, size.height / 2);
    background_ = background ? background : NineSliceSprite::create();
    background_->setPreferredSize(size);
    background_->setPosition(centre);
    addChild(background_.get(), 0);
    // Text takes two thirds of the box height, so a box 30 high gets font size 20.
    label_ = TextLabel::create("", "Arial", size.height * 2 / 3);
    placeholderLabel_ = TextLabel::create("", "Arial", size.height * 2 / 3);
    for (TextLabel* l : {label_.get(), placeholderLabel_.get()}) {
        // Anchoring at the left edge and half height keeps the text starting at the left and
        // vertically centred, whatever its length.
        l->setAnchorPoint(Vec2(0, 0.5f));
        l->setPosition(0, size.height / 2);
        addChild(l, 1);
    }
    placeholderLabel_->setFontFillColor(Rgb8{128, 128, 128});
    addTarget([this](RefObject*, ControlEvent) { simulateBegin(); }, eventBit(ControlEvent::TOUCH_UP_INSIDE));
    refreshLabels();
    return true;
}

void EditBox::setText(const std::string& text) {
    text_ = cutToCharacters(text, maxLength_);
    refreshLabels();
}

void EditBox::setMaxLength(int length) {
    maxLength_ = length;
    // Cuts the current text to the new limit at once; raising the limit later does not bring the
    // lost characters back.
    setText(text_);
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refreshLabels();
}

void EditBox::setFont(const std::string& name, float size) {
    label_->setFontName(name);
    label_->setFontSize(size);
}

void EditBox::setFontName(const std::string& name) { label_->setFontName(name); }

void EditBox::setFontSize(float size) { label_->setFontSize(size); }

void EditBox::setFontColor(const Rgb8& color) { label_->setFontFillColor(color); }

void EditBox::setPlaceholderFont(const std::string& name, float size) {
    placeholderLabel_->setFontName(name);
    placeholderLabel_->setFontSize(size);
}

void EditBox::setPlaceholderFontColor(const Rgb8& color) { placeholderLabel_->setFontFillColor(color); }

void EditBox::refreshLabels() {
    label_->setString(text_);
    placeholderLabel_->setString(placeholder_);
    label_->setVisible(!text_.empty());
    placeholderLabel_->setVisible(text_.empty());
}

void EditBox::simulateBegin() {
    // A repeated begin is ignored, so the delegate hears one begin per edit.
    if (editing_) return;
    // The delegate may release the box during its call, so the box is held until the method
    // returns.
    RetainGuard self(this);
    editing_ = true;
    Journal::shared().record("ui", "editBox", {{"op", "begin"}, {"tag", std::to_string(getTag())}});
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::simulateType(const std::string& text) {
    RetainGuard self(this);
    // Appends first and then applies the limit, so the delegate receives the text after cutting.
    // Calling setText directly does not notify it.
    setText(text_ + text);
    Journal::shared().record("ui", "editBox", {{"op", "type"}, {"tag", std::to_string(getTag())}});
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::simulateReturn() {
    RetainGuard self(this);
    // Editing ends first, so the delegate hears the end before the return. With no edit open it
    // hears only the return.
    simulateEnd();
    Journal::shared().record("ui", "editBox", {{"op", "return"}, {"tag", std::to_string(getTag())}});
    if (delegate_) delegate_->editBoxReturn(this);
}

void EditBox::simulateEnd() {
    if (!editing_) return;
    RetainGuard self(this);
    // Cleared before the delegate is called, so an end requested from inside that call returns at
    // once.
    editing_ = false;
    Journal::shared().record("ui", "editBox", {{"op", "end"}, {"tag", std::to_string(getTag())}});
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

}  // namespace engine
