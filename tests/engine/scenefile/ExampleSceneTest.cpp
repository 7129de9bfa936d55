/*
 * Takes the example title screen from description file to running scene and checks each stage.
 * TitleLayer plays the game's part: the reader asks it to accept members and custom properties and
 * to resolve selector names, and the timeline player reports to it. Its callbacks append to heard,
 * so one list shows which calls came and in which order. The test then sends taps and steps the
 * director by hand, which makes the timing repeatable.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/gfx/Sprite.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/platform/Log.h"
#include "engine/scenefile/LoaderRegistry.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/SceneFileReader.h"
#include "engine/scenefile/SelectorResolver.h"
#include "engine/scenefile/TimelineDelegate.h"
#include "engine/testing/Fixtures.h"
#include "engine/testing/Journal.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageMenuItem.h"
#include "engine/ui/Menu.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Looks below VQ_SOURCE_DIR, or below the current folder if that is not set. A file that cannot be
// opened gives an empty string here, so the failure shows up later, when the text is parsed.
std::string exampleText() {
    const char* dir = std::getenv("VQ_SOURCE_DIR");
    std::ifstream in(std::string(dir ? dir : ".") + "/engine/scenefile/example_title.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The title screen as a game class would write it against the example file.
class TitleLayer : public Layer, public MemberAssigner, public SelectorResolver, public TimelineDelegate {
public:
    static TitleLayer* create() { return createWith<TitleLayer>(); }

    // The answer depends on the name alone. A node of the wrong class still counts as accepted but
    // leaves the pointer null, which the assertions on logo and start catch.
    bool onAssignCCBMemberVariable(RefObject*, const std::string& name, Node* node) override {
        if (name == "_ccbLogo") logo = dynamic_cast<Sprite*>(node);
        if (name == "_ccbStartButton") start = dynamic_cast<Button*>(node);
        return name == "_ccbLogo" || name == "_ccbStartButton";
    }
    // Turns each value into text that also shows which wrapper class arrived: "=" for strings and
    // ints, "~" for floats, yes or no for bools. A float is kept as tenths cut to an int, so 1.5
    // is recorded as "speed~15" with no rounding noise to compare.
    bool onAssignCustomProperty(RefObject*, const std::string& name, RefObject* value) override {
        if (auto* s = dynamic_cast<StringValue*>(value)) custom.push_back(name + "=" + s->value());
        if (auto* i = dynamic_cast<IntValue*>(value)) custom.push_back(name + "=" + std::to_string(i->value()));
        if (auto* f = dynamic_cast<FloatValue*>(value)) custom.push_back(name + "~" + std::to_string(int(f->value() * 10)));
        if (auto* b = dynamic_cast<BoolValue*>(value)) custom.push_back(name + (b->value() ? "=yes" : "=no"));
        return true;
    }
    // An empty callback means the name is unknown. The test ends by checking that no missing
    // selector was journaled, so every name used in the file has to be handled in one of these
    // three resolvers.
    MenuCallback onResolveCCBCCMenuItemSelector(RefObject*, const std::string& name) override {
        if (name == "onTapMenu") return MenuCallback(this, &TitleLayer::onTapMenu);
        return {};
    }
    ControlCallback onResolveCCBCCControlSelector(RefObject*, const std::string& name) override {
        if (name == "onPressButtonToGameStart") return ControlCallback(this, &TitleLayer::onPressButtonToGameStart);
        return {};
    }
    // The callback copies the name, because it runs when the keyframe is reached, long after the
    // reference passed in here has expired.
    KeyframeCallback onResolveCCBCCCallFuncSelector(RefObject*, const std::string& name) override {
        if (name == "onLogoShown" || name == "onEndReached")
            return KeyframeCallback([this, name](Node*) { heard.push_back(name); });
        return {};
    }
    // Asks the player for the running timeline at the moment of the report. This shows that a
    // chained timeline has already taken over by then, and that the name is empty when nothing
    // follows.
    void completedAnimationSequenceNamed(const std::string& name) override {
        heard.push_back("completed " + name + " then " + TimelinePlayer::of(this)->runningTimelineName());
    }

    void onTapMenu(RefObject*) { heard.push_back("menu"); }
    void onPressButtonToGameStart(RefObject* sender, ControlEvent) {
        // Comparing the sender with the bound member proves that the event came from the very
        // button the reader assigned, not just from some control with the same selector.
        heard.push_back(sender == start ? "start" : "start from a stranger");
    }

    Sprite* logo = nullptr;
    Button* start = nullptr;
    std::vector<std::string> custom;
    std::vector<std::string> heard;
};

// Stands for the object that loads the file, to show that a member can be directed to it instead
// of to the root layer.
class Owner : public RefObject, public MemberAssigner {
public:
    bool onAssignCCBMemberVariable(RefObject*, const std::string& name, Node* node) override {
        if (name == "_ccbVersionLabel") version = dynamic_cast<TextLabel*>(node);
        return version != nullptr;
    }
    TextLabel* version = nullptr;
};

}  // namespace

TEST(ExampleScene, TheSchemasExampleBuildsBindsAndPlays) {
    // This is a plain TEST without the fixture class, so the environment is set up and torn down
    // by hand. The inner block makes sure the RefPtr to the owner lets go before tearDown() runs.
    EngineTestEnv env;
    env.setUp();
    env.writeAsset("ccbi/title/TitleLayer.ccbi", exampleText());
    // Only image headers are written, since the test needs sizes and no pixels. The 300 by 120
    // given here is the content size expected of the logo below.
    env.writeAsset("images/title/logo.png", Fixtures::pngHeader(300, 120));
    env.writeAsset("images/common/ex_button.png", Fixtures::pngHeader(60, 60));
    env.writeAsset("images/title/btn_menu.png", Fixtures::pngHeader(64, 48));
    env.writeAsset("images/title/btn_menu_on.png", Fixtures::pngHeader(64, 48));
    {
        Scene* scene = Scene::create();
        Director::shared().runWithScene(scene);
        Director::shared().step(0);
        LoaderRegistry::shared().registerLoader("TitleLayer", NodeLoaderFor<TitleLayer>::loader());
        // The RefPtr holds a reference of its own, so the owner stays alive after the autorelease
        // pool gives up its one.
        RefPtr<Owner> owner(autoreleased(new Owner()));

        SceneFileReader* reader = SceneFileReader::create(owner.get());
        auto* title = dynamic_cast<TitleLayer*>(reader->read("ccbi/title/TitleLayer.ccbi"));
        // The registry is shared by the process and keeps a loader until it is removed, so it is
        // taken out as soon as the read is done.
        LoaderRegistry::shared().unregisterLoader("TitleLayer");
        ASSERT_NE(title, nullptr);
        // Set after reading but before the layer joins the scene, early enough to hear the end of
        // the autoplay timeline.
        reader->timelinePlayer()->setDelegate(title);

        // Members, by kind and target.
        ASSERT_NE(title->logo, nullptr);
        EXPECT_EQ(title->logo->getContentSize(), Size(300, 120));
        EXPECT_EQ(title->logo->getTag(), 10);
        ASSERT_NE(owner->version, nullptr);
        EXPECT_EQ(owner->version->getString(), "Ver. 1.0");
        EXPECT_EQ(owner->version->getHorizontalAlignment(), TextHAlignment::RIGHT);
        ASSERT_NE(title->start, nullptr);  // "TitleStartButton" has no loader: built as a Button
        EXPECT_TRUE(Log::contains("no loader for class \"TitleStartButton\", built as Button"));
        // The image is only 60 by 60; the size comes from the preferred size in the description,
        // to which the button is stretched.
        EXPECT_EQ(title->start->getContentSize(), Size(240, 80));
        EXPECT_EQ(title->start->getCurrentTitle(), "START");
        EXPECT_EQ(title->custom, (std::vector<std::string>{"stage=title", "columns=3", "speed~15", "debug=no"}));

        // Relies on file order: the menu is the fourth child of the root, hence index 3.
        auto* menu = dynamic_cast<Menu*>(title->getChildren()[3]);
        ASSERT_NE(menu, nullptr);
        auto* item = dynamic_cast<ImageMenuItem*>(menu->getChildByTag(30));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getContentSize(), Size(64, 48));

        // Selectors: the button and the menu item call the layer.
        scene->addChild(title);
        TouchDispatcher::shared().tap(Vec2(320, 300));
        TouchDispatcher::shared().tap(Vec2(560, 900));
        EXPECT_EQ(title->heard, (std::vector<std::string>{"start", "menu"}));
        title->heard.clear();

        // The autoplay timeline "start" plays once on stage, then chains into "loop".
        for (int i = 0; i < 10; ++i) Director::shared().step(0.1f);
        // Ten steps of 0.1 make one second. The callback at 0.5 s is heard first, then the end of
        // "start", by which time "loop" is already running.
        EXPECT_EQ(title->heard, (std::vector<std::string>{"onLogoShown", "completed start then loop"}));
        EXPECT_EQ(Journal::shared().find("audio", "playEffect").size(), 1u);
        title->heard.clear();
        TimelinePlayer::of(title)->runTimeline("End");
        for (int i = 0; i < 5; ++i) Director::shared().step(0.1f);
        // Starting "End" replaces the running "loop" without a completion report for it. "End" has
        // no successor, so the name after "then" is empty.
        EXPECT_EQ(title->heard, (std::vector<std::string>{"onEndReached", "completed End then "}));
        EXPECT_EQ(Journal::shared().find("scenefile", "selectorMissing").size(), 0u);
    }
    env.tearDown();
}
