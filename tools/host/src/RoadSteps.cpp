/*
 * Turns the words of a road line into a step object and plays that step against the running game.
 * RoadSteps::find picks the kRoadSteps entry, the entry's make function checks the arguments and
 * builds the step, and take then looks its target up afresh in the running scene. A step with a
 * target answers WAITING until that target can be used and clears acted_ first, so that acted()
 * never reports an earlier take. What has to outlast one step object, such as the time of the last
 * start press or the page already followed, lives in the context's RoadMemory.
 */
#include "RoadSteps.h"

#include <algorithm>
#include <cstdlib>

#include "BoundControlFinder.h"
#include "HostWebView.h"
#include "RoadContext.h"
#include "SecretMask.h"
#include "TutorialAutoplay.h"
#include "app/data/DebugSwitches.h"
#include "app/framework/SceneDef.h"
#include "app/framework/SceneManager.h"
#include "app/framework/VQLayer.h"
#include "app/framework/VQScene.h"
#include "app/screens/DownloadLayer.h"
#include "app/screens/TitleLayer.h"
#include "app/screens/TitleScene.h"
#include "engine/bridge/WebView.h"
#include "engine/director/Director.h"
#include "engine/node/Node.h"
#include "engine/node/Scene.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Switch.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewDataSource.h"

