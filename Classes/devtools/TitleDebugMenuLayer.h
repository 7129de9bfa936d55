#pragma once

#include "app/framework/VQLayer.h"
#include "app/server/VQHttpConnectionOwner.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Menu;
class Node;
class RefObject;
class ScrollView;
}  // namespace engine

// The title's developer menu (its contents-layer id 4): eight coloured items that open the
// web hub, a battle, the tutorial battle, the debug switches, the developer menu scene, the
// local address and download tests, or close the menu. It claims every touch; the back
// key ends the application.
class TitleDebugMenuLayer : public VQLayer, public VQHttpConnectionOwner {
public:
    // Item tags, the actions of callbackMenuAction.
    static constexpr int TAG_WEB_VIEW = 1;
    static constexpr int TAG_BATTLE_START = 2;
    static constexpr int TAG_DEBUG_MENU = 3;
    static constexpr int TAG_LOCAL_IP = 5;
    static constexpr int TAG_BACK_TO_TITLE = 6;
    static constexpr int TAG_BATTLE_TUTORIAL = 7;
    static constexpr int TAG_CONFIG_DEBUG = 8;
    static constexpr int TAG_DEBUG_DL = 9;
    static constexpr int kItemCount = 8;

    static TitleDebugMenuLayer* create();
    bool init() override;

    engine::Menu* getMenu() const { return menu_; }
    engine::ScrollView* getScrollView() const { return scrollView_; }

    void callbackMenuAction(engine::RefObject* sender);

    // --- Requests
    // The version check, with the loading indicator.
    void httpDownloadList();
    void httpFaildToRetry(engine::Node* sender);
    void httpFaildToCancel(engine::Node* sender);
    // The tutorial battle start, with the loading indicator.
    void httpTutoBattleConnect();
    void httpTutoBattleConnectRetry(engine::Node* sender);

    // --- Replies
    // 0 and 9 open the web hub; other codes and a failed transfer take the title's
    // reactions; an undecodable reply shows the retry alert.
    void onHttpDownloadList(engine::HttpClient* client, engine::HttpResponse* response);
    // Only a reply the battle store accepts replaces the stored battle data and opens the
    // tutorial battle; any other keeps the data and shows the retry alert.
    void onHttpTutoBattleConnect(engine::HttpClient* client, engine::HttpResponse* response);

    // --- Touch and keys
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void backPressed() override { keyBackClicked(); }
    void menuPressed() override { keyMenuClicked(); }
    void keyBackClicked();
    void keyMenuClicked();

private:
    engine::Menu* menu_ = nullptr;              // children
    engine::ScrollView* scrollView_ = nullptr;
};
