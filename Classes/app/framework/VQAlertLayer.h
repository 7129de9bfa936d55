#pragma once

#include <string>

#include "app/framework/VQNodeCallback.h"
#include "engine/node/ColorLayer.h"

namespace engine {
class Menu;
class MenuItem;
class NineSliceSprite;
class TextLabel;
}  // namespace engine

// The message box of every error, retry and confirmation: a dark full-screen layer with a
// window, a message, an OK button and an optional second button. It swallows every touch
// at -148 and its buttons take theirs first at -158, so it blocks everything below. The
// caller adds it where it is to be shown; a button press removes it.
//
// OK removes the alert first and then calls the OK callback; the second button calls the
// close callback first and then removes the alert. Both are called with the alert, which
// stays valid for the length of the touch. An alert answers once: after a button or
// disableTouch(), further presses do nothing. In the tutorial battle (last requested
// scene 8) a touch outside the buttons removes the alert without any callback.
class VQAlertLayer : public engine::ColorLayer {
public:
    static constexpr int TOUCH_PRIORITY = -148;
    static constexpr int BUTTON_TOUCH_PRIORITY = -158;
    static constexpr int WINDOW_TAG = 110;
    static constexpr int MENU_TAG = 101;
    static constexpr int OK_ITEM_TAG = 102;
    static constexpr int CLOSE_ITEM_TAG = 103;
    static constexpr int CAPTION_TAG = 109;  // the caption label inside an item

    // The window and no buttons yet.
    static VQAlertLayer* create();
    // One button without a close callback, two with one.
    static VQAlertLayer* create(const std::string& message, VQNodeCallback ok, VQNodeCallback close = nullptr);
    template <class T, class C>
    static VQAlertLayer* create(const std::string& message, T* target, void (C::*ok)(engine::Node*),
                                void (C::*close)(engine::Node*) = nullptr) {
        return create(message, VQNodeCallback(target, ok), close ? VQNodeCallback(target, close) : nullptr);
    }
    bool init() override;

    // --- Queries
    engine::NineSliceSprite* getWindow() const;
    engine::Menu* getMenu() const;
    engine::MenuItem* getOkItem() const;
    engine::MenuItem* getCloseItem() const;  // null with one button
    engine::TextLabel* getMessageLabel() const { return message_; }
    int getMessageFontSize() const { return messageFontSize_; }

    // --- Commands
    // Used by the next setStyle.
    void setMessageFontSize(int size) { messageFontSize_ = size; }
    // Stores the callbacks and lays out the message and the buttons.
    void setStyle(const std::string& message, VQNodeCallback ok, VQNodeCallback close);
    template <class T, class C>
    void setStyle(const std::string& message, T* target, void (C::*ok)(engine::Node*),
                  void (C::*close)(engine::Node*) = nullptr) {
        setStyle(message, VQNodeCallback(target, ok), close ? VQNodeCallback(target, close) : nullptr);
    }
    // True once a button was pressed or disableTouch() ran.
    bool isAnswered() const { return answered_; }
    void setButtonStringToYes(const std::string& text);
    void setButtonStringToNo(const std::string& text);
    // Replaces the text of the item's caption, adding the caption the first time.
    void setButtonStringWithMenuItemImage(const std::string& text, engine::MenuItem* item);
    // Leaves without any callback.
    void disableTouch();

    // --- Button handlers
    void menuAlertOK(engine::RefObject* sender);
    void menuAlertClose(engine::RefObject* sender);

    // Swallows every touch that the buttons did not take.
    bool onTouchBegan(engine::Touch* touch) override;

private:
    engine::MenuItem* makeButton(const char* picture, void (VQAlertLayer::*handler)(engine::RefObject*), int tag);

    VQNodeCallback ok_;
    VQNodeCallback close_;
    int messageFontSize_ = 24;
    bool answered_ = false;
    engine::TextLabel* message_ = nullptr;  // a child; null before setStyle
};