namespace host {

namespace {

using Outcome = RoadStep::Outcome;
using Arguments = std::vector<std::string>;

// tap <scene file> <selector>: the button the file binds to the selector.
class TapBoundStep : public RoadStep {
public:
    TapBoundStep(const std::string& file, const std::string& selector) : finder_(file, selector) {}
    // A missing button and one that cannot be pressed are treated alike: both leave the step
    // waiting, so a road line may name a button before its scene file is loaded or before the game
    // enables it.
    Outcome take(RoadContext& context) override {
        acted_ = false;
        engine::Node* button = finder_.find(context.runningScene());
        if (!button || !BoundControlFinder::isPressable(button)) return Outcome::WAITING;
        context.tap("tap " + finder_.selector(), BoundControlFinder::centreOf(button));
        // The tap lands on a control bound to the selector: to the game it is that button's press.
        context.trace("press " + finder_.selector());
        acted_ = true;
        return Outcome::DONE;
    }

private:
    BoundControlFinder finder_;
};

// tap friend <scene file>: the friend page's Send or Cancel, as --friend chose.
class TapFriendStep : public RoadStep {
public:
    explicit TapFriendStep(const std::string& file)
        : send_(file, "onPressButtonToSend"), cancel_(file, "onPressButtonToCancel") {}
    // Both candidates are built up front because the table entry knows only the file name; which
    // one counts is read from the road memory at each take.
    Outcome take(RoadContext& context) override {
        TapBoundStep& chosen = context.memory().sendFriendRequest ? send_ : cancel_;
        const Outcome outcome = chosen.take(context);
        // The inner step keeps its own acted_, so it has to be copied out; without this acted()
        // would stay false after a tap.
        acted_ = chosen.acted();
        return outcome;
    }

private:
    TapBoundStep send_;
    TapBoundStep cancel_;
};

// tap centre: the middle of the visible screen.
class TapCentreStep : public RoadStep {
public:
    // Needs no target and therefore never waits: the tap goes out on the first take, whatever
    // scene is showing.
    Outcome take(RoadContext& context) override {
        const engine::Director& director = engine::Director::shared();
        const engine::Size size = director.visibleSize();
        const engine::Vec2 origin = director.visibleOrigin();
        // The visible area may start away from zero, so its origin is added: an origin of (0, 40)
        // with a size of 320 x 400 gives the point (160, 240).
        context.tap("tap centre", engine::Vec2(origin.x + size.width / 2, origin.y + size.height / 2));
        acted_ = true;
        return Outcome::DONE;
    }
};

// Depth-first search in child order that returns the first match. The node itself is not tested
// and must not be null. A child with the right tag that cannot be pressed does not end the search:
// its own descendants and later siblings are still tried.
engine::Node* findPressableTag(engine::Node* node, int tag) {
    for (engine::Node* child : node->getChildren()) {
        if (child->getTag() == tag && BoundControlFinder::isPressable(child)) return child;
        if (engine::Node* found = findPressableTag(child, tag)) return found;
    }
    return nullptr;
}

// tap tag <n>: the current contents layer first, then everything under the scene.
class TapTagStep : public RoadStep {
public:
    explicit TapTagStep(int tag) : tag_(tag) {}
    Outcome take(RoadContext& context) override {
        acted_ = false;
        engine::Scene* scene = context.runningScene();
        if (!scene) return Outcome::WAITING;
        engine::Node* found = nullptr;
        // Tags may repeat within a scene, so the contents layer gets the first say; a scene that
        // is no VQScene, or has no contents layer, goes straight to the wide search.
        if (auto* vqScene = dynamic_cast<VQScene*>(scene); vqScene && vqScene->getCurrentContentsLayer())
            found = findPressableTag(vqScene->getCurrentContentsLayer(), tag_);
        if (!found) found = findPressableTag(scene, tag_);
        if (!found) return Outcome::WAITING;
        context.tap("tap tag " + std::to_string(tag_), BoundControlFinder::centreOf(found));
        acted_ = true;
        return Outcome::DONE;
    }

private:
    int tag_;
};

// A node inside a scroll view is first scrolled into view, as a drag would leave it.
void scrollIntoView(engine::Node* node) {
    // Climbs to the nearest scroll view and adjusts only that one, so a scroll view around it
    // keeps its offset. A node outside any scroll view is left as it is.
    for (engine::Node* up = node->getParent(); up; up = up->getParent()) {
        auto* view = dynamic_cast<engine::ScrollView*>(up);
        if (!view) continue;
        engine::Node* container = view->getContainer();
        // Going through world space and back into the container cancels the present scroll offset,
        // so the result is the node's fixed place in the content however far it is scrolled now.
        const engine::Vec2 inContainer = container->convertToNodeSpace(node->convertToWorldSpace(
            engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2)));
        const engine::Size size = view->getViewSize();
        // The offset that puts the node's centre in the middle of the view: with a view 300 high
        // and the centre at 900 in the container, y becomes 150 - 900 = -750.
        engine::Vec2 offset(size.width / 2 - inContainer.x, size.height / 2 - inContainer.y);
        const engine::Vec2 low = view->minContainerOffset();
        const engine::Vec2 high = view->maxContainerOffset();
        // A view that scrolls one way keeps its offset on the other axis; centring there as well
        // would shift the content sideways.
        if (view->getDirection() == engine::ScrollView::Direction::VERTICAL) offset.x = view->getContentOffset().x;
        if (view->getDirection() == engine::ScrollView::Direction::HORIZONTAL) offset.y = view->getContentOffset().y;
        // Near an end of the content the node cannot be centred, so the offset stops at the limit:
        // -750 with limits of -600 and 0 becomes -600.
        offset.x = std::min(high.x, std::max(low.x, offset.x));
        offset.y = std::min(high.y, std::max(low.y, offset.y));
        view->setContentOffset(offset);
        return;
    }
}

// Depth-first search for the first descendant that is a T and satisfies match. The start node
// itself is not tested, and a null one gives null, so callers can pass the running scene without
// checking it.
template <class T, class Match>
T* findUnder(engine::Node* node, const Match& match) {
    if (!node) return nullptr;
    for (engine::Node* child : node->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child); found && match(found)) return found;
        if (T* found = findUnder<T>(child, match)) return found;
    }
    return nullptr;
}

