/*
 * Reads small scene files from memory through VQCCBuilder, checks the node that comes back, and
 * then follows a finished timeline up the node tree. A loader given with a class name stays in the
 * shared registry, so later reads of that class need none. A missing or broken file gives null.
 * Each PageLayer notes what it hears in a global list and passes it on only when told to, so the
 * list shows how far a notification climbed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/framework/VQCCBAnimationManagerDelegate.h"
#include "app/framework/VQCCBuilder.h"
#include "app/framework/VQLayer.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/scenefile/LoaderRegistry.h"
#include "engine/scenefile/MemorySceneFiles.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Global because the scene file reader creates the layers, which leaves no place to hand them a
// list. SetUp clears it for each test.
std::vector<std::string> g_heard;

// A layer of a scene file that notes finished timelines and, when asked, forwards them.
class PageLayer : public VQLayer, public VQCCBAnimationManagerDelegate {
public:
    static PageLayer* create() { return createWith<PageLayer>(); }

    // The short form names this layer as the source and leaves the rest to the two-argument form.
    void completedAnimationSequenceNamed(const std::string& name) override { completedAnimationSequenceNamed(name, this); }
    void completedAnimationSequenceNamed(const std::string& name, Node* node) override {
        g_heard.push_back(getName() + " heard " + name + " from " + node->getName());
        // The note is made before passing on, so the list follows the order of the climb, lowest
        // layer first.
        if (forwards) passToNearestAncestor(this, name, node);
    }

    bool forwards = false;
};

// Reading this needs a loader for the class PageLayer. The tag 7 is there to show that properties
// are applied to the root.
const char* const kPage =
    R"({"format":"vq-scene","version":1,"root":{"base":"Layer","class":"PageLayer","tag":7},)"
    R"("timelines":[{"name":"Default Timeline","duration":1.0}]})";

class VQCCBuilderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_heard.clear();
    }
};

TEST_F(VQCCBuilderTest, LoaderIsRegisteredForTheReadAndStaysRegistered) {
    MemorySceneFiles::shared().put("ccbi/menu/MenuSceneLayer.ccbi", kPage);
    Node* root = VQCCBuilder::setCcNodeWithLoader("ccbi/menu/MenuSceneLayer.ccbi", "PageLayer",
                                                  NodeLoaderFor<PageLayer>::loader());
    ASSERT_NE(dynamic_cast<PageLayer*>(root), nullptr);
    EXPECT_EQ(root->getTag(), 7);
    EXPECT_TRUE(LoaderRegistry::shared().isRegistered("PageLayer"));
    EXPECT_NE(dynamic_cast<PageLayer*>(VQCCBuilder::setCcNode("ccbi/menu/MenuSceneLayer.ccbi")), nullptr);
}

TEST_F(VQCCBuilderTest, DirectoryFormReadsTheDirectoryFollowedByTheFile) {
    MemorySceneFiles::shared().put("ccbi/test/CCBTestLayer.ccbi", kPage);
    EXPECT_NE(VQCCBuilder::setCcNodeWithLoader("ccbi/test/", "CCBTestLayer.ccbi", "PageLayer",
                                               NodeLoaderFor<PageLayer>::loader()),
              nullptr);
    // This works without a loader only because the read above registered one. The two parts are
    // simply joined, so the directory has to bring its own final slash.
    EXPECT_NE(VQCCBuilder::setCcNode("ccbi/test/", "CCBTestLayer.ccbi"), nullptr);
    EXPECT_EQ(VQCCBuilder::setCcNode("ccbi/", "CCBTestLayer.ccbi"), nullptr);
}

TEST_F(VQCCBuilderTest, UnreadableFileAnswersNull) {
    EXPECT_EQ(VQCCBuilder::setCcNode("ccbi/missing.ccbi"), nullptr);
    // The text breaks off before its closing brace, so the file is found but cannot be parsed.
    MemorySceneFiles::shared().put("ccbi/broken.ccbi", "{\"format\":\"vq-scene\"");
    EXPECT_EQ(VQCCBuilder::setCcNodeWithLoader("ccbi/broken.ccbi", "PageLayer", NodeLoaderFor<PageLayer>::loader()),
              nullptr);
}

TEST_F(VQCCBuilderTest, FinishedTimelineClimbsToTheNearestAncestorThatListens) {
    MemorySceneFiles::shared().put("page.ccbi", kPage);
    auto* page = dynamic_cast<PageLayer*>(
        VQCCBuilder::setCcNodeWithLoader("page.ccbi", "PageLayer", NodeLoaderFor<PageLayer>::loader()));
    ASSERT_NE(page, nullptr);
    page->setName("page");
    page->forwards = true;
    // The page is its own delegate, so it hears the end of its timeline first and starts the climb
    // itself.
    TimelinePlayer::of(page)->setDelegate(page);

    PageLayer* screen = PageLayer::create();
    screen->setName("screen");
    PageLayer* outer = PageLayer::create();
    outer->setName("outer");
    // A plain node does not listen, so the search has to pass over it to reach the screen.
    Node* plain = Node::create();
    outer->addChild(screen);
    screen->addChild(plain);
    plain->addChild(page);

    TimelinePlayer::of(page)->completeNow("Default Timeline");
    // The screen does not forward, so the outer layer never hears it.
    EXPECT_EQ(g_heard, (std::vector<std::string>{"page heard Default Timeline from page",
                                                 "screen heard Default Timeline from page"}));

    g_heard.clear();
    screen->forwards = true;
    TimelinePlayer::of(page)->completeNow("Default Timeline");
    EXPECT_EQ(g_heard.back(), "outer heard Default Timeline from page");

    outer->forwards = true;  // nobody above: the climb ends
    EXPECT_FALSE(VQCCBAnimationManagerDelegate::passToNearestAncestor(outer, "x", outer));
    // Starting from no node at all also answers false, the same as running out of ancestors.
    EXPECT_FALSE(VQCCBAnimationManagerDelegate::passToNearestAncestor(nullptr, "x", outer));
}

}  // namespace
