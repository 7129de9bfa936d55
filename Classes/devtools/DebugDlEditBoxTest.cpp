/*
 * Lets a developer edit the stored download address and shows a status line above the box. The
 * layer is its own edit box delegate: the end of editing writes the text to the settings, while
 * the other events just log or change the status. What is shown and what is stored can differ,
 * because a stored value passes through the download screen's address rule before it reaches the
 * box.
 */
#include "devtools/DebugDlEditBoxTest.h"

#include <cstdio>

#include "app/data/DebugSwitches.h"
#include "app/framework/VQScene.h"
#include "devtools/DebugDlScene.h"
#include "engine/core/Color.h"
#include "engine/gfx/NineSliceSprite.h"
#include "engine/platform/Log.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/EditBox.h"

namespace {

// Formats with just %p leave the text argument unused, which printf allows. Output longer than the
// buffer is cut, not overrun.
void logLine(const char* format, const void* box, const char* text = "") {
    char line[384];
    std::snprintf(line, sizeof line, format, box, text);
    engine::Log::write(engine::LogPriority::DEBUG, "DebugDlEditBoxTest", line);
}

}  // namespace

DebugDlEditBoxTest* DebugDlEditBoxTest::create() { return engine::createWith<DebugDlEditBoxTest>(); }

bool DebugDlEditBoxTest::init() {
    if (!engine::Layer::init()) return false;
    const engine::Vec2 origin = VQScene::getVisibleOrigin();
    const engine::Size visible = VQScene::getVisibleSize();

    statusLabel_ = engine::TextLabel::create("No edit control return!", "", 30);
    statusLabel_->setPosition(engine::Vec2(origin.x + visible.width * 0.5f, origin.y + visible.height - 50));
    addChild(statusLabel_);

    editBox_ = engine::EditBox::create(engine::Size(visible.width - 100, 60),
                                       engine::NineSliceSprite::create("images/common/loading_win.png"));
    editBox_->setPosition(engine::Vec2(origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f));
    editBox_->setFont("fonts/American Typewriter.ttf", 30);
    editBox_->setFontColor(engine::Rgb8{0, 255, 0});
    editBox_->setMaxLength(kMaxLength);
    editBox_->setInputMode(engine::EditBox::InputMode::URL);
    editBox_->setDelegate(this);
    addChild(editBox_);
    // Must come after the box is created, since it writes straight into it.
    showStoredValue(DebugSwitches::address(DebugSwitches::DOWNLOAD_URL));

    // Moves the whole layer, so label and box both sit 10 right and 20 up from the positions
    // worked out above.
    setPosition(engine::Vec2(10, 20));
    return true;
}

void DebugDlEditBoxTest::showStoredValue(const std::string& stored) {
    const std::string shown = DebugDlScene::downloadAddress(stored);
    editBox_->setText(shown);
    // The same address is the placeholder, so it still shows what was loaded when the box is
    // emptied.
    editBox_->setPlaceHolder(shown);
}

void DebugDlEditBoxTest::setStatus(const std::string& text) { statusLabel_->setString(text); }

void DebugDlEditBoxTest::editBoxEditingDidBegin(engine::EditBox* box) { logLine("editBox %p DidBegin !", box); }

void DebugDlEditBoxTest::editBoxEditingDidEnd(engine::EditBox* box) {
    logLine("editBox %p DidEnd !", box);
    // Stores the text unchanged. An emptied box therefore stores an empty value, which the
    // download screen reads as the default archive.
    DebugSwitches::setAddress(DebugSwitches::DOWNLOAD_URL, box->getText());
}

void DebugDlEditBoxTest::editBoxTextChanged(engine::EditBox* box, const std::string& text) {
    logLine("editBox %p TextChanged, text: %s ", box, text.c_str());
}

void DebugDlEditBoxTest::editBoxReturn(engine::EditBox* box) {
    logLine("editBox %p was returned !", box);
    setStatus("EditBox return !");
}