// devmenu: once the title layer runs, asks the title scene for its developer menu (id 4).
// Once per road: the title entered again (a developer screen's Back) goes on to its next step.
class DevMenuStep : public RoadStep {
public:
    // Waits for the title scene and then for its title layer to be the running contents layer.
    // done_ has no reset() to clear it, which is what keeps the step to once per road when the
    // title is entered again.
    Outcome take(RoadContext& context) override {
        acted_ = false;
        if (done_) return Outcome::DONE;
        auto* title = dynamic_cast<TitleScene*>(context.runningScene());
        if (!title) return Outcome::WAITING;
        auto* layer = dynamic_cast<TitleLayer*>(title->getCurrentContentsLayer());
        if (!layer || !layer->isRunning()) return Outcome::WAITING;
        // Without a creator there is no menu to change to, so the step finishes without acting.
        // done_ stays false here, so spent() does not report the step as taken.
        if (!TitleScene::hasDebugMenuCreator()) {
            context.trace("devmenu: no developer menu in this build");
            return Outcome::DONE;
        }
        context.trace("devmenu");
        title->changeRunningLayerId(TitleScene::LAYER_CREATE_DEBUG_MENU);
        acted_ = true;
        done_ = true;
        return Outcome::DONE;
    }
    bool spent() const override { return done_; }

private:
    bool done_ = false;
};

// open-scene <n>: pushes the scene by id, once per road (as devmenu).
class OpenSceneStep : public RoadStep {
public:
    explicit OpenSceneStep(int id) : id_(id) {}
    // Never waits: the first take either pushes the scene or traces why not, and later takes do
    // nothing.
    Outcome take(RoadContext& context) override {
        acted_ = false;
        if (done_) return Outcome::DONE;
        // Set before the check, so a refused id also counts as taken and is not tried again on a
        // later entry.
        done_ = true;
        const std::string name = "open-scene " + std::to_string(id_);
        if (!SceneManager::sharedManager()->isRegistered(id_)) {
            // Tells the two refusals apart: a developer id is blamed on the build only while debug
            // switches are not honoured; in every other case the id is reported as unknown.
            const bool developer = scene_def::isDeveloperSceneId(id_) && !DebugSwitches::honoured();
            context.trace(name + (developer ? " refused: no developer scenes in this build" : " refused: unknown scene"));
            return Outcome::DONE;
        }
        context.trace(name);
        SceneManager::sharedManager()->push(id_);
        acted_ = true;
        return Outcome::DONE;
    }
    bool spent() const override { return done_; }

private:
    int id_;
    bool done_ = false;
};

// switch <tag> on|off: taps the switch of the tag when it is not in that state already.
class SwitchStep : public RoadStep {
public:
    SwitchStep(int tag, bool on) : tag_(tag), on_(on) {}
    Outcome take(RoadContext& context) override {
        acted_ = false;
        // The type is part of the search, so a node of another kind with the same tag is passed
        // over.
        engine::Switch* control = findUnder<engine::Switch>(
            context.runningScene(), [this](engine::Switch* s) { return s->getTag() == tag_; });
        if (!control) return Outcome::WAITING;
        const std::string name = "switch " + std::to_string(tag_) + (on_ ? " on" : " off");
        // A tap toggles, so tapping a switch that already has the wanted state would turn it the
        // wrong way. The step then finishes with acted() false.
        if (control->isOn() == on_) {
            context.trace(name + " (already)");
            return Outcome::DONE;
        }
        // Scrolled before the press test and before the centre is computed, so that both see the
        // place where the tap will land. A take that ends in WAITING may therefore have scrolled
        // already.
        scrollIntoView(control);
        if (!BoundControlFinder::isPressable(control)) return Outcome::WAITING;
        context.tap(name, BoundControlFinder::centreOf(control));
        acted_ = true;
        return Outcome::DONE;
    }

private:
    int tag_;
    bool on_;
};

// tap title <text>: the pressable button showing the title.
class TapTitleStep : public RoadStep {
public:
    explicit TapTitleStep(std::string title) : title_(std::move(title)) {}
    Outcome take(RoadContext& context) override {
        acted_ = false;
        // The whole normal-state title has to be equal: "Back" does not find "Back to Menu". Only
        // the first match is considered; if it cannot be pressed the step waits for it and looks
        // no further.
        engine::Button* button = findUnder<engine::Button>(context.runningScene(), [this](engine::Button* b) {
            return b->getTitleForState(engine::Control::State::NORMAL) == title_;
        });
        if (!button) return Outcome::WAITING;
        scrollIntoView(button);
        if (!BoundControlFinder::isPressable(button)) return Outcome::WAITING;
        context.tap("tap title " + title_, BoundControlFinder::centreOf(button));
        acted_ = true;
        return Outcome::DONE;
    }

private:
    std::string title_;
};

