/*
 * Lets a developer edit the stored local address in a text box, with a status label above it. init
 * reads the setting and shows it through showStoredValue; the box then reports back to this layer
 * as its delegate. Text changes are merely logged, and the setting is written when editing ends,
 * so that callback is the one step here that saves.
 */
#include "devtools/EditBoxTest.h"

#include <cstdio>

#include "app/data/DebugSwitches.h"
#include "app/framework/VQScene.h"
#include "app/server/ServerBaseUrl.h"
#include "engine/core/Color.h"
#include "engine/gfx/NineSliceSprite.h"
#include "engine/platform/Log.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/EditBox.h"

#ifndef VQ_DEV_SERVER_HOST
// Applies when the build does not define the host itself.
#define VQ_DEV_SERVER_HOST "127.0.0.1"
#endif

namespace {

// format needs exactly one %p, which takes box. snprintf cuts a longer line to 95 characters plus
// the terminator.
void logEvent(const char* format, const void* box) {
    char line[96];
    std::snprintf(line, sizeof line, format, box);
    engine::Log::write(engine::LogPriority::DEBUG, "EditBoxTest", line);
}

}  // namespace

EditBoxTest* EditBoxTest::create() { return engine::createWith<EditBoxTest>(); }

std::string EditBoxTest::developmentServerHost() { return VQ_DEV_SERVER_HOST; }

bool EditBoxTest::init() {
    if (!engine::Layer::init()) return false;
    const engine::Vec2 origin = VQScene::getVisibleOrigin();
    const engine::Size visible = VQScene::getVisibleSize();

    statusLabel_ = engine::TextLabel::create("No edit control return!", "", 30);
    statusLabel_->setPosition(engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height - 50));
    addChild(statusLabel_);

    const std::string stored = DebugSwitches::address(DebugSwitches::LOCAL_IP);
    editBox_ = engine::EditBox::create(engine::Size(visible.width - 100, 60),
                                       engine::NineSliceSprite::create("images/common/loading_win.png"));
    editBox_->setPosition(engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
    editBox_->setFont("fonts/American Typewriter.ttf", 30);
    editBox_->setFontColor(engine::Rgb8{0, 255, 0});
    editBox_->setMaxLength(kMaxLength);
    editBox_->setInputMode(engine::EditBox::InputMode::NUMERIC);
    editBox_->setDelegate(this);
    addChild(editBox_);
    // Writes to editBox_, so it has to come after the box is created.
    showStoredValue(stored);

    // Shifts both children along with the layer: the label placed 50 below the visible top ends up
    // 30 below it and 10 to the right of the centre.
    setPosition(engine::Vec2(10, 20));
    return true;
}

void EditBoxTest::showStoredValue(const std::string& stored) {
    // The base URL counts as having no local address, and the development host is shown for it.
    // This changes the display alone; the stored value stays until editing ends.
    if (stored.empty() || stored == SERVER_BASE_URL()) {
        editBox_->setText(developmentServerHost());
        editBox_->setPlaceHolder("Local IP:" + developmentServerHost());
    } else {
        editBox_->setText(stored);
        editBox_->setPlaceHolder(stored);
    }
}

void EditBoxTest::editBoxEditingDidBegin(engine::EditBox* box) { logEvent("editBox %p DidBegin !", box); }

void EditBoxTest::editBoxEditingDidEnd(engine::EditBox* box) {
    logEvent("editBox %p DidEnd !", box);
    DebugSwitches::setAddress(DebugSwitches::LOCAL_IP, box->getText());
}

void EditBoxTest::editBoxTextChanged(engine::EditBox* box, const std::string& text) {
    char line[96];
    std::snprintf(line, sizeof line, "editBox %p TextChanged, text: %s ", static_cast<const void*>(box), text.c_str());
    engine::Log::write(engine::LogPriority::DEBUG, "EditBoxTest", line);
}

void EditBoxTest::editBoxReturn(engine::EditBox* box) {
    logEvent("editBox %p was returned !", box);
    statusLabel_->setString("EditBox return !");
}
