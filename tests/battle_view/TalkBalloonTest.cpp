/*
 * Checks the talk balloon that shows a wave's texts one row at a time. A text is split into rows
 * at each line break, and the label is moved up one row height after 3 s or on a tap. After the
 * last row of a text comes the next text, and after the last text the balloon hides and sets its
 * end flag. The tests build one wave, then drive the layer by direct updates or taps and follow
 * its text index, row index, label position and remaining time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OverlayTestSupport.h"
#include "battle_view/BattleTalkLayer.h"
#include "engine/gfx/ClipNode.h"
#include "engine/gfx/NineSliceSprite.h"
#include "engine/text/TextLabel.h"

namespace {

using engine::RefPtr;

class TalkBalloon : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        usePackagedAssets({"images/common/balloon.png"});
    }
    // One wave whose start talk holds these texts and whose end talk holds "bye".
    BattleTalkLayer* startTalk(std::vector<std::string> texts) {
        engine::RefArray* start = engine::RefArray::create();
        for (const auto& t : texts) start->append(S(t));
        // The battle data must exist before the layer is created, as the layer takes its texts
        // from the wave with that index.
        buildBattle({}, {dict({{"speaks_start", start}, {"speaks_end", array({S("bye")})}})});
        BattleTalkLayer* layer = BattleTalkLayer::createStartTalkWithStageIndex(0);
        scene->addChild(layer);
        return layer;
    }
    // Ticks the layer as the root layer does, in quarter seconds of battle time (exact in
    // binary, so a row ends on the tick that reaches 3.0 s).
    static void tick(BattleTalkLayer* layer, float seconds) {
        // Adding 0.5 rounds to the nearest tick: 2.75 s gives 11 ticks and 3.0 s gives 12.
        for (int i = 0; i < static_cast<int>(seconds * 4 + 0.5f); ++i) layer->update(0.25f);
    }
    // The place in the talk as text index and row index, both from 0.
    static std::pair<int, int> at(BattleTalkLayer* l) { return {l->getCountTalkIndex(), l->getCountTalkRow()}; }
};

TEST_F(TalkBalloon, EachRowShowsForThreeSecondsAndATapSkipsIt) {
    BattleTalkLayer* layer = startTalk({"one\r\ntwo\r\nthree"});
    EXPECT_EQ(layer->getMaxTalkRow(), 3);
    // The label holds the whole text from the start; rows change by moving it, not by setting a
    // new string.
    EXPECT_EQ(layer->getTalkLabel()->getString(), "one\r\ntwo\r\nthree");
    EXPECT_FLOAT_EQ(layer->getDuration(), 3.0f);
    // The measured height covers all three rows, so a third of it is the step from row to row.
    const float row = layer->getTalkRowHeight() / 3;
    EXPECT_GE(row, 24.0f) << "the label measures its three rows";
    EXPECT_FLOAT_EQ(layer->getTalkLabel()->getPosition().y, 0.0f);
    // Eleven ticks leave the first row with 0.25 s to go, and the twelfth ends it.
    tick(layer, 2.75f);
    EXPECT_EQ(at(layer), std::make_pair(0, 0));
    tick(layer, 0.25f);
    EXPECT_EQ(at(layer), std::make_pair(0, 1));
    // The label has moved up by exactly one row, and the next row starts with its full 3 s.
    EXPECT_FLOAT_EQ(layer->getTalkLabel()->getPosition().y, row);
    EXPECT_FLOAT_EQ(layer->getDuration(), 3.0f);

    tapCentre();  // the second row goes at once
    EXPECT_EQ(at(layer), std::make_pair(0, 2));
    EXPECT_FLOAT_EQ(layer->getTalkLabel()->getPosition().y, row * 2);
    // A tap also gives the new row its full time; nothing is carried over from the row it cut
    // short.
    EXPECT_FLOAT_EQ(layer->getDuration(), 3.0f);
    EXPECT_FALSE(layer->getEndTalkFlg());
    // No row follows the third, so the end of its time ends the talk.
    tick(layer, 3.0f);
    EXPECT_TRUE(layer->getEndTalkFlg());
}

TEST_F(TalkBalloon, TheSecondTextFollowsTheLastRowOfTheFirst) {
    BattleTalkLayer* layer = startTalk({"a\r\nb", "c"});
    tick(layer, 3.0f);
    EXPECT_EQ(at(layer), std::make_pair(0, 1));
    tick(layer, 3.0f);
    // The row index returns to 0 with the new text, and so does the label position checked below.
    EXPECT_EQ(at(layer), std::make_pair(1, 0));
    EXPECT_EQ(layer->getTalkLabel()->getString(), "c");
    EXPECT_EQ(layer->getMaxTalkRow(), 1);
    EXPECT_FLOAT_EQ(layer->getTalkLabel()->getPosition().y, 0.0f);
    EXPECT_FALSE(layer->getEndTalkFlg());
    tick(layer, 3.0f);
    EXPECT_TRUE(layer->getEndTalkFlg());
}

TEST_F(TalkBalloon, TheLastRowGoneHidesTheBalloon) {
    struct Case {
        std::vector<std::string> texts;
        int taps;  // taps that end the talk
    };
    // The taps equal the rows of all texts together: 1, then 2, then 1 + 2 = 3.
    const Case cases[] = {{{"x"}, 1}, {{"a\r\nb"}, 2}, {{"a", "b\r\nc"}, 3}};
    for (const auto& c : cases) {
        BattleTalkLayer* layer = startTalk(c.texts);
        for (int i = 0; i < c.taps; ++i) {
            // Checked before each tap, so a balloon that hides one row too early is noticed.
            EXPECT_TRUE(layer->isVisible()) << c.texts.back() << " tap " << i;
            EXPECT_FALSE(layer->getEndTalkFlg());
            tapCentre();
        }
        EXPECT_TRUE(layer->getEndTalkFlg()) << c.texts.back();
        EXPECT_FALSE(layer->isVisible()) << c.texts.back();
        EXPECT_FLOAT_EQ(layer->getDuration(), 0.0f) << c.texts.back();
        // Taken out of the scene so the taps of the next case go to the new layer alone.
        layer->removeFromParent();
    }
}

TEST_F(TalkBalloon, AnEmptyTalkEndsWhileItIsMade) {
    // With no texts there is no row to wait for, and the flag is set without a tick or a tap.
    BattleTalkLayer* layer = startTalk({});
    EXPECT_TRUE(layer->getEndTalkFlg());
    EXPECT_FALSE(layer->isVisible());
    EXPECT_FLOAT_EQ(layer->getDuration(), 3.0f) << "the creator's row restart runs after the set-up";

    // This layer is not added to the scene, so the test holds its own reference.
    RefPtr<BattleTalkLayer> none(BattleTalkLayer::createStartTalkWithStageIndex(7));  // no such wave
    EXPECT_TRUE(none->getEndTalkFlg());
}

TEST_F(TalkBalloon, TheEndTalkIsTheWavesOwn) {
    // Called for the battle it builds; the start layer itself is not used.
    startTalk({"hello"});
    RefPtr<BattleTalkLayer> end(BattleTalkLayer::createEndTalkWithStageIndex(0));
    EXPECT_EQ(end->getTalkLabel()->getString(), "bye");
    EXPECT_FALSE(end->getEndTalkFlg());
}

TEST_F(TalkBalloon, TicksAndTapsAfterTheEndChangeNothing) {
    BattleTalkLayer* layer = startTalk({"x"});
    tick(layer, 3.0f);
    ASSERT_TRUE(layer->getEndTalkFlg());
    // The place is noted after the end and must stay the same whatever comes later.
    const auto ended = at(layer);
    // Ten seconds of updates, more than three full row times.
    for (int i = 0; i < 300; ++i) layer->update(1.0f / 30);
    layer->nextTalk();
    tapCentre();
    EXPECT_EQ(at(layer), ended);
    EXPECT_TRUE(layer->getEndTalkFlg());
}

TEST_F(TalkBalloon, TheBalloonShowsOneRowNearTheTop) {
    BattleTalkLayer* layer = startTalk({"x"});
    EXPECT_EQ(layer->getFontSize(), 24);
    ASSERT_NE(layer->getTalkBgSprite(), nullptr);
    EXPECT_FLOAT_EQ(layer->getTalkBgSprite()->getPosition().x, 320.0f);
    EXPECT_FLOAT_EQ(layer->getTalkBgSprite()->getPosition().y, 880.0f);
    EXPECT_FLOAT_EQ(layer->getTalkBgSprite()->getContentSize().width, 400.0f);
    EXPECT_FLOAT_EQ(layer->getTalkBgSprite()->getContentSize().height, 34.0f);
    EXPECT_FLOAT_EQ(layer->getTalkClippingNode()->getPosition().y, 29.0f);
    // Neither of these two members is filled by the set-up.
    EXPECT_EQ(layer->getTalkSprite(), nullptr);
    EXPECT_EQ(layer->getTalkClippingNodeDebug(), nullptr);
}

TEST_F(TalkBalloon, LeavingTheSceneStopsTheTaps) {
    BattleTalkLayer* layer = startTalk({"a\r\nb\r\nc"});
    layer->removeFromParent();
    // A layer that still listened would go on to row 1 here.
    tapCentre();
    EXPECT_EQ(at(layer), std::make_pair(0, 0));
}

struct CountCase {
    const char* text;
    const char* separator;
    int pieces;
};
struct ReplaceCase {
    const char* text;
    const char* from;
    const char* to;
    const char* out;
};

TEST_F(TalkBalloon, TextOperations) {
    // The result is the number of pieces, one more than the separators found: an empty text is one
    // piece, and two separators alone make three. A lone "\n" does not split, and an empty
    // separator finds nothing.
    const CountCase counts[] = {{"", "\r\n", 1},         {"a", "\r\n", 1},   {"a\r\nb\r\nc", "\r\n", 3},
                                {"\r\n\r\n", "\r\n", 3}, {"a\nb", "\r\n", 1}, {"abc", "", 1}};
    for (const auto& c : counts) EXPECT_EQ(BattleTalkLayer::Count(c.text, c.separator), c.pieces) << c.text;
    // The search goes on behind the inserted text, so "aaa" with "a" to "aa" ends at six letters
    // instead of growing forever. An empty search text leaves the input as it is.
    const ReplaceCase replaces[] = {{"a-b-c", "-", "+", "a+b+c"}, {"aaa", "a", "aa", "aaaaaa"},
                                    {"abc", "", "x", "abc"},      {"abc", "bc", "", "a"}};
    for (const auto& r : replaces) EXPECT_EQ(BattleTalkLayer::Replace(r.text, r.from, r.to), r.out) << r.text;
}

}  // namespace