// tap cell <n>: row n of the first table on screen with that many rows, scrolled into view
// first (cells exist only in view), tapped at its centre.
class TapCellStep : public RoadStep {
public:
    explicit TapCellStep(unsigned row) : row_(row) {}
    Outcome take(RoadContext& context) override {
        acted_ = false;
        // Rows count from 0, so row 3 needs a table with at least 4 cells; a shorter table is
        // passed over and the search goes on.
        engine::TableView* table = findUnder<engine::TableView>(
            context.runningScene(), [this](engine::TableView* t) { return t->numberOfCells() > row_; });
        if (!table || !table->isRunning()) return Outcome::WAITING;
        engine::TableViewCell* cell = table->cellAtIndex(row_);
        // A row out of view has no cell object. Scrolling it in can create one at once, so the
        // table is asked again in the same take; if there is still none, the step waits.
        if (!cell) {
            scrollRowIntoView(table);
            cell = table->cellAtIndex(row_);
        }
        if (!cell || !BoundControlFinder::isPressable(cell)) return Outcome::WAITING;
        // The row's middle by the data source's size: a cell need not carry its row's size.
        const engine::Size size = table->getDataSource()->tableCellSizeForIndex(table, row_);
        context.tap("tap cell " + std::to_string(row_), cell->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        acted_ = true;
        return Outcome::DONE;
    }

private:
    // Works from the row's size and offset as the table computes them, not from a cell, because it
    // is called when the row has no cell yet.
    void scrollRowIntoView(engine::TableView* table) const {
        const engine::Size cell = table->getDataSource()->tableCellSizeForIndex(table, row_);
        const engine::Vec2 origin = table->offsetFromIndex(row_);
        const engine::Size view = table->getViewSize();
        // Starting from the present offset leaves the axis the table does not scroll along as it
        // was, apart from the clamping below.
        engine::Vec2 offset = table->getContentOffset();
        if (table->getDirection() == engine::ScrollView::Direction::HORIZONTAL)
            offset.x = view.width / 2 - (origin.x + cell.width / 2);
        else
            offset.y = view.height / 2 - (origin.y + cell.height / 2);
        const engine::Vec2 low = table->minContainerOffset();
        const engine::Vec2 high = table->maxContainerOffset();
        // The two limits are put in order first, since they can come out reversed, as when the
        // content is smaller than the view: limits of 200 and 0 still clamp to the range 0 to 200.
        offset.x = std::min(std::max(low.x, high.x), std::max(std::min(low.x, high.x), offset.x));
        offset.y = std::min(std::max(low.y, high.y), std::max(std::min(low.y, high.y), offset.y));
        table->setContentOffset(offset);
    }

    unsigned row_;
};

// follow-autoplay-link: the page's link marked data-autoplay="1", once per page, through
// the web view's URL access as a tap on the link goes.
class FollowAutoplayLinkStep : public RoadStep {
public:
    // Waits while there is no visible page, while the page has no marked link, or while the page
    // is the one followed last.
    Outcome take(RoadContext& context) override {
        acted_ = false;
        HostWebView& webView = context.webView();
        const HostWebView::Page* page = webView.currentPage();
        RoadMemory& memory = context.memory();
        if (!page || page->serial == memory.followedPage || !page->view || !page->view->isVisible())
            return Outcome::WAITING;
        const PageLink* link = page->links.autoplayLink();
        if (!link) return Outcome::WAITING;
        // Remembered by serial in the road memory and not in the step, so another step object does
        // not follow the same page's link again.
        memory.followedPage = page->serial;
        // A copy, because link points into the current page and following it may replace that
        // page.
        const std::string href = link->href;
        const std::string native = "native://";
        // Masked while it is a whole URL: "handover/<code>" alone no longer says it is one.
        const std::string shown = SecretMask::masked(href);
        context.trace(shown.compare(0, native.size(), native) == 0 ? "native " + shown.substr(native.size())
                                                                    : "tap " + webView.shortUrl(shown));
        // The web view gets the real href; the masked text is for the trace alone.
        webView.follow(href);
        acted_ = true;
        return Outcome::DONE;
    }
};

// start: the title's start press; pressed again when nothing followed within the repress
// time, done once a request or a scene change followed a press.
class StartStep : public RoadStep {
public:
    StartStep() : finder_(RoadSteps::kStartFile, RoadSteps::kStartSelector) {}
    // Can take several turns: each press answers ACTED, and a later take answers DONE once
    // something has followed it.
    Outcome take(RoadContext& context) override {
        acted_ = false;
        // Checked before the button is looked up, because a press that worked may already have
        // taken the title, and the button with it, off the screen.
        if (pressed_ && (context.requestCount() > requestsAtPress_ || context.sceneChangeCount() > scenesAtPress_))
            return Outcome::DONE;
        RoadMemory& memory = context.memory();
        engine::Node* button = finder_.find(context.runningScene());
        if (!button) {
            // Kept in the road memory to tell why the button was not found; cleared as soon as a
            // lookup succeeds.
            memory.startProblem = finder_.problem();
            return Outcome::WAITING;
        }
        memory.startProblem.clear();
        const double now = context.now();
        // A negative lastStartPress means no press so far. After a press at 10.0 s, a take at 12.0
        // s waits (2.0 is under 2.5) and one at 12.5 s presses again.
        if (!BoundControlFinder::isPressable(button) ||
            (memory.lastStartPress >= 0 && now - memory.lastStartPress < RoadSteps::kRepressSeconds))
            return Outcome::WAITING;
        memory.lastStartPress = now;
        pressed_ = true;
        // Both counts are taken before the tap, so a request or scene change that the tap sets off
        // at once is already counted as following it.
        requestsAtPress_ = context.requestCount();
        scenesAtPress_ = context.sceneChangeCount();
        context.tap("press start", BoundControlFinder::centreOf(button));
        acted_ = true;
        return Outcome::ACTED;
    }
    // Forgets the press but not lastStartPress, so the repress time still holds right after the
    // scene is entered again.
    void reset() override { pressed_ = false; }

private:
    BoundControlFinder finder_;
    bool pressed_ = false;
    unsigned long long requestsAtPress_ = 0;
    unsigned long long scenesAtPress_ = 0;
};

// finish download: the download screen's finish button, once the server has taken the
// version report and the "finish" timeline has ended.
class FinishDownloadStep : public RoadStep {
public:
    FinishDownloadStep() : finder_(DownloadLayer::kCcbiFile, kSelector) {}
    // Three conditions in turn: the layer reports its version as taken, its finish timeline is not
    // running, and the button can be pressed. If one fails the step waits.
    Outcome take(RoadContext& context) override {
        acted_ = false;
        // The cast gives null both when the file's root is not on screen and when it is some other
        // class, and either way the step waits.
        auto* layer = dynamic_cast<DownloadLayer*>(finder_.findRoot(context.runningScene()));
        if (!layer || !layer->isVersionReported()) return Outcome::WAITING;
        engine::TimelinePlayer* timeline = layer->getCcbAnimationManager();
        // A layer without a timeline player has no animation to wait for and goes straight on to
        // the button.
        if (timeline && timeline->runningTimelineName() == DownloadLayer::kFinishTimeline) return Outcome::WAITING;
        engine::Node* button = finder_.find(context.runningScene());
        if (!button || !BoundControlFinder::isPressable(button)) return Outcome::WAITING;
        context.tap(std::string("press ") + kSelector, BoundControlFinder::centreOf(button));
        acted_ = true;
        return Outcome::DONE;
    }

private:
    static constexpr const char* kSelector = "onPressButtonToFinishOk";
    BoundControlFinder finder_;
};

// wait: lets one quiet time pass.
class WaitStep : public RoadStep {
public:
    // Sets acted_ although nothing is tapped, unlike a step that finishes with nothing to do, such
    // as TutorialRuleStep.
    Outcome take(RoadContext& context) override {
        context.trace("wait");
        acted_ = true;
        return Outcome::DONE;
    }
};

// tap, command <panel> <tag>: what the tutorial player does at a step of the tutorial
// (the rules of "8 when tutorial-step N ..."); the tutorial player takes them every frame,
// so the road's own turn does nothing.
class TutorialRuleStep : public RoadStep {
public:
    // Leaves acted_ false, so it finishes without counting as an action.
    Outcome take(RoadContext&) override { return Outcome::DONE; }
};

// end: the road ends here, as scripted.
class EndStep : public RoadStep {
public:
    // Counts as acting, and calls endRoad() on the context before it reports DONE.
    Outcome take(RoadContext& context) override {
        context.endRoad();
        acted_ = true;
        return Outcome::DONE;
    }
};

// Accepts digits only, so a sign, a space or a decimal point makes it fail; *out is written only
// on success. "007" reads as 7.
bool readWholeNumber(const std::string& text, int* out) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so atoi cannot overflow.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    *out = std::atoi(text.c_str());
    return true;
}

