/*
 * Drives VQScene by hand or under the Director and compares what happens with a recorded list of
 * events, the stack of contents layers and the node tree. A test requests a layer id, a later
 * update() adopts it and calls changeToContentsLayer(), and the layer that hook returns becomes
 * the current one. The events go to one list shared by the scenes and layers, so the fixture
 * empties it around each test. The later tests check the static layout areas, the placeholder
 * layers, the colour node and the clipping node.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/RecordingScene.h"
#include "app/screens/BackgroundLayer.h"
#include "app/screens/FooterLayer.h"
#include "app/screens/HeaderLayer.h"
#include "app/framework/VQClippingNodeOfSceneEditor.h"
#include "app/framework/VQNodeRGBA.h"
#include "app/framework/VQSceneChangeLayerInterface.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefArray.h"
#include "engine/director/Director.h"
#include "engine/gfx/ClipNode.h"
#include "engine/node/ColorLayer.h"
#include "engine/node/GradientLayer.h"
#include "support/EngineTest.h"

using namespace engine;
using Events = std::vector<std::string>;

namespace {

// A scene that builds its contents layers step by step from a script of layer ids.
class StepScene : public VQScene, public VQSceneChangeLayerInterface {
public:
    using Step = std::function<VQLayer*(StepScene* scene, int id)>;

    // Two-phase creation: the new scene starts with one reference, which is released here if
    // init() fails and handed to the autorelease pool otherwise. A caller that lets the pool drain
    // must have the scene held elsewhere, for example by the Director.
    static StepScene* create(Step step) {
        auto* scene = new StepScene();
        scene->step_ = std::move(step);
        if (!scene->init()) {
            scene->release();
            return nullptr;
        }
        return autoreleased(scene);
    }

    // Called from update() once the requested id has become the running id, so getRunningLayerId()
    // is already the new one. The event is noted before the script runs, which records the change
    // even when there is no script.
    VQLayer* changeToContentsLayer() override {
        noteEvent("scene", ("change " + std::to_string(getRunningLayerId())).c_str());
        return step_ ? step_(this, getRunningLayerId()) : nullptr;
    }

private:
    // May be empty, as create(nullptr) leaves it. The hook tests it first, because calling an
    // empty std::function throws.
    Step step_;
};

// Keeps the shared event list from carrying entries from one test into the next. Anything the base
// teardown records after the second clear is removed by the next SetUp().
class VQSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sceneEvents().clear();
    }
    void TearDown() override {
        sceneEvents().clear();
        EngineTest::TearDown();
    }
    // Lists the stack from bottom to top. The static_cast is unchecked, so use this only on scenes
    // whose stacked layers are all RecordingLayer objects.
    static std::vector<std::string> stackNames(const VQScene* scene) {
        std::vector<std::string> names;
        for (RefObject* o : *scene->getContentsLayerStack()) names.push_back(static_cast<RecordingLayer*>(o)->name());
        return names;
    }
    // Gives "" when no layer is current, since dynamic_cast of a null pointer is null, and also
    // when the current layer is not a RecordingLayer.
    static std::string currentName(const VQScene* scene) {
        auto* layer = dynamic_cast<RecordingLayer*>(scene->getCurrentContentsLayer());
        return layer ? layer->name() : "";
    }
    // Runs a scene as the director's scene and lets its scheduled update tick.
    static void run(VQScene* scene) {
        Director::shared().runWithScene(scene);
        Director::shared().step();
    }
};

TEST_F(VQSceneTest, FourLayersInDrawingOrderAndModalAbove) {
    RecordingScene* scene = RecordingScene::create("s");
    ASSERT_NE(scene, nullptr);
    const auto& children = scene->getChildren();
    // Fatal on purpose: the indexing below would read past the end if there were fewer children.
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0], scene->getBackgroundLayer());
    EXPECT_EQ(children[1], scene->getContentsLayer());
    EXPECT_EQ(children[2], scene->getHeaderLayer());
    EXPECT_EQ(children[3], scene->getFooterLayer());
    // Both ids start at 0, and equal ids mean that no change is pending.
    EXPECT_EQ(scene->getRunningLayerId(), 0);
    EXPECT_EQ(scene->getRequestedLayerId(), 0);
    EXPECT_EQ(scene->getCurrentContentsLayer(), nullptr);
    EXPECT_TRUE(scene->getContentsLayerStack()->empty());
}

// Both requests are made before the first update(), so the second overwrites the first and the
// hook runs once, with id 2. Id 1 never becomes the running id.
TEST_F(VQSceneTest, OneLayerChangePerFrameAndTheLastRequestWins) {
    StepScene* scene = StepScene::create(nullptr);
    scene->changeRunningLayerId(1);
    scene->changeRunningLayerId(2);
    scene->update(1.0f / 30);
    EXPECT_EQ(sceneEvents(), (Events{"scene change 2"}));
    EXPECT_EQ(scene->getRunningLayerId(), 2);

    scene->changeRunningLayerId(2);  // the running id: nothing to change
    // Two frames pass, so a change that came one frame late would show up in the list as well.
    scene->update(1.0f / 30);
    scene->update(1.0f / 30);
    EXPECT_EQ(sceneEvents(), (Events{"scene change 2"}));
}

// The first update has no current layer and logs just "scene change 1". The second updates a, then
// changes to 2. The third updates b. A layer therefore gets its first update in the frame after
// the one that made it current.
TEST_F(VQSceneTest, CurrentLayerIsUpdatedBeforeTheFrameChangesLayers) {
    RecordingLayer* a = RecordingLayer::create("a");
    RecordingLayer* b = RecordingLayer::create("b");
    // The script keeps raw pointers. That works because update() is called directly and no
    // Director frame drains the pool in between.
    StepScene* scene = StepScene::create([a, b](StepScene* s, int id) -> VQLayer* {
        if (id == 1) {
            // Pushing puts the layer on the stack and into the tree; returning it is what makes it
            // current.
            s->pushContentsLayer(a);
            return a;
        }
        if (id == 2) {
            s->pushContentsLayer(b);
            return b;
        }
        return nullptr;
    });
    scene->changeRunningLayerId(1);
    scene->update(0);
    scene->changeRunningLayerId(2);
    scene->update(0);
    scene->update(0);
    EXPECT_EQ(sceneEvents(), (Events{"scene change 1", "a update", "scene change 2", "b update"}));
}

// A push gives the layer its managed scene and its parent at once but does not touch the current
// layer. Pushing null is ignored, so the stack stays a, b.
TEST_F(VQSceneTest, PushLeavesTheCurrentLayerUntilTheSceneAnswersIt) {
    StepScene* scene = StepScene::create(nullptr);
    RecordingLayer* a = RecordingLayer::create("a");
    RecordingLayer* b = RecordingLayer::create("b");
    scene->pushContentsLayer(a);
    EXPECT_EQ(scene->getCurrentContentsLayer(), nullptr);
    EXPECT_EQ(a->managedScene(), scene);
    EXPECT_EQ(a->getParent(), scene->getContentsLayer());

    scene->pushContentsLayer(b);
    scene->pushContentsLayer(nullptr);
    EXPECT_EQ(stackNames(scene), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(scene->getCurrentContentsLayer(), nullptr);

    scene->popContentsLayer();  // a pop makes the new top current
    EXPECT_EQ(currentName(scene), "a");
}

// One stack operation: layer names before and after, bottom first, and the expected current layer.
struct StackCase {
    std::vector<std::string> before;
    const char* op;  // "pop" or "replace"
    std::vector<std::string> after;
    const char* current;  // "" when the current layer stays unset
};
// The bottom layer is never removed, so a pop on {"a"} changes nothing. A replace acts as a pop
// followed by a push: {"a", "c"} pops to a, which becomes current, and then n is pushed without
// becoming current. With {"a"} nothing can be popped, so n lands above it. An empty stack stays
// empty even for a replace.
const StackCase kStackCases[] = {
    {{}, "pop", {}, ""},
    {{"a"}, "pop", {"a"}, ""},
    {{"a", "b"}, "pop", {"a"}, "a"},
    {{"a", "b", "c"}, "pop", {"a", "b"}, "b"},
    {{}, "replace", {}, ""},
    {{"a"}, "replace", {"a", "n"}, ""},
    {{"a", "c"}, "replace", {"a", "n"}, "a"},
};

TEST_F(VQSceneTest, PopAndReplaceKeepTheBottomLayer) {
    for (const auto& c : kStackCases) {
        VQScene* scene = RecordingScene::create("s");
        for (const auto& name : c.before) scene->pushContentsLayer(RecordingLayer::create(name));
        if (std::string(c.op) == "pop") {
            scene->popContentsLayer();
        } else {
            scene->replaceCurrentContentsLayer(RecordingLayer::create("n"));
        }
        EXPECT_EQ(stackNames(scene), c.after) << c.op << " on " << c.before.size();
        EXPECT_EQ(currentName(scene), c.current) << c.op << " on " << c.before.size();
        // The node tree must follow the stack: a popped layer also leaves the contents layer's
        // children.
        EXPECT_EQ(scene->getContentsLayer()->getChildrenCount(), c.after.size());
    }
}

TEST_F(VQSceneTest, PoppedLayerIsCleanedUpAndReleased) {
    VQScene* scene = RecordingScene::create("s");
    scene->pushContentsLayer(RecordingLayer::create("a"));
    RecordingLayer* b = RecordingLayer::create("b");
    scene->pushContentsLayer(b);
    // An extra reference keeps b readable after the scene has given it up.
    b->retain();
    const unsigned before = b->refCount();
    // Drops what creation and pushing may have recorded, so the comparison below sees the pop
    // alone.
    sceneEvents().clear();
    scene->popContentsLayer();
    EXPECT_EQ(sceneEvents(), (Events{"b cleanup"}));
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_EQ(b->refCount(), before - 2);  // the stack's and the parent's references
    b->release();
}

// The scene handles each call first, then the VQLayer children of the contents layer in child
// order. Grandchildren and the layers in the header, footer and background get neither call.
TEST_F(VQSceneTest, SuspendAndUrlReachOnlyContentsLayersDirectlyInside) {
    VQScene* scene = RecordingScene::create("s");
    RecordingLayer* a = RecordingLayer::create("a");
    scene->pushContentsLayer(a);
    a->addChild(RecordingLayer::create("grandchild"));
    // Added to the node without being pushed, yet it receives both calls: delivery follows the
    // children, not the stack.
    scene->getContentsLayer()->addChild(RecordingLayer::create("added"));
    // A plain Layer among the children must be passed over without harm.
    scene->getContentsLayer()->addChild(Layer::create());
    scene->addToHeaderLayer(RecordingLayer::create("header"));
    scene->addToFooterLayer(RecordingLayer::create("footer"));
    scene->addToBackgroundLayer(RecordingLayer::create("background"));
    scene->addToHeaderLayer(nullptr);
    sceneEvents().clear();

    scene->suspend();
    scene->handleOpenURL("native://open");
    EXPECT_EQ(sceneEvents(), (Events{"s suspend", "a suspend", "added suspend", "s url native://open",
                                     "a url native://open", "added url native://open"}));
}

// Frame 1 adopts id 1, whose step requests 2. Frame 2 adopts 2, makes title current and requests
// 3. Frame 3 updates title and then adopts 3, which sets its running flag. A request made inside
// the hook waits for the next frame, hence one step per frame.
TEST_F(VQSceneTest, TitleLikeStepsRunFrameByFrameUnderTheDirector) {
    // Held by the test: the frame's pool drain would free it before the scene asks for it.
    RefPtr<RecordingLayer> title(RecordingLayer::create("title"));
    StepScene* scene = StepScene::create([title](StepScene* s, int id) -> VQLayer* {
        switch (id) {
            case 1: s->changeRunningLayerId(2); return nullptr;
            case 2:
                s->pushContentsLayer(title.get());
                s->changeRunningLayerId(3);
                return title.get();
            // Relies on step 2 having returned title one frame earlier; before that there is no
            // current layer to call.
            case 3: s->getCurrentContentsLayer()->setRunning(true); return nullptr;
        }
        return nullptr;
    });
    scene->changeRunningLayerId(1);
    scene->scheduleUpdate();
    Director::shared().runWithScene(scene);

    Director::shared().step();
    EXPECT_EQ(scene->getRunningLayerId(), 1);
    Director::shared().step();
    EXPECT_EQ(scene->getRunningLayerId(), 2);
    EXPECT_EQ(scene->getCurrentContentsLayer(), title.get());
    EXPECT_FALSE(title->isRunning());
    EXPECT_TRUE(title->isOnStage());
    Director::shared().step();
    EXPECT_TRUE(title->isRunning());
    EXPECT_EQ(sceneEvents(), (Events{"scene change 1", "scene change 2", "title update", "scene change 3"}));
}

// isRunning() reports the flag given to setRunning(), and isOnStage() reports whether the node is
// part of the running scene. Neither one sets the other.
TEST_F(VQSceneTest, LayerRunningFlagIsItsOwnNotTheStage) {
    VQLayer* layer = VQLayer::create();
    EXPECT_FALSE(layer->isRunning());
    layer->setRunning(true);
    EXPECT_TRUE(layer->isRunning());
    EXPECT_FALSE(layer->isOnStage());

    VQScene* scene = RecordingScene::create("s");
    VQLayer* staged = VQLayer::create();
    scene->pushContentsLayer(staged);
    run(scene);
    EXPECT_TRUE(staged->isOnStage());
    EXPECT_FALSE(staged->isRunning());
    EXPECT_EQ(staged->center(), Vec2(320, 480));
}

TEST_F(VQSceneTest, TearingTheSceneDownReleasesItsLayers) {
    RecordingLayer* a = RecordingLayer::create("a");
    a->retain();
    // Layer a is created outside the inner pool, so draining that pool cannot take away its
    // creation reference. The count must come back to exactly this value.
    const unsigned alone = a->refCount();
    {
        PoolScope pool;
        VQScene* scene = RecordingScene::create("s");
        scene->pushContentsLayer(a);
        // Pushing and popping b makes a the current layer, so the teardown is checked for a
        // current layer too.
        scene->pushContentsLayer(RecordingLayer::create("b"));
        scene->popContentsLayer();
        EXPECT_GT(a->refCount(), alone);
    }
    EXPECT_EQ(a->refCount(), alone);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(a->managedScene(), nullptr);  // no pointer to the dead scene
    a->release();
}

// Holds a function pointer instead of a result, so the area is computed while the test runs, after
// the fixture has set up the engine, and not during static initialisation.
struct RectCase {
    const char* what;
    Rect (*rect)();
    Rect expected;
};
// On the 640 by 960 canvas each strip is 50 high: the header starts at 960 - 50 = 910, and the
// space between runs from 50 for 960 - 2 * 50 = 860.
const RectCase kRects[] = {
    {"visible", &VQScene::getVisibleRect, Rect(0, 0, 640, 960)},
    {"background", &VQScene::getBackgroundLayerRect, Rect(0, 0, 640, 960)},
    {"contents", &VQScene::getContentsLayerRect, Rect(0, 0, 640, 960)},
    {"header", &VQScene::getHeaderLayerRect, Rect(0, 910, 640, 50)},
    {"footer", &VQScene::getFooterLayerRect, Rect(0, 0, 640, 50)},
    {"between", &VQScene::getSpaceOfBetweenHeaderAndFooter, Rect(0, 50, 640, 860)},
};

TEST_F(VQSceneTest, StripsAndAreasOfTheVisibleCanvas) {
    for (const auto& c : kRects) {
        const Rect r = c.rect();
        EXPECT_EQ(r.origin, c.expected.origin) << c.what;
        EXPECT_EQ(r.size, c.expected.size) << c.what;
    }
    EXPECT_EQ(VQScene::getVisibleCenter(), Vec2(320, 480));
}

// The layers must match the strips that VQScene reports in the table above, and their fill is
// expected as the first child.
TEST_F(VQSceneTest, PlaceholderLayersFillTheirStrips) {
    BackgroundLayer* background = BackgroundLayer::create();
    HeaderLayer* header = HeaderLayer::create();
    FooterLayer* footer = FooterLayer::create();
    ASSERT_TRUE(background && header && footer);
    EXPECT_EQ(header->getPosition(), Vec2(0, 910));
    EXPECT_EQ(header->getContentSize(), Size(640, 50));
    EXPECT_EQ(footer->getContentSize(), Size(640, 50));

    auto* gradient = dynamic_cast<GradientLayer*>(background->getChildren().at(0));
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->getStartColor(), (Rgb8{76, 76, 76}));
    EXPECT_EQ(gradient->getEndColor(), (Rgb8{10, 10, 10}));
    EXPECT_EQ(gradient->getVector(), Vec2(1, 1));
    EXPECT_EQ(gradient->getContentSize(), Size(640, 960));
    auto* fill = dynamic_cast<ColorLayer*>(header->getChildren().at(0));
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->getRgba(), (Rgba8{100, 100, 100, 200}));
    EXPECT_EQ(fill->getContentSize(), Size(640, 50));
}

// Opacity cascades from the node to the child, which shows 100, while the child keeps its own
// white instead of taking 10, 20, 30.
TEST_F(VQSceneTest, ColourNodeFadesItsChildrenButDoesNotTintThem) {
    VQNodeRGBA* node = VQNodeRGBA::create();
    RgbaNode* child = RgbaNode::create();
    node->addChild(child);
    node->setOpacity(100);
    node->setColor(Rgb8{10, 20, 30});
    EXPECT_EQ(child->getDisplayedOpacity(), 100);
    EXPECT_EQ(child->getDisplayedColor(), colors::white);
}

// The clipping node does not exist until the node enters the stage. It then becomes the sole child
// and takes over the earlier children in their order.
TEST_F(VQSceneTest, ClippingNodeMovesItsChildrenInsideAndTheyEnterTheStage) {
    VQScene* scene = RecordingScene::create("s");
    VQClippingNodeOfSceneEditor* clip = VQClippingNodeOfSceneEditor::create();
    // Set before the scene runs, because the clipping node and its stencil are expected to have
    // this size once they are built.
    clip->setContentSize(Size(200, 100));
    RecordingLayer* first = RecordingLayer::create("first");
    RecordingLayer* second = RecordingLayer::create("second");
    clip->addChild(first);
    clip->addChild(second);
    scene->addToBackgroundLayer(clip);
    EXPECT_EQ(clip->getClippingNode(), nullptr);
    run(scene);

    ClipNode* clipping = clip->getClippingNode();
    ASSERT_NE(clipping, nullptr);
    EXPECT_EQ(clip->getChildren(), (std::vector<Node*>{clipping}));
    EXPECT_EQ(clipping->getChildren(), (std::vector<Node*>{first, second}));
    EXPECT_EQ(clipping->getContentSize(), Size(200, 100));
    EXPECT_FALSE(clipping->ignoresAnchorPointForPosition());
    auto* stencil = dynamic_cast<ColorLayer*>(clipping->getStencil());
    ASSERT_NE(stencil, nullptr);
    EXPECT_EQ(stencil->getRgba(), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(stencil->getContentSize(), Size(200, 100));
    // The children change parent while the stage is being entered, so each level is checked: none
    // may be left out of the entry.
    EXPECT_TRUE(clip->isOnStage());
    EXPECT_TRUE(clipping->isOnStage());
    EXPECT_TRUE(first->isOnStage());
    EXPECT_TRUE(second->isOnStage());
}

}  // namespace
