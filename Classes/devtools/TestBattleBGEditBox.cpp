/*
 * Shows a numeric edit box with a message line and passes the entered number to the owning layer.
 * setup builds both controls, so until it has run the getters return null. Of the delegate
 * callbacks, only the end of editing has an effect.
 */
#include "devtools/TestBattleBGEditBox.h"

#include "app/data/DataConverter.h"
#include "devtools/DevToolsControls.h"
#include "devtools/TestBattleBGLayer.h"
#include "engine/core/Values.h"
#include "engine/gfx/NineSliceSprite.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/EditBox.h"

TestBattleBGEditBox* TestBattleBGEditBox::create() { return engine::createWith<TestBattleBGEditBox>(); }

bool TestBattleBGEditBox::init() { return engine::Layer::init(); }

void TestBattleBGEditBox::setup(const engine::Size& size, TestBattleBGLayer* owner) {
    setContentSize(size);
    owner_ = owner;
    const float scale = DevToolsControls::designScale();
    editBox_ = engine::EditBox::create(engine::Size(size.width, 50),
                                       engine::NineSliceSprite::create("images/common/loading_win.png"));
    // The box may fail to be created; the message line below is still built then.
    if (editBox_) {
        editBox_->setPosition(engine::Vec2(size.width / 2, 0));
        editBox_->setFont("fonts/American Typewriter.ttf", 24 * scale);
        editBox_->setFontColor(engine::Rgb8{0, 255, 0});
        editBox_->setPlaceHolder("Please input number of background ID.");
        editBox_->setInputMode(engine::EditBox::InputMode::NUMERIC);
        editBox_->setDelegate(this);
        addChild(editBox_);
    }
    message_ = engine::TextLabel::create("Message", "Helvetica-Bold", 24 * scale);
    message_->setPosition(engine::Vec2(size.width / 2, 55));
    addChild(message_);
}

void TestBattleBGEditBox::editBoxEditingDidBegin(engine::EditBox* /*box*/) {}

// Typing 105 shows "105" in the message and asks the owner for background 105. Cleared text
// reaches the owner as 0, which it replaces with its first background. Either pointer may still be
// null here, so both are tested.
void TestBattleBGEditBox::editBoxEditingDidEnd(engine::EditBox* box) {
    if (!box) return;
    const std::string text = box->getText();
    if (message_) message_->setString(text);
    if (owner_) owner_->changeBackGroundByID(DataConverter::toInt(engine::StringValue::create(text)));
}

void TestBattleBGEditBox::editBoxTextChanged(engine::EditBox* /*box*/, const std::string& /*text*/) {}

void TestBattleBGEditBox::editBoxReturn(engine::EditBox* /*box*/) {}
