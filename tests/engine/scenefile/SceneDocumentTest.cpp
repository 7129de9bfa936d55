/*
 * Tests the parser that turns the JSON text of a scene into a SceneDocument, without building any
 * nodes. One test reads the example file and walks the resulting tree, one fixes the order of
 * keyframes, and the last feeds in bad texts. A successful parse gives a document; a failed one
 * gives null and an error text that starts with the place of the problem.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/scenefile/SceneDocument.h"

using namespace engine;

namespace {

std::string readExample() {
    const char* dir = std::getenv("VQ_SOURCE_DIR");
    std::ifstream in(std::string(dir ? dir : ".") + "/engine/scenefile/example_title.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Puts rest behind the root value but still inside the outer object, so it has to bring its own
// leading comma, as in ,"autoplay":"x". Left empty, it gives the smallest valid document around
// the root.
std::string wrapRoot(const std::string& root, const std::string& rest = "") {
    return R"({"format":"vq-scene","version":1,"root":)" + root + rest + "}";
}

}  // namespace

TEST(SceneDocument, ExampleFileReadsWhole) {
    std::string error;
    auto doc = SceneDocument::parse(readExample(), &error);
    ASSERT_TRUE(doc) << error;

    const SceneNodeEntry& root = doc->root();
    EXPECT_EQ(root.base, SceneKind::LAYER);
    EXPECT_EQ(root.className, "TitleLayer");
    ASSERT_EQ(root.custom.size(), 4u);
    // The custom properties are a list of pairs in file order, not a map, so they can be checked
    // by index. Each one keeps the type its JSON value had, and an int stays distinct from a
    // float.
    EXPECT_EQ(root.custom[0].first, "stage");
    EXPECT_EQ(root.custom[1].second.type, SceneCustomValue::Type::INT);
    EXPECT_EQ(root.custom[2].second.type, SceneCustomValue::Type::FLOAT);
    EXPECT_EQ(root.custom[3].second.type, SceneCustomValue::Type::BOOL);
    ASSERT_EQ(root.children.size(), 4u);

    const SceneNodeEntry& label = root.children[1];
    EXPECT_EQ(label.base, SceneKind::TEXT_LABEL);
    // Properties that a file may leave out are optional values, so dereferencing one here also
    // relies on the file giving it.
    EXPECT_EQ(*label.props.text, "Ver. 1.0");
    EXPECT_EQ(*label.props.anchor, Vec2(1, 0));
    EXPECT_EQ(label.member->target, SceneTarget::OWNER);

    const SceneNodeEntry& button = root.children[2];
    ASSERT_TRUE(button.selector);
    EXPECT_EQ(button.selector->kind, SceneSelector::Kind::CONTROL);
    // The events are a bit mask; equality shows that touch-up-inside is the only bit set.
    EXPECT_EQ(button.selector->events, eventBit(ControlEvent::TOUCH_UP_INSIDE));
    EXPECT_EQ(*button.props.preferredSize, Size(240, 80));

    const SceneNodeEntry& item = root.children[3].children[0];
    EXPECT_EQ(item.selector->kind, SceneSelector::Kind::MENU);
    EXPECT_EQ(item.selector->name, "onTapMenu");

    EXPECT_EQ(doc->autoplay(), "start");
    ASSERT_EQ(doc->timelines().size(), 3u);
    const SceneTimeline* start = doc->timeline("start");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->next, "loop");
    ASSERT_EQ(start->callbacks.size(), 1u);
    EXPECT_FLOAT_EQ(start->callbacks[0].time, 0.5f);
    ASSERT_EQ(start->sounds.size(), 1u);
    // A timeline may name itself as its successor, which is how an endless loop is written.
    EXPECT_EQ(doc->timeline("loop")->next, "loop");
    EXPECT_EQ(doc->timeline("nope"), nullptr);
}

// The times in file order are c 1.5, a 0.5, d 1.5 and z 0. Sorted, they give z, a, then c and d,
// which share 1.5 and must keep their file order. An unstable sort could answer "zadc", and
// callbacks of the same moment would then run in the wrong order.
TEST(SceneDocument, KeyframesAreSortedByTimeKeepingFileOrderAmongEquals) {
    std::string text = wrapRoot(R"({"base":"Node"})", R"(,"timelines":[{"name":"t","duration":2,"callbacks":[
        {"time":1.5,"selector":"c"},{"time":0.5,"selector":"a"},{"time":1.5,"selector":"d"},{"time":0,"selector":"z"}]}])");
    std::string error;
    auto doc = SceneDocument::parse(text, &error);
    ASSERT_TRUE(doc) << error;
    std::string order;
    for (const auto& c : doc->timelines()[0].callbacks) order += c.selector;
    EXPECT_EQ(order, "zacd");
}

TEST(SceneDocument, BadDescriptionsAreRefusedWithThePlaceNamed) {
    struct Case {
        const char* what;
        std::string text;
        // The beginning of the expected error text. It is a path into the document, such as
        // "root.children[0].position", or "offset" where the text is not valid JSON and no path
        // exists yet.
        const char* place;
    };
    // Each row breaks one rule in an otherwise small document. Several show how strict the reader
    // is: unknown keys are refused rather than skipped, a property of another kind of node is an
    // error, a colour channel ends at 255, and a keyframe may not lie after the end of its
    // timeline (1.5 against a duration of 1).
    const Case cases[] = {
        {"not json", "{", "offset"},
        {"comment", "/* c */" + wrapRoot(R"({"base":"Node"})"), "offset"},
        {"trailing data", wrapRoot(R"({"base":"Node"})") + "x", "offset"},
        {"array document", "[]", "document"},
        {"wrong format", R"({"format":"ccb","version":1,"root":{"base":"Node"}})", "format"},
        {"later version", R"({"format":"vq-scene","version":2,"root":{"base":"Node"}})", "version"},
        {"no root", R"({"format":"vq-scene","version":1})", "root"},
        {"unknown kind", wrapRoot(R"({"base":"Widget"})"), "root.base"},
        {"unknown key", wrapRoot(R"({"base":"Node","colour":[1,2,3]})"), "root.colour"},
        {"wrong type", wrapRoot(R"({"base":"Node","children":[{"base":"Sprite","position":[1]}]})"),
         "root.children[0].position"},
        {"kind property elsewhere", wrapRoot(R"({"base":"Layer","file":"a.png"})"), "root.file"},
        {"channel out of range", wrapRoot(R"({"base":"Sprite","color":[0,0,256]})"), "root.color"},
        {"menu selector on a button", wrapRoot(R"({"base":"Button","selector":{"name":"a","kind":"menu"}})"),
         "root.selector"},
        {"unknown event", wrapRoot(R"({"base":"Button","selector":{"name":"a","kind":"control","events":["tap"]}})"),
         "root.selector.events"},
        {"bad target", wrapRoot(R"({"base":"Node","member":{"target":"parent","name":"m"}})"), "root.member.target"},
        {"custom array", wrapRoot(R"({"base":"Node","custom":{"a":[1]}})"), "root.custom.a"},
        {"duplicate timeline", wrapRoot(R"({"base":"Node"})", R"(,"timelines":[{"name":"a","duration":1},{"name":"a","duration":1}])"),
         "timelines[1].name"},
        {"next unknown", wrapRoot(R"({"base":"Node"})", R"(,"timelines":[{"name":"a","duration":1,"next":"b"}])"),
         "timelines[0].next"},
        {"autoplay unknown", wrapRoot(R"({"base":"Node"})", R"(,"autoplay":"x")"), "autoplay"},
        {"keyframe after the end",
         wrapRoot(R"({"base":"Node"})", R"(,"timelines":[{"name":"a","duration":1,"sounds":[{"time":1.5,"file":"s"}]}])"),
         "timelines[0].sounds[0].time"},
        {"negative duration", wrapRoot(R"({"base":"Node"})", R"(,"timelines":[{"name":"a","duration":-1}])"),
         "timelines[0].duration"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so a row that leaves no message fails instead of passing on
        // the text of the row before.
        std::string error;
        EXPECT_EQ(SceneDocument::parse(c.text, &error), nullptr) << c.what;
        // rfind with start position 0 can only match at the very beginning, so the message has to
        // start with the place, not merely mention it.
        EXPECT_EQ(error.rfind(c.place, 0), 0u) << c.what << ": " << error;
    }
}
