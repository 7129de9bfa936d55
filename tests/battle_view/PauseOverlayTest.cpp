/*
 * Exercises the pause overlay with its pages: menu, sound settings, help and the give-up
 * confirmation. pause() opens the overlay in a modal, as the battle root does, and the tests press
 * its buttons and look at the page stack, the reports to the root, the requested phase, the sounds
 * and the stored settings. The menu stays at the bottom of the stack and at most one page lies
 * over it. Some reports make the root dismiss the modal, which owns the overlay, so the handlers
 * must keep the overlay alive until they return. HTTP goes to a scripted transport whose recorded
 * requests can be read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PresentationAssets.h"
#include "app/RecordingScene.h"
#include "app/data/GameSettings.h"
#include "app/framework/ModalLayer.h"
#include "app/server/Base64.h"
#include "app/server/PostData.h"
#include "app/sound/AudioManager.h"
#include "app/sound/VQAudioEngine.h"
#include "battle/BattleRulesTestSupport.h"
#include "battle_view/BattleHelpLayer.h"
#include "battle_view/BattleLayer.h"
#include "battle_view/BattleMenuLayer.h"
#include "battle_view/BattlePausingLayer.h"
#include "battle_view/SettingLayer.h"
#include "engine/core/RefArray.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "engine/testing/Journal.h"
#include "engine/testing/ScriptedTransport.h"
#include "engine/text/BitmapFontLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/MenuItem.h"
#include "result/BattleContinueLayer.h"

namespace {

using S = BattleSystem;
// The event tap() sends, written as a mask because sendActionsForControlEvents() takes a set of
// events.
const engine::ControlEventMask kUpInside = engine::eventBit(engine::ControlEvent::TOUCH_UP_INSIDE);

// The battle root as the overlay sees it: it notes each report and, as the real root does,
// dismisses the modal that holds the overlay for 1, 2 and 4 (then requests 66 or 57).
class FakeRoot : public engine::RefObject {
public:
    VQScene* scene = nullptr;
    std::vector<int> reports;
    void actionOfPausingLayer(PausingActionID id) {
        // Noted before anything else, so a report that closes nothing is still seen by the tests.
        reports.push_back(id);
        if (id != PAUSING_ACTION_RESUME && id != PAUSING_ACTION_LEAVE && id != PAUSING_ACTION_GIVE_UP) return;
        // This may drop the last owner of the overlay that is calling, in the middle of its own
        // tap. The fake does it on purpose, to show that the handler survives.
        if (scene) scene->dismissModalLayer();
        if (id == PAUSING_ACTION_LEAVE) S::sharedSystem()->changePhase(S::PHASE_GOTO_TITLE);
        if (id == PAUSING_ACTION_GIVE_UP) S::sharedSystem()->changePhase(S::PHASE_GAME_OVER_INIT);
    }
};

class PauseOverlayTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        presentation::writeFontsAndBars(env);
        // Real scene files, so the member names, classes and timelines the pages rely on are
        // tested along with the code.
        usePackagedAssets({"ccbi/battle/BattleMenuLayer.ccbi", "ccbi/battle/SettingLayer.ccbi",
                           "ccbi/battle/BattleHelpLayer.ccbi", "ccbi/battle/BattleContinueLayer.ccbi",
                           "images/battle/btn_r.png", "localize/strings_jp.plist"});
        env.writeAsset("images/common/ex_button.png", engine::Fixtures::pngHeader(64, 32));
        // Shared with the HTTP client, so a test can read afterwards which requests were made.
        transport = std::make_shared<engine::ScriptedTransport>();
        engine::HttpClient::shared().setTransport(transport);
        build({record(), record()}, {record()});
        scene = RecordingScene::create("battle");
        engine::Director::shared().runWithScene(scene);
        engine::Director::shared().step(0);
        root = engine::autoreleased(new FakeRoot());
        root->scene = scene;
    }
    void TearDown() override {
        // Lets the fake root go before the base class takes down the battle system it works with.
        root.reset();
        RulesTest::TearDown();
    }

    // Phase 26's overlay: the modal as the root opens it, the overlay its only owner.
    BattlePausingLayer* pause() {
        ModalLayer* modal = ModalLayer::create();
        modal->setCloseButtonEnable(false);
        modal->setBGColor(engine::Rgb8{0, 0, 0}, 200);
        BattlePausingLayer* overlay = BattlePausingLayer::create();
        // Callers check for null with ASSERT_NE, because an ASSERT cannot be used in a function
        // that returns a pointer.
        if (!overlay) return nullptr;
        overlay->setupWithRect(engine::Rect(engine::Vec2(), modal->getContentSize()));
        // Bound before the modal is shown, so the first tap already has a receiver.
        overlay->setSelectedAction(root.get(), &FakeRoot::actionOfPausingLayer);
        // From here the modal keeps the overlay alive. The pointer returned below is good while
        // the modal is displayed, unless a caller takes a reference.
        modal->addContentsNode(overlay);
        scene->displayModalLayer(modal);
        return overlay;
    }
    static size_t pages(BattlePausingLayer* o) { return o->getLayerStack()->count(); }
    static engine::Node* page(BattlePausingLayer* o, size_t i) {
        return static_cast<engine::Node*>(o->getLayerStack()->at(i));
    }
    // The menu is page 0. The cast gives null if another kind of page lies there.
    static BattleMenuLayer* menu(BattlePausingLayer* o) { return dynamic_cast<BattleMenuLayer*>(page(o, 0)); }
    static std::string caption(BattlePausingLayer* o) {
        return o->getBackButton()->getTitleForState(engine::Control::State::NORMAL);
    }
    // Sends the event straight to the control, past the touch dispatcher, so hidden buttons can be
    // pressed too and touch priorities play no part.
    static void tap(engine::Control* c) { c->sendActionsForControlEvents(kUpInside); }
    // Lists the files waiting in the manager's queue. Requests from earlier taps are still in it
    // unless the test calls resetForTests().
    static std::vector<std::string> sounds() {
        std::vector<std::string> files;
        for (const auto& request : AudioManager::sharedManager()->queue()) files.push_back(request.file);
        return files;
    }
    static int countLeaveButtons(engine::Node* node) {
        int n = 0;
        // Counts direct children, which is where the leave button is added; a count of 2 would
        // mean the menu was configured twice.
        for (engine::Node* child : node->getChildren()) n += child->getTag() == BattleMenuLayer::LEAVE_TAG;
        return n;
    }

    RecordingScene* scene = nullptr;
    engine::RefPtr<FakeRoot> root;
    std::shared_ptr<engine::ScriptedTransport> transport;
};

}  // namespace

TEST_F(PauseOverlayTest, TheOverlayOpensOnTheMenuWithTheResumeButtonAtTheBottom) {
    BattlePausingLayer* overlay = pause();
    ASSERT_NE(overlay, nullptr);
    engine::Button* button = overlay->getBackButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTag(), 1);
    EXPECT_EQ(caption(overlay), "Resume");
    EXPECT_EQ(button->getTouchPriority(), -148);
    EXPECT_EQ(button->getLocalZOrder(), 100);
    EXPECT_FLOAT_EQ(button->getLabelAnchorPoint().y, 0.4f);
    EXPECT_EQ(button->getPreferredSize(), engine::Size(180, 60));
    const engine::Size screen = scene->getDisplayedModalLayer()->getContentSize();
    // Centred across the screen. The 30 is half of the button's height of 60, on top of a margin
    // of 20.
    EXPECT_EQ(button->getPosition(), engine::Vec2(screen.width * 0.5f, 20 + 30));
    ASSERT_EQ(pages(overlay), 1u);
    ASSERT_NE(menu(overlay), nullptr);
    EXPECT_EQ(menu(overlay)->getButtonActionDelegate(), overlay);
    EXPECT_EQ(menu(overlay)->getParent(), overlay);
}

TEST_F(PauseOverlayTest, TheMenuSetsItsTagsPrioritiesAndStageLine) {
    // The stage index counts from 0, so index 1 of 3 is shown as "STAGE 2/3".
    data()->getStageData()->setupWithData(dict({{"battle_count", I(3)}, {"battle_stage_index", I(1)}}));
    BattlePausingLayer* overlay = pause();
    ASSERT_NE(overlay, nullptr);
    BattleMenuLayer* m = menu(overlay);
    ASSERT_NE(m, nullptr);
    const std::pair<engine::Button*, int> buttons[] = {
        {m->getSettingButton(), 1}, {m->getHelpButton(), 2}, {m->getGiveupButton(), 3}};
    for (const auto& b : buttons) {
        ASSERT_NE(b.first, nullptr);
        EXPECT_EQ(b.first->getTag(), b.second);
        EXPECT_EQ(b.first->getTouchPriority(), -148);
    }
    ASSERT_NE(m->getStageLabel(), nullptr);
    EXPECT_EQ(m->getStageLabel()->getString(), "STAGE 2/3");
    EXPECT_EQ(m->getLeaveButton(), nullptr) << "no leave button outside debug mode";
}

TEST_F(PauseOverlayTest, ThePageStackHoldsAtMostTheMenuAndOneSubPage) {
    struct Step {
        const char* what;
        int open;  // a menu tag, 0 for back, -1 for a null page
        size_t pages;
        const char* top;  // class of the top page
        bool menuShown;
        const char* caption;
        int tag;
    };
    // The rows run in order on one overlay, each starting from the state the last one left.
    // Opening help from the settings page replaces that page, so the count stays at 2 instead of
    // growing to 3. Going back or passing a null page with only the menu there changes nothing.
    const Step steps[] = {
        {"back with only the menu", 0, 1, "menu", true, "Resume", 1},
        {"a null page", -1, 1, "menu", true, "Resume", 1},
        {"sound settings", 1, 2, "setting", false, "Back", 3},
        {"help from the settings page", 2, 2, "help", false, "Back", 3},
        {"give up over the help page", 3, 2, "continue", false, "Back", 3},
        {"back", 0, 1, "menu", true, "Resume", 1},
        {"back again", 0, 1, "menu", true, "Resume", 1},
    };
    BattlePausingLayer* overlay = pause();
    ASSERT_NE(overlay, nullptr);
    // A reference, because a replaced page may have no other owner when its parent is checked.
    engine::RefPtr<engine::Node> previousTop;
    for (const Step& s : steps) {
        if (s.open > 0) {
            // The menu is hidden while a sub page is open, yet its buttons can still be pressed
            // this way; that is how one sub page follows another here.
            engine::Button* b = s.open == 1 ? menu(overlay)->getSettingButton()
                              : s.open == 2 ? menu(overlay)->getHelpButton()
                                            : menu(overlay)->getGiveupButton();
            tap(b);
        } else if (s.open == 0) {
            overlay->back();
        } else {
            overlay->changeLayer(nullptr);
        }
        ASSERT_EQ(pages(overlay), s.pages) << s.what;
        engine::Node* top = page(overlay, s.pages - 1);
        const std::string kind = dynamic_cast<BattleMenuLayer*>(top)       ? "menu"
                                 : dynamic_cast<SettingLayer*>(top)        ? "setting"
                                 : dynamic_cast<BattleHelpLayer*>(top)     ? "help"
                                 : dynamic_cast<BattleContinueLayer*>(top) ? "continue"
                                                                           : "?";
        EXPECT_EQ(kind, s.top) << s.what;
        EXPECT_EQ(top->getParent(), overlay) << s.what;
        EXPECT_EQ(menu(overlay)->isVisible(), s.menuShown) << s.what;
        EXPECT_EQ(caption(overlay), s.caption) << s.what;
        EXPECT_EQ(overlay->getBackButton()->getTag(), s.tag) << s.what;
        // Skips a top page that did not change, and the menu, which is hidden under a sub page but
        // stays a child of the overlay.
        if (previousTop && previousTop.get() != top && previousTop.get() != page(overlay, 0)) {
            EXPECT_EQ(previousTop->getParent(), nullptr) << s.what << ": the replaced page left";
        }
        previousTop = top;
    }
}

TEST_F(PauseOverlayTest, EveryMenuTapClicksAndTheBottomButtonGoesBackFromASubPage) {
    BattlePausingLayer* overlay = pause();
    ASSERT_NE(overlay, nullptr);
    tap(menu(overlay)->getHelpButton());
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sounds/web/se/dec.mp3"}));
    tap(overlay->getBackButton());  // tag 3: back, not a report
    EXPECT_EQ(pages(overlay), 1u);
    EXPECT_TRUE(root->reports.empty());
    // The queue was not reset, so this is the click of the help button plus that of the back
    // button.
    EXPECT_EQ(sounds().size(), 2u);
    EXPECT_NE(scene->getDisplayedModalLayer(), nullptr);
}

TEST_F(PauseOverlayTest, ResumeAndLeaveReportTheirTagsAndTheModalMayCloseInsideTheTap) {
    struct Case {
        int tag;
        int reported;
        int requested;
    };
    const Case cases[] = {{1, PAUSING_ACTION_RESUME, 0}, {2, PAUSING_ACTION_LEAVE, S::PHASE_GOTO_TITLE}};
    for (const Case& c : cases) {
        root->reports.clear();
        AudioManager::sharedManager()->resetForTests();
        // Requests the pause phase and lets updateSystem(0) take it up, so that a phase requested
        // later in the pass comes from the tap.
        S::sharedSystem()->changePhase(S::PHASE_BATTLE_PAUSE_RUN);
        S::sharedSystem()->updateSystem(0);
        BattlePausingLayer* overlay = pause();
        ASSERT_NE(overlay, nullptr);
        engine::Button* button = overlay->getBackButton();
        // The bottom button has tag 1 or 3 by itself. Setting 2 by hand reaches the leave report
        // through the same handler.
        button->setTag(c.tag);
        // The modal is the overlay's only owner: the report frees it unless the tap holds it.
        tap(button);
        EXPECT_EQ(root->reports, (std::vector<int>{c.reported})) << c.tag;
        EXPECT_EQ(scene->getDisplayedModalLayer(), nullptr) << c.tag;
        EXPECT_EQ(sounds(), (std::vector<std::string>{"sounds/web/se/dec.mp3"})) << "the click after the report";
        // Resuming expects no particular phase, and its row holds 0 to skip this check.
        if (c.requested) {
            EXPECT_EQ(S::sharedSystem()->getRequestedPhase(), c.requested);
        }
    }
}

TEST_F(PauseOverlayTest, TheDebugLeaveButtonIsAddedOnceAndRequestsTheTitleWhileTheOverlayStays) {
    S::sharedSystem()->setDebugMode(true);
    BattlePausingLayer* overlay = pause();
    ASSERT_NE(overlay, nullptr);
    BattleMenuLayer* m = menu(overlay);
    engine::Button* leave = m->getLeaveButton();
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(leave->getTag(), 9999);
    EXPECT_EQ(leave->getTouchPriority(), -148);
    EXPECT_EQ(leave->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(leave->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(leave->getPreferredSize(), engine::Size(50, 50));

    // Leaving the stage and entering again configures nothing twice.
    engine::RefPtr<BattleMenuLayer> keep(m);
    // keep holds the menu while it has no parent. Removing and adding it makes it enter the stage
    // a second time, which must not add another leave button.
    m->removeFromParent(false);
    overlay->addChild(m);
    EXPECT_EQ(countLeaveButtons(m), 1);
    engine::Journal::shared().clear();
    tap(m->getSettingButton());
    EXPECT_EQ(pages(overlay), 2u) << "one action per button";
    overlay->back();

    // This button requests the title phase itself and sends the root no report, which is why the
    // modal is still displayed afterwards.
    tap(leave);
    EXPECT_EQ(S::sharedSystem()->getRequestedPhase(), S::PHASE_GOTO_TITLE);
    EXPECT_NE(scene->getDisplayedModalLayer(), nullptr);
    EXPECT_TRUE(root->reports.empty());
}

TEST_F(PauseOverlayTest, APageSetUpByHandBeforeItEntersIsConfiguredOnce) {
    S::sharedSystem()->setDebugMode(true);
    BattlePausingLayer* overlay = pause();
    ASSERT_NE(overlay, nullptr);
    // A second menu beside the one pause() already put on the stack. It has no parent yet, so it
    // has not entered the stage and its setup can be called by hand first.
    BattleMenuLayer* m = overlay->createMenuLayer();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getButtonActionDelegate(), overlay);
    m->setupForLoadedCCB();
    EXPECT_TRUE(m->isConfigured());
    EXPECT_EQ(m->getSettingButton()->getTag(), 1);
    EXPECT_EQ(countLeaveButtons(m), 1);
    overlay->setupLayerStackWithRootLayer(m);  // enters the stage
    // The third chance to configure the menu, after the call by hand and the entry. The count of
    // leave buttons has to stay at 1.
    m->setupForLoadedCCB();
    EXPECT_EQ(countLeaveButtons(m), 1);
    AudioManager::sharedManager()->resetForTests();
    tap(m->getHelpButton());
    EXPECT_EQ(pages(overlay), 2u);
    // An action attached twice would have played two clicks for one tap.
    EXPECT_EQ(sounds().size(), 1u) << "one action on the button";

    SettingLayer* settings = SettingLayer::createFromCcbi();
    ASSERT_NE(settings, nullptr);
    settings->setupForLoadedCCB();
    // Puts the page on the stage after its setup was already called by hand, the same order as for
    // the menu above.
    overlay->changeLayer(settings);
    engine::Journal::shared().clear();
    tap(settings->getSeOffButton());
    // The click of the settings page is looked for in the journal of played effects, not in the
    // manager's queue where the clicks of the other pages are counted.
    EXPECT_EQ(engine::Journal::shared().find("audio", "playEffect").size(), 1u) << "one action on the button";
    EXPECT_FALSE(settings->isSeOn());
}

TEST_F(PauseOverlayTest, TheSoundPageStoresAllOrNothingAndRestartsTheMusic) {
    // A fraction and a zero show where the line lies: 0.4 is shown as on, 0.0 as off.
    GameSettings::setFloat(GameSettings::BGM_VOLUME, 0.4f);
    GameSettings::setFloat(GameSettings::SE_VOLUME, 0.0f);
    VQAudioEngine* audio = VQAudioEngine::sharedInstance();
    audio->setBgmChangeFilePath("sounds/app/bgm/battle.mp3");
    // Gives the engine a current track, so that switching the music on later has something to
    // restart.
    audio->playSetBgm();
    BattlePausingLayer* overlay = pause();
    ASSERT_NE(overlay, nullptr);
    tap(menu(overlay)->getSettingButton());
    auto* settings = dynamic_cast<SettingLayer*>(page(overlay, 1));
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isBgmOn()) << "a stored fraction counts as on";
    EXPECT_FALSE(settings->isSeOn());
    EXPECT_TRUE(settings->getBgmOnButton()->isHighlighted());
    EXPECT_FALSE(settings->getBgmOffButton()->isHighlighted());
    EXPECT_TRUE(settings->getSeOffButton()->isHighlighted());
    const std::pair<engine::Button*, int> tags[] = {{settings->getBgmOnButton(), 1}, {settings->getBgmOffButton(), 2},
                                                    {settings->getSeOnButton(), 3}, {settings->getSeOffButton(), 4}};
    for (const auto& t : tags) {
        EXPECT_EQ(t.first->getTag(), t.second);
        EXPECT_EQ(t.first->getTouchPriority(), -148);
    }

    tap(settings->getBgmOffButton());
    EXPECT_FLOAT_EQ(GameSettings::getFloat(GameSettings::BGM_VOLUME), 0.0f);
    EXPECT_FLOAT_EQ(audio->getBgmVolume(), 0.0f);
    EXPECT_FALSE(settings->getBgmOnButton()->isHighlighted());
    EXPECT_TRUE(settings->getBgmOffButton()->isHighlighted());

    // Drops the journal entries of the first playback and the earlier taps, so the counts below
    // belong to one tap.
    engine::Journal::shared().clear();
    tap(settings->getBgmOnButton());
    // Switching on stores the full 1.0; the 0.4 from before is not brought back.
    EXPECT_FLOAT_EQ(GameSettings::getFloat(GameSettings::BGM_VOLUME), 1.0f);
    EXPECT_FLOAT_EQ(audio->getBgmVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio->storedBgmVolume(), 1.0f);
    // The music is stopped and then played again once, with the path set at the start of the test.
    EXPECT_EQ(engine::Journal::shared().find("audio", "stopMusic").size(), 1u);
    const auto played = engine::Journal::shared().find("audio", "playMusic");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].field("path"), "sounds/app/bgm/battle.mp3");
    EXPECT_EQ(engine::Journal::shared().find("audio", "playEffect").size(), 1u) << "the page's own click";
    EXPECT_TRUE(settings->getBgmOnButton()->isHighlighted());

    tap(settings->getSeOnButton());
    EXPECT_FLOAT_EQ(audio->getEffectVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio->storedEffectVolume(), 1.0f);
    // Every change is on disk at once.
    engine::Settings::shared().reloadForTests();
    EXPECT_FLOAT_EQ(GameSettings::getFloat(GameSettings::BGM_VOLUME), 1.0f);
    EXPECT_FLOAT_EQ(GameSettings::getFloat(GameSettings::SE_VOLUME), 1.0f);
}

TEST_F(PauseOverlayTest, EachSoundTagStoresFlushesAndAppliesBothVolumes) {
    struct Case {
        int tag;  // 7: a tag of no button
        float bgm, se;  // stored afterwards
        bool bgmOn, seOn;
        bool restartsMusic;
    };
    // Each row starts from music 0.4 and effects 0.6. Tag 3, for instance, raises the effects to
    // 1.0 and leaves the music at 0.4, and tag 1 is the one row that restarts the music. Tag 7
    // changes neither value but still plays the click.
    const Case cases[] = {
        {1, 1.0f, 0.6f, true, true, true},  {2, 0.0f, 0.6f, false, true, false}, {3, 0.4f, 1.0f, true, true, false},
        {4, 0.4f, 0.0f, true, false, false}, {7, 0.4f, 0.6f, true, true, false},
    };
    VQAudioEngine* audio = VQAudioEngine::sharedInstance();
    audio->setBgmChangeFilePath("sounds/app/bgm/battle.mp3");
    BattlePausingLayer* overlay = pause();
    ASSERT_NE(overlay, nullptr);
    for (const Case& c : cases) {
        // Undoes what the row before stored, so the volume a button does not touch can be compared
        // with a known value.
        GameSettings::setFloat(GameSettings::BGM_VOLUME, 0.4f);
        GameSettings::setFloat(GameSettings::SE_VOLUME, 0.6f);
        tap(menu(overlay)->getSettingButton());  // a fresh page over the menu
        auto* settings = dynamic_cast<SettingLayer*>(page(overlay, 1));
        ASSERT_NE(settings, nullptr) << c.tag;
        engine::Button* button = c.tag == 1   ? settings->getBgmOnButton()
                                 : c.tag == 2 ? settings->getBgmOffButton()
                                 : c.tag == 3 ? settings->getSeOnButton()
                                              : settings->getSeOffButton();
        // No button carries tag 7, so the effects-off button is given it for this row. The page is
        // made anew in the next pass, so the change does not last.
        if (c.tag == 7) button->setTag(7);
        engine::Journal::shared().clear();
        tap(button);
        engine::Settings::shared().reloadForTests();  // what was flushed
        EXPECT_FLOAT_EQ(GameSettings::getFloat(GameSettings::BGM_VOLUME), c.bgm) << c.tag;
        EXPECT_FLOAT_EQ(GameSettings::getFloat(GameSettings::SE_VOLUME), c.se) << c.tag;
        // The engine's volumes are compared for both channels, including the one the tag leaves
        // alone, so applying one of them is not enough.
        EXPECT_FLOAT_EQ(audio->getBgmVolume(), c.bgm) << c.tag;
        EXPECT_FLOAT_EQ(audio->storedBgmVolume(), c.bgm) << c.tag;
        EXPECT_FLOAT_EQ(audio->getEffectVolume(), c.se) << c.tag;
        EXPECT_FLOAT_EQ(audio->storedEffectVolume(), c.se) << c.tag;
        EXPECT_EQ(settings->isBgmOn(), c.bgmOn) << c.tag;
        EXPECT_EQ(settings->isSeOn(), c.seOn) << c.tag;
        EXPECT_EQ(settings->getBgmOnButton()->isHighlighted(), c.bgmOn) << c.tag;
        // The on and off buttons of a channel must show opposite highlights.
        EXPECT_EQ(settings->getBgmOffButton()->isHighlighted(), !c.bgmOn) << c.tag;
        EXPECT_EQ(settings->getSeOnButton()->isHighlighted(), c.seOn) << c.tag;
        EXPECT_EQ(settings->getSeOffButton()->isHighlighted(), !c.seOn) << c.tag;
        EXPECT_EQ(engine::Journal::shared().find("audio", "stopMusic").size(), c.restartsMusic ? 1u : 0u) << c.tag;
        EXPECT_EQ(engine::Journal::shared().find("audio", "playMusic").size(), c.restartsMusic ? 1u : 0u) << c.tag;
        const auto clicks = engine::Journal::shared().find("audio", "playEffect");
        ASSERT_EQ(clicks.size(), 1u) << c.tag;
        EXPECT_EQ(clicks[0].field("path"), "sounds/web/se/dec.mp3") << c.tag;
    }
}

TEST_F(PauseOverlayTest, AMenuItemReportsItsTagAndOnlyControlButtonsAct) {
    BattlePausingLayer* overlay = pause();
    ASSERT_NE(overlay, nullptr);
    engine::MenuItem* item = engine::MenuItem::create();
    item->setTag(PAUSING_ACTION_LEAVE);
    // A menu item's tag is passed on as the report directly, without the click a control button
    // makes.
    overlay->actionOfMenu(item);
    EXPECT_EQ(root->reports, (std::vector<int>{PAUSING_ACTION_LEAVE}));
    EXPECT_TRUE(sounds().empty()) << "a menu item plays no click";

    // Anything but a control button: no report, no back, no click.
    root->reports.clear();
    // Opens a second page first. If the plain node below were taken for a back button, the count
    // would drop from 2 to 1.
    tap(menu(overlay)->getHelpButton());
    AudioManager::sharedManager()->resetForTests();
    engine::Node* plain = engine::Node::create();
    plain->setTag(PAUSING_ACTION_BACK);
    overlay->actionOfButton(plain, engine::ControlEvent::TOUCH_UP_INSIDE);
    // The item carries a tag that is a valid report, so it is the kind of the sender that must
    // stop it here, not the number.
    overlay->actionOfButton(item, engine::ControlEvent::TOUCH_UP_INSIDE);
    EXPECT_EQ(pages(overlay), 2u);
    EXPECT_TRUE(root->reports.empty());
    EXPECT_TRUE(sounds().empty());
}

TEST_F(PauseOverlayTest, ACallbackTakingAPlainNumberGetsTheReportsToo) {
    // Its callback takes an int where FakeRoot's takes PausingActionID; setSelectedAction() has to
    // accept both.
    struct NumberRoot : engine::RefObject {
        std::vector<int> reports;
        void actionOfPausingLayer(int id) { reports.push_back(id); }
    };
    BattlePausingLayer* overlay = pause();
    ASSERT_NE(overlay, nullptr);
    engine::RefPtr<NumberRoot> numbers = engine::autoreleased(new NumberRoot());
    // Replaces the receiver that pause() had set, which is why the fake root's list is still empty
    // at the end.
    overlay->setSelectedAction(numbers.get(), &NumberRoot::actionOfPausingLayer);
    overlay->giveup();
    EXPECT_EQ(numbers->reports, (std::vector<int>{PAUSING_ACTION_GIVE_UP}));
    // The battle root's own callback binds as it is; without a root nothing is reported.
    overlay->setSelectedAction(static_cast<BattleLayer*>(nullptr), &BattleLayer::actionOfPausingLayer);
    overlay->giveup();
    // The count stays at 1: binding a null root also lets go of the receiver before it.
    EXPECT_EQ(numbers->reports.size(), 1u);
    EXPECT_TRUE(root->reports.empty());
}

TEST_F(PauseOverlayTest, InGiveUpModeHealGoesBackToTheMenuAndNeverSends) {
    BattlePausingLayer* overlay = pause();
    ASSERT_NE(overlay, nullptr);
    tap(menu(overlay)->getGiveupButton());
    auto* confirm = dynamic_cast<BattleContinueLayer*>(page(overlay, 1));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getButtonActionDelegate(), overlay);
    // The same screen serves as the continue offer and as the give-up confirmation; the running
    // timeline shows which of the two was set up.
    EXPECT_EQ(engine::TimelinePlayer::of(confirm)->runningTimelineName(), "giveup");
    // The heal confirmation's end does not buy a continue from the pause menu either.
    tap(confirm->getHealFinishButton());
    // Ends the timeline at once instead of stepping through it, so that whatever follows the heal
    // confirmation would happen now.
    engine::TimelinePlayer::of(confirm)->completeNow("heal_finish");
    AudioManager::sharedManager()->resetForTests();

    // In this mode the heal button works as cancel: it closes the page, plays the cancel sound and
    // reports nothing to the root.
    tap(confirm->getHealButton());
    EXPECT_EQ(pages(overlay), 1u);
    EXPECT_TRUE(menu(overlay)->isVisible());
    EXPECT_EQ(caption(overlay), "Resume");
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sounds/app/se/cancel.mp3"}));
    // Gives a delayed request time to start, and waitIdle() then waits for the client, so a late
    // request cannot slip past the check.
    for (int i = 0; i < 20; ++i) engine::Director::shared().step(1.0f / 30);
    engine::HttpClient::shared().waitIdle();
    // One failure for each request, with its address, tells more than a wrong count would.
    for (const auto& request : transport->requests()) ADD_FAILURE() << "sent " << request.url;
    EXPECT_TRUE(root->reports.empty());
    EXPECT_FALSE(data()->getGiveUpFlag());
}

TEST_F(PauseOverlayTest, InGiveUpModeSurrenderGivesUpOnceWithNoPartyHPPosted) {
    // Brings the system into the pause phase first, so the game-over phase found below was
    // requested by the surrender.
    S::sharedSystem()->changePhase(S::PHASE_BATTLE_PAUSE_RUN);
    S::sharedSystem()->updateSystem(0);
    BattlePausingLayer* overlay = pause();
    ASSERT_NE(overlay, nullptr);
    tap(menu(overlay)->getGiveupButton());
    auto* confirm = dynamic_cast<BattleContinueLayer*>(page(overlay, 1));
    ASSERT_NE(confirm, nullptr);
    AudioManager::sharedManager()->resetForTests();

    // The root closes the modal inside this tap: overlay and screen live on only through
    // the handlers' own references.
    tap(confirm->getSurrenderButton());
    EXPECT_EQ(root->reports, (std::vector<int>{PAUSING_ACTION_GIVE_UP}));
    EXPECT_EQ(scene->getDisplayedModalLayer(), nullptr);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"sounds/web/se/dec.mp3"}));
    // The flag is set on the battle data, where it outlasts the closed overlay and is there when
    // the result is posted.
    EXPECT_TRUE(data()->getGiveUpFlag());
    EXPECT_EQ(S::sharedSystem()->getRequestedPhase(), S::PHASE_GAME_OVER_INIT);

    ASSERT_TRUE(S::sharedSystem()->makePostData(S::RESULT_GAME_OVER));
    // createWithLoadData() hands over ownership, so the pointer is wrapped at once. It loads the
    // data makePostData() has just prepared.
    std::unique_ptr<PostData> post(PostData::createWithLoadData());
    ASSERT_NE(post, nullptr);
    auto* hp = post->getPostDatas()->getAs<engine::StringValue>("my_hp_rest");
    ASSERT_NE(hp, nullptr);
    std::string decoded;
    // The field is stored as base64 text, so it has to be decoded before it can be compared.
    ASSERT_TRUE(base64DecodeText(hp->value(), decoded));
    // No unit was hurt in this test, yet the posted rest is 0 after giving up.
    EXPECT_EQ(decoded, "0");
}

TEST_F(PauseOverlayTest, WithoutItsPictureTheOverlayStillHoldsTheMenu) {
    // Starts the environment afresh to lose the files SetUp() wrote, then brings back the menu's
    // scene file alone. Without the button picture the overlay must still be created, just with no
    // back button.
    env.tearDown();
    env.setUp();
    usePackagedAssets({"ccbi/battle/BattleMenuLayer.ccbi"});
    BattlePausingLayer* overlay = BattlePausingLayer::create();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getBackButton(), nullptr);
    overlay->setupWithRect(engine::Rect(0, 0, 640, 960));
    // Called with no button present; it has to return without touching one.
    overlay->updateBackButton();
    EXPECT_EQ(pages(overlay), 1u);
}

TEST_F(PauseOverlayTest, AMenuMemberMissingOrOfAnotherKindIsLoggedAndSkipped) {
    // settingButton is here a Sprite instead of a Button, giveupButton is right, and the help
    // button and stage label are absent. The getters must then give null for the wrong kind as
    // well as for the absent ones.
    env.writeAsset("ccbi/battle/BattleMenuLayer.ccbi", R"({"format":"vq-scene","version":1,
        "root":{"base":"Layer","class":"BattleMenuLayer","children":[
          {"base":"Sprite","member":{"name":"settingButton"}},
          {"base":"Button","title":"Give up","member":{"name":"giveupButton"}}]}})");
    BattlePausingLayer* overlay = pause();
    ASSERT_NE(overlay, nullptr);
    BattleMenuLayer* m = menu(overlay);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getSettingButton(), nullptr);
    EXPECT_EQ(m->getHelpButton(), nullptr);
    EXPECT_EQ(m->getStageLabel(), nullptr);
    int asserts = 0;
    for (const auto& line : engine::Log::lines()) {
        // Other log lines do not count; the search is for assertion messages.
        if (line.text.find("Assert failed:") == std::string::npos) continue;
        ++asserts;
        EXPECT_TRUE(line.text.find("battle_view/BattleMenuLayer") != std::string::npos ||
                    line.text.find("battle_view/BattlePausePage") != std::string::npos)
            << line.text;
    }
    // settingButton counts twice, once for its wrong kind and once for being null afterwards. The
    // help button and the stage label add one each, which makes 4.
    EXPECT_EQ(asserts, 4) << "the wrong kind, then three missing members";
    ASSERT_NE(m->getGiveupButton(), nullptr);
    // The one member that was bound still has its action, so a broken scene file costs the buttons
    // it lacks and not the whole menu.
    tap(m->getGiveupButton());
    EXPECT_EQ(pages(overlay), 2u);
}
