/*
 * Tests how SceneFileReader turns descriptions into nodes: the order of its steps, where member
 * bindings go, and what happens when a file, a class or a binding cannot be used. Recorder and
 * Owner write a line for the calls the reader makes on them, and the tests compare those lines
 * with the expected order. The lines travel through a global pointer that the fixture aims at its
 * own list while a test runs. Most descriptions come from an in-memory file table; two tests write
 * real assets instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Values.h"
#include "engine/node/Layer.h"
#include "engine/platform/Log.h"
#include "engine/scenefile/LoaderRegistry.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/MemorySceneFiles.h"
#include "engine/scenefile/NodeLoadedListener.h"
#include "engine/scenefile/SceneFileReader.h"
#include "engine/scenefile/SelectorResolver.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "engine/testing/Fixtures.h"
#include "engine/testing/Journal.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Global because the nodes are made by loaders deep inside the reader and have no way to reach the
// fixture. It is null outside a test, and note() then drops the line.
std::vector<std::string>* g_events = nullptr;
void note(const std::string& e) {
    if (g_events) g_events->push_back(e);
}

// A node class that reports every step the reader takes on it.
class Recorder : public Layer, public MemberAssigner, public NodeLoadedListener {
public:
    // The loader calls this function, so "create" is noted before the reader has applied any
    // property from the file.
    static Recorder* create() {
        auto* r = createWith<Recorder>();
        if (r) note("create");
        return r;
    }
    // Notes the tags of the node and of the target. Tags come from the file, so a correct number
    // proves that the properties were applied before the binding. The target has to be a node
    // here, since the cast result is used directly.
    bool onAssignCCBMemberVariable(RefObject* target, const std::string& name, Node* node) override {
        note("member " + name + " tag " + std::to_string(node->getTag()) + " to " +
             std::to_string(dynamic_cast<Node*>(target)->getTag()));
        members.push_back(node);
        return acceptMembers;
    }
    bool onAssignCustomProperty(RefObject* target, const std::string& name, RefObject* value) override {
        // The wrapper class shows which type the reader chose for the JSON value; "?" would mean a
        // class none of the four casts knows.
        std::string kind = dynamic_cast<IntValue*>(value)      ? "int"
                           : dynamic_cast<FloatValue*>(value)  ? "float"
                           : dynamic_cast<BoolValue*>(value)   ? "bool"
                           : dynamic_cast<StringValue*>(value) ? "string"
                                                               : "?";
        // The suffix shows that a custom property is offered to the node that carries it, unlike
        // members, which go to the document root.
        note("custom " + name + " " + kind + (target == this ? " on me" : ""));
        return true;
    }
    // The number of children at this moment shows whether the children were already attached when
    // the call came.
    void onNodeLoaded(Node* node) override {
        note("loaded tag " + std::to_string(node->getTag()) + " children " + std::to_string(getChildrenCount()));
    }

    bool acceptMembers = true;
    std::vector<Node*> members;
};

class Owner : public RefObject, public MemberAssigner {
public:
    bool onAssignCCBMemberVariable(RefObject*, const std::string& name, Node*) override {
        note("owner member " + name);
        return true;
    }
};

}  // namespace

class SceneFileReading : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set after the base setup and cleared before the base teardown, so calls made while the
        // environment is built or taken down leave no lines.
        g_events = &events;
    }
    void TearDown() override {
        g_events = nullptr;
        EngineTest::TearDown();
    }
    static std::string doc(const std::string& root) {
        return R"({"format":"vq-scene","version":1,"root":)" + root + "}";
    }

    std::vector<std::string> events;
};

TEST_F(SceneFileReading, EachNodeIsCreatedFilledBoundAndNotifiedInOrder) {
    MemorySceneFiles::shared().put("a.ccbi", doc(R"({"base":"Layer","class":"Recorder","tag":1,
        "member":{"name":"_self"},"custom":{"n":3,"f":0.5,"b":true,"s":"x"},
        "children":[{"base":"Layer","class":"Recorder","tag":2,"member":{"name":"_child"},"custom":{"c":1},
                     "children":[{"base":"Node","tag":3,"member":{"name":"_leaf"}}]}]})"));
    LoaderRegistry::shared().registerLoader("Recorder", NodeLoaderFor<Recorder>::loader());

    auto* reader = SceneFileReader::create();
    Node* root = reader->read("a.ccbi");
    ASSERT_NE(root, nullptr);
    const std::vector<std::string> expected = {
        "create",
        "member _self tag 1 to 1",  // properties are applied before the member is assigned
        "custom n int on me",       "custom f float on me", "custom b bool on me", "custom s string on me",
        "create",
        "member _child tag 2 to 1",  // members go to the document root
        "custom c int on me",
        "member _leaf tag 3 to 1",
        "loaded tag 2 children 1",  // after its children, before it is added to its parent
        "loaded tag 1 children 1",
    };
    // Compares the whole list, so an extra or missing call fails as well as a wrong order. The
    // path is parent first on the way down (create, member, custom) and child first on the way up
    // (loaded).
    EXPECT_EQ(events, expected);
    // The inner Recorder is the root's only child; the leaf with tag 3 belongs to that one,
    // although its member was offered to the root.
    EXPECT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(Journal::shared().find("scenefile", "memberAssigned").size(), 3u);
    EXPECT_TRUE(LoaderRegistry::shared().isRegistered("Recorder"));  // stays until removed
}

TEST_F(SceneFileReading, RefusedMembersAreRecordedAndReadingGoesOn) {
    // This create() hides the one of Recorder, so the loader gets an object that refuses members
    // from the start, before the reader can offer it one.
    struct Refuser : Recorder {
        static Refuser* create() {
            auto* r = createWith<Refuser>();
            r->acceptMembers = false;
            return r;
        }
    };
    // Only the child has a member entry, so exactly one refusal is expected. The root is still
    // returned: a refused member is recorded and does not stop the read.
    MemorySceneFiles::shared().put("r.ccbi", doc(R"({"base":"Layer","class":"Refuser",
        "children":[{"base":"Node","member":{"name":"_placeholder"}}]})"));
    LoaderRegistry::shared().registerLoader("Refuser", NodeLoaderFor<Refuser>::loader());
    Node* root = SceneFileReader::create()->read("r.ccbi");
    ASSERT_NE(root, nullptr);
    auto refused = Journal::shared().find("scenefile", "memberRefused");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].field("name"), "_placeholder");
}

TEST_F(SceneFileReading, OwnerBindingsGoToTheReadersOwner) {
    MemorySceneFiles::shared().put("o.ccbi", doc(R"({"base":"Layer","children":[
        {"base":"Node","member":{"target":"owner","name":"_label"}}]})"));
    RefPtr<Owner> owner(autoreleased(new Owner()));
    // The first read has an owner that accepts the member, so it adds no refusal to the journal.
    // The single memberRefused entry checked at the end comes from the second read, made without
    // an owner.
    ASSERT_NE(SceneFileReader::create(owner.get())->read("o.ccbi"), nullptr);
    EXPECT_EQ(events, std::vector<std::string>{"owner member _label"});

    // Without an owner the binding has no target: logged, the read still succeeds.
    Log::clear();
    ASSERT_NE(SceneFileReader::create()->read("o.ccbi"), nullptr);
    EXPECT_TRUE(Log::contains("targets the owner"));
    EXPECT_EQ(Journal::shared().find("scenefile", "memberRefused").size(), 1u);
}

TEST_F(SceneFileReading, UnreadableFilesAnswerNullAndUnknownClassesFallBackToTheirKind) {
    // A loader that is registered but creates nothing. That is handled differently from a class
    // without a loader, where the reader builds the base kind instead.
    struct NoNode : NodeLoader {
        Node* createNode() override { return nullptr; }
    };
    MemorySceneFiles::shared().put("bad.ccbi", "{ not json");
    // The root layer itself could be built here; the one child without a node is enough to make
    // the whole read answer null.
    MemorySceneFiles::shared().put("nofactory.ccbi", doc(R"({"base":"Layer","children":[{"base":"Node","class":"NoNode"}]})"));
    MemorySceneFiles::shared().put("unknown.ccbi", doc(R"({"base":"Layer","class":"NobodyRegisteredMe","tag":7})"));
    LoaderRegistry::shared().registerLoader("NoNode", autoreleased(new NoNode()));

    struct Case {
        const char* path;
        bool built;
        const char* logged;
    };
    const Case cases[] = {
        {"missing.ccbi", false, "scene file missing: missing.ccbi"},
        {"bad.ccbi", false, "is malformed"},
        {"nofactory.ccbi", false, "answered no node"},
        {"unknown.ccbi", true, "no loader for class \"NobodyRegisteredMe\", built as Layer"},
    };
    for (const auto& c : cases) {
        Log::clear();
        // A new reader for each row, so timelinePlayer() speaks for this read alone: there after a
        // success, even without timelines in the file, and null after a failure.
        auto* reader = SceneFileReader::create();
        Node* root = reader->read(c.path);
        EXPECT_EQ(root != nullptr, c.built) << c.path;
        EXPECT_EQ(reader->timelinePlayer() != nullptr, c.built) << c.path;
        EXPECT_TRUE(Log::contains(c.logged)) << c.path;
    }
    Node* fallback = SceneFileReader::create()->read("unknown.ccbi");
    EXPECT_NE(dynamic_cast<Layer*>(fallback), nullptr);
    EXPECT_EQ(fallback->getTag(), 7);
}

TEST_F(SceneFileReading, DescriptionsAreFoundThroughTheSearchPaths) {
    // Written as an asset on disk rather than into the in-memory table, so the reader has to find
    // it by its relative path.
    env.writeAsset("ccbi/title/T.ccbi", doc(R"({"base":"Node","tag":42})"));
    Node* root = SceneFileReader::create()->read("ccbi/title/T.ccbi");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTag(), 42);
    EXPECT_EQ(Journal::shared().find("scenefile", "read").back().field("ok"), "1");
}

TEST_F(SceneFileReading, TheFixtureWriterGivesAReadableDescription) {
    // The arguments are the root, the list of timelines and the name to play at once. The result
    // has to pass the same parser as a real file.
    env.writeAsset("ccbi/w.ccbi", Fixtures::sceneDescription(R"({"base":"Layer","children":[{"base":"Node","tag":3}]})",
                                                             R"([{"name":"start","duration":0.5}])", "start"));
    Node* root = SceneFileReader::create()->read("ccbi/w.ccbi");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->getChildByTag(3), nullptr);
    // The autoplay timeline is already the running one when read() returns, before the root is
    // added to a scene.
    EXPECT_EQ(TimelinePlayer::of(root)->runningTimelineName(), "start");
}

TEST_F(SceneFileReading, RegisteringAndRemovingLoadersIsRecorded) {
    LoaderRegistry::shared().registerLoader("A", NodeLoaderFor<Layer>::loader());
    LoaderRegistry::shared().unregisterLoader("A");
    LoaderRegistry::shared().unregisterLoader("A");  // silent the second time
    auto entries = Journal::shared().ofCategory("scenefile");
    // Three calls but two entries: removing a name that is no longer registered changes nothing
    // and is not journaled.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].op, "registerLoader");
    EXPECT_EQ(entries[1].op, "unregisterLoader");
    EXPECT_FALSE(LoaderRegistry::shared().isRegistered("A"));
}