// The make function for steps without arguments. It ignores both parameters and cannot fail, so
// *expected is left untouched.
template <class Step>
std::unique_ptr<RoadStep> plain(const Arguments&, std::string*) {
    return std::make_unique<Step>();
}

// The table that find, names and table all read. The two "tap" entries share a name and differ
// only in argument count, which find relies on to tell them apart. It is filled during static
// initialisation, so code that runs before main in another source file must not count on it.
const std::vector<RoadStepKind> kRoadSteps = {
    {"tap", "<scene file> <selector>", 2,
     "taps the button that the scene file binds to the selector, at its centre (waits until it is on screen and enabled)",
     [](const Arguments& a, std::string*) -> std::unique_ptr<RoadStep> {
         return std::make_unique<TapBoundStep>(a[0], a[1]);
     }},
    {"tap centre", "", 0, "taps the middle of the visible screen", plain<TapCentreStep>},
    {"tap friend", "<scene file>", 1,
     "taps the file's onPressButtonToSend with --friend send, else its onPressButtonToCancel (waits like tap)",
     [](const Arguments& a, std::string*) -> std::unique_ptr<RoadStep> {
         return std::make_unique<TapFriendStep>(a[0]);
     }},
    {"tap tag", "<n>", 1,
     "taps the node of that tag: the current contents layer first, then all of the running scene's descendants",
     [](const Arguments& a, std::string* expected) -> std::unique_ptr<RoadStep> {
         int tag = 0;
         // The text is checked here, when the step is built, so a bad number yields an error text
         // and no step instead of a step that waits for ever.
         if (!readWholeNumber(a[0], &tag)) {
             *expected = "a whole number for the tag";
             return nullptr;
         }
         return std::make_unique<TapTagStep>(tag);
     }},
    {"follow-autoplay-link", "", 0,
     "taps the current page's link marked data-autoplay=\"1\", once per page (waits for one)",
     plain<FollowAutoplayLinkStep>},
    {"start", "", 0,
     "presses the title's start button; again every 2.5 s until a request or a scene change follows",
     plain<StartStep>},
    {"finish download", "", 0,
     "presses the download screen's finish button once the version report is answered and its \"finish\" "
     "timeline has ended",
     plain<FinishDownloadStep>},
    {"devmenu", "", 0,
     "once the title layer runs, opens the title's developer menu (a build without one traces so)",
     plain<DevMenuStep>},
    {"open-scene", "<n>", 1, "pushes the scene of the id (a build that does not register it traces the refusal)",
     [](const Arguments& a, std::string* expected) -> std::unique_ptr<RoadStep> {
         int id = 0;
         if (!readWholeNumber(a[0], &id)) {
             *expected = "a whole number for the scene id";
             return nullptr;
         }
         return std::make_unique<OpenSceneStep>(id);
     }},
    {"switch", "<tag> on|off", 2, "taps the on/off switch of the tag, scrolled into view, unless it is so already",
     [](const Arguments& a, std::string* expected) -> std::unique_ptr<RoadStep> {
         int tag = 0;
         // One message covers both arguments, so it names both. The state word is case-sensitive:
         // "On" is refused.
         if (!readWholeNumber(a[0], &tag) || (a[1] != "on" && a[1] != "off")) {
             *expected = "a whole number for the tag and on or off";
             return nullptr;
         }
         return std::make_unique<SwitchStep>(tag, a[1] == "on");
     }},
    {"tap title", "<text>", RoadStepKind::kRestOfLine,
     "taps the button whose title is the text (the rest of the line), scrolled into view",
     [](const Arguments& a, std::string*) -> std::unique_ptr<RoadStep> {
         return std::make_unique<TapTitleStep>(a[0]);
     }},
    {"tap cell", "<n>", 1, "taps row n (from 0) of the table on screen that has it, scrolled into view",
     [](const Arguments& a, std::string* expected) -> std::unique_ptr<RoadStep> {
         int row = 0;
         if (!readWholeNumber(a[0], &row) || row < 0) {
             *expected = "a row number from 0";
             return nullptr;
         }
         return std::make_unique<TapCellStep>(static_cast<unsigned>(row));
     }},
    {"wait", "", 0, "does nothing for one quiet time", plain<WaitStep>},
    {"tap", "", 0,
     "in a tutorial-step rule: the tutorial player taps the step's explanation away once its loop runs",
     plain<TutorialRuleStep>},
    {"command", "<panel> <tag>", 2,
     "in a tutorial-step rule: the tutorial player taps that panel's (1-4) command button of the tag",
     [](const std::vector<std::string>& a, std::string* expected) -> std::unique_ptr<RoadStep> {
         // The rule reader takes the whole phrase, so the name is put back in front of the
         // arguments. The parsed rule is used only to check them and is then dropped, since the
         // step itself does nothing.
         std::vector<std::string> words = {"command", a[0], a[1]};
         TutorialAutoplay::Rule rule;
         if (!TutorialAutoplay::ruleByWords(words, rule)) {
             *expected = "a panel (1-6) and a tag";
             return nullptr;
         }
         return std::make_unique<TutorialRuleStep>();
     }},
    {"end", "", 0, "ends the road as scripted, on the page or alert showing", plain<EndStep>},
};

// Splits at spaces, and a run of spaces yields no empty words: "tap tag" gives "tap" and "tag".
// Other white space stays part of a word.
std::vector<std::string> wordsOf(const std::string& name) {
    std::vector<std::string> words;
    std::string word;
    for (char c : name) {
        if (c == ' ') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

}  // namespace

const std::vector<RoadStepKind>& RoadSteps::table() { return kRoadSteps; }

// Returns an entry even when its argument count does not fit the words, so the caller has to
// compare the count. For "tap tag 5" the two-argument "tap" matches first and the longer "tap tag"
// then replaces it; a lone "tap" ends at the entry without arguments. The pointer stays valid
// because the table never changes.
const RoadStepKind* RoadSteps::find(const std::vector<std::string>& words) {
    const RoadStepKind* best = nullptr;
    size_t bestLength = 0;
    for (const RoadStepKind& kind : kRoadSteps) {
        const std::vector<std::string> name = wordsOf(kind.name);
        // A name longer than the line cannot match, and one shorter than the best so far cannot
        // win, so both are skipped before any word is compared.
        if (name.size() > words.size() || name.size() < bestLength) continue;
        // Of two kinds of one name ("tap" and "tap <scene file> <selector>"), the one whose
        // argument count fits.
        if (best && name.size() == bestLength &&
            (words.size() - bestLength == best->argumentCount || words.size() - name.size() != kind.argumentCount))
            continue;
        bool fits = true;
        for (size_t i = 0; i < name.size() && fits; ++i) fits = name[i] == words[i];
        if (fits) {
            best = &kind;
            bestLength = name.size();
        }
    }
    return best;
}

std::string RoadSteps::names() {
    std::string text;
    for (const RoadStepKind& kind : kRoadSteps) {
        if (!text.empty()) text += ", ";
        text += kind.name;
        // An entry without arguments has an empty string here, not null, and gets no trailing
        // space.
        if (*kind.arguments) text += std::string(" ") + kind.arguments;
    }
    return text;
}

}  // namespace host
