/*
 * Tests two full-screen battle overlays: the loading screen, which picks its pictures from a
 * stored battle JSON, and the after-battle effect, which plays a scene file and then asks for the
 * phase that goes back to the web hub. Each fixture writes its inputs first, as the layers read
 * them when they are set up or created. Time moves through explicit updates or director frames,
 * and results are read from the layer, the requested phase, the journal and a fake Java backend.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OverlayTestSupport.h"
#include "app/data/SaveDataManager.h"
#include "app/platform/PlatformSupport.h"
#include "app/sound/AudioManager.h"
#include "app/widgets/VQLabelBMFont.h"
#include "battle/BattleDataManager.h"
#include "battle_view/BattleAfterEffectLayer.h"
#include "battle_view/BattleDataSettingLayer.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/scenefile/MemorySceneFiles.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "engine/testing/FakeJavaBackend.h"
#include "engine/testing/Fixtures.h"
#include "engine/text/TextLabel.h"

namespace {

using engine::RefPtr;

class LoadingOverlay : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        buildBattle({});
        // Picture x exists so that an id such as "../x" wrongly cut down to its last part would
        // show as "x.png" in the results instead of passing for the default.
        for (const char* n : {"1", "2", "3", "x"})
            env.writeAsset(std::string("images/battle_loading/") + n + ".png", engine::Fixtures::pngHeader(64, 64));
    }
    // The battle JSON as the web hub stores it, with this "loading_id" member (none for null).
    void storeJSON(const char* loadingIdMember) {
        // The member is pasted in as raw JSON, so a string must bring its own quotes: "\"1#2\""
        // stores the text 1#2, while "3" stores a number.
        std::string json = "{\"battles\": []";
        if (loadingIdMember) json += std::string(", \"loading_id\": ") + loadingIdMember;
        json += "}";
        engine::RefDict* file = dict({{BattleDataManager::JSON_KEY, S(json)}});
        RefPtr<SaveDataManager> saves(SaveDataManager::create());
        // A failed assertion in a helper marks the test as failed but returns from the helper
        // alone; the calling test runs on.
        ASSERT_TRUE(saves->saveAsPlist(file, data()->getSaveDirPath() + BattleDataManager::JSON_FILE));
    }
    static std::string picture(BattleDataSettingLayer* layer) {
        engine::Texture* t = layer->getMainSprite()->getTexture();
        // An empty result means that the sprite has no texture yet, which keeps it apart from a
        // wrong picture.
        if (!t) return "";
        const std::string& p = t->path();
        const size_t at = p.find("images/battle_loading/");
        // 22 is the length of "images/battle_loading/", so a path ending in
        // images/battle_loading/2.png gives "2.png". A texture from elsewhere comes back with its
        // whole path and so shows up in a failed comparison.
        return at == std::string::npos ? p : p.substr(at + 22);
    }
    // The pictures shown at each of the first steps.
    std::vector<std::string> shownAtSteps(int steps) {
        RefPtr<BattleDataSettingLayer> layer(BattleDataSettingLayer::create());
        // The list is read once, before the first update, so the stored file must be in place by
        // then.
        layer->setupImagePathsFromJSON();
        std::vector<std::string> shown;
        for (int i = 0; i < steps; ++i) {
            layer->update(1.0f / 30);
            // Taken after the update, so the first entry is the picture chosen by the first step,
            // not the state before it.
            shown.push_back(picture(layer.get()));
        }
        return shown;
    }
};

struct LoadingIdCase {
    const char* member;  // null: no "loading_id"
    std::vector<std::string> shown;
};

TEST_F(LoadingOverlay, PicturesFollowTheStoredLoadingId) {
    // The # separates ids, and the steps walk through the list and start again at its end: 1#2
    // over four steps gives 1, 2, 1, 2. Where no usable id is left, be it absent, empty, 0 or
    // refused, the list falls back to picture 1.
    const LoadingIdCase cases[] = {
        {"\"1#2\"", {"1.png", "2.png", "1.png", "2.png"}},  // alternates every step
        {"3", {"3.png", "3.png", "3.png", "3.png"}},        // a single id keeps its picture
        {nullptr, {"1.png", "1.png", "1.png", "1.png"}},
        {"\"\"", {"1.png", "1.png", "1.png", "1.png"}},
        {"0", {"1.png", "1.png", "1.png", "1.png"}},
        {"\"../x#2\"", {"2.png", "2.png", "2.png", "2.png"}},  // a piece that climbs out is dropped
        {"\"../x\"", {"1.png", "1.png", "1.png", "1.png"}},    // none left
        {"\"/etc/x#a b\"", {"1.png", "1.png", "1.png", "1.png"}},
    };
    for (const auto& c : cases) {
        storeJSON(c.member);
        EXPECT_EQ(shownAtSteps(4), c.shown) << (c.member ? c.member : "(none)");
    }
}

TEST_F(LoadingOverlay, WithoutAStoredFileThePictureIsOne) {
    // Nothing is stored in this test, so the default comes from the missing file and not from a
    // missing member.
    EXPECT_EQ(shownAtSteps(2), (std::vector<std::string>{"1.png", "1.png"}));
    // Splitting at # gives "a_b-9", ".." and an empty piece. Letters, digits, underscore and
    // hyphen pass; the other two pieces are dropped without adding the default picture.
    EXPECT_EQ(BattleDataSettingLayer::picturesOfLoadingId("a_b-9#..#"), (std::vector<std::string>{"a_b-9.png"}));
}

TEST_F(LoadingOverlay, EachStepAddsADot) {
    RefPtr<BattleDataSettingLayer> layer(BattleDataSettingLayer::create());
    ASSERT_NE(layer->getProgressLabel(), nullptr);
    EXPECT_EQ(layer->getProgressLabel()->getString(), "Now Loading");
    // The updates pass zero seconds, yet four dots appear and the total reaches 4. Both count
    // calls, not time.
    for (int i = 0; i < 4; ++i) layer->update(0);
    EXPECT_EQ(layer->getProgressLabel()->getString(), "Now Loading....");
    EXPECT_FLOAT_EQ(layer->getTotalElapsed(), 4.0f);
    // The list is filled by setupImagePathsFromJSON, which this test leaves out, so the index
    // stays at its starting value of -1.
    EXPECT_EQ(layer->getPathIndex(), -1);  // no list yet: no picture
}

TEST_F(LoadingOverlay, StartAndFinishFadesAreWaitedForByTag) {
    BattleDataSettingLayer* layer = BattleDataSettingLayer::create();
    scene->addChild(layer);
    auto* black = dynamic_cast<engine::RgbaNode*>(layer->getChildByTag(BattleDataSettingLayer::COLOR_LAYER_TAG));
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->getOpacity(), 255);
    // The list and one update come first so that the main sprite has a picture to fade in.
    layer->setupImagePathsFromJSON();
    layer->update(0);
    layer->playStartAction();
    EXPECT_FALSE(layer->isFinishedAction(BattleDataSettingLayer::ACTION_ID_START));
    // The finish action has not been started, and that counts as finished: the check asks whether
    // an action with this tag is still running.
    EXPECT_TRUE(layer->isFinishedAction(BattleDataSettingLayer::ACTION_ID_FINISH));
    EXPECT_EQ(layer->getMainSprite()->getOpacity(), 0);
    // Sixteen frames rather than fifteen, to end just past the half second and not on its edge.
    frames(16);  // 0.5 s
    EXPECT_TRUE(layer->isFinishedAction(BattleDataSettingLayer::ACTION_ID_START));
    EXPECT_EQ(layer->getMainSprite()->getOpacity(), 255);
    // The black layer stays opaque while the picture fades in above it; the finish action is what
    // fades both out.
    EXPECT_EQ(black->getOpacity(), 255);

    layer->playFinishAction();
    EXPECT_FALSE(layer->getProgressLabel()->isVisible());
    EXPECT_FALSE(layer->isFinishedAction(BattleDataSettingLayer::ACTION_ID_FINISH));
    frames(16);
    EXPECT_TRUE(layer->isFinishedAction(BattleDataSettingLayer::ACTION_ID_FINISH));
    EXPECT_EQ(layer->getMainSprite()->getOpacity(), 0);
    EXPECT_EQ(black->getOpacity(), 0);
}

// ===== After-battle effect

class AfterEffect : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        java = &engine::FakeJavaBackend::install();
        // The fake method takes one string, which is why the tests compare durations as text such
        // as "300".
        java->define(brisel::plugin::PlatformSupport::kClass, "vibrate", "(Ljava/lang/String;)V");
    }
    // Puts a scene file for this effect id into memory. The children text goes unchanged into a
    // JSON array, so it is either empty or objects joined by commas. The timeline named is both
    // the one started automatically and the only one in the file, and it lasts one second.
    static void putEffect(int id, const std::string& children, const char* timeline = "start") {
        engine::MemorySceneFiles::shared().put(
            "ccbi/battle/BattleAfterEffect_" + std::to_string(id) + ".ccbi",
            std::string(R"({"format": "vq-scene", "version": 1, "autoplay": ")") + timeline +
                R"(", "root": {"base": "Layer", "children": [)" + children + R"(]},
                "timelines": [{"name": ")" + timeline + R"(", "duration": 1.0}]})");
    }
    // The text is not escaped, so it must hold no quotes or backslashes.
    static std::string label(int tag, const char* text) {
        return std::string(R"({"base": "TextLabel", "tag": )") + std::to_string(tag) + R"(, "text": ")" + text + "\"}";
    }
    BattleAfterEffectLayer* show() {
        // The phase is set to 0 before the layer exists, so a requested phase seen afterwards
        // comes from the layer, and 0 means that it asked for nothing.
        battle()->changePhase(0);
        BattleAfterEffectLayer* layer = BattleAfterEffectLayer::create();
        scene->addChild(layer);
        return layer;
    }
    std::vector<std::string> vibrations() const {
        std::vector<std::string> out;
        // A call without arguments is kept as an empty string, so the size of the result still
        // equals the number of calls.
        for (const auto& c : java->callsTo("vibrate")) out.push_back(c.args.empty() ? "" : c.args[0].asString());
        return out;
    }

    engine::FakeJavaBackend* java = nullptr;
};

TEST_F(AfterEffect, AStageWithoutAnEffectLeavesForTheHubAtOnce) {
    buildBattle({{"battle_after_effect_id", I(0)}});
    show();
    EXPECT_EQ(requested(), BattleSystem::PHASE_GOTO_WEB);
    // With id 0 the layer must not even try to read a scene file, unlike the next test, where a
    // file is looked for and not found.
    EXPECT_TRUE(engine::Journal::shared().find("scenefile", "read").empty());
}

TEST_F(AfterEffect, AFileThatYieldsNothingLeavesForTheHubAtOnce) {
    buildBattle({{"battle_after_effect_id", I(5)}});  // no such file
    show();
    EXPECT_EQ(requested(), BattleSystem::PHASE_GOTO_WEB);
}

TEST_F(AfterEffect, TheFilesSoundAndVibrationPlayWhenItIsShown) {
    // Tag 999 carries a sound id and tag 1000 a vibration time. The mapping below turns 1014 into
    // sounds/web/se/count.mp3, the effect expected to play once.
    putEffect(2, label(999, "1014") + "," + label(1000, "300"));
    env.writeWritable("AppData/sounds/mapping.plist",
                      "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>1014</key>"
                      "<string>sounds/web/se/count.mp3</string></dict></plist>");
    AudioManager::sharedManager()->init();
    buildBattle({{"battle_after_effect_id", I(2)}});
    show();
    EXPECT_EQ(requested(), 0);
    EXPECT_EQ(effectsPlayed("se/count.mp3"), 1u);
    EXPECT_EQ(vibrations(), (std::vector<std::string>{"300"}));
}

TEST_F(AfterEffect, NoTaggedLabelsMeansNoSoundAndNoVibration) {
    const char* kChildren[] = {
        "",                                                         // nothing tagged
        R"({"base": "Node", "tag": 999}, {"base": "Sprite", "tag": 1000})",  // tagged, but no labels
    };
    for (const char* children : kChildren) {
        putEffect(3, children);
        buildBattle({{"battle_after_effect_id", I(3)}});
        // The records are cleared after the battle is built, so each round judges just what
        // showing the layer does.
        engine::Journal::shared().clear();
        java->clearRecords();
        show();
        EXPECT_TRUE(engine::Journal::shared().find("audio", "playEffect").empty()) << children;
        EXPECT_TRUE(engine::Journal::shared().find("audio", "stopAllEffects").empty()) << children;
        EXPECT_TRUE(vibrations().empty()) << children;
    }
}

TEST_F(AfterEffect, AVibrationOfZeroOrLessIsNotPassedOn) {
    // The last two are not numbers at all and must end like zero, with no call to the platform.
    for (const char* time : {"0", "-40", "soon", ""}) {
        putEffect(4, label(1000, time));
        buildBattle({{"battle_after_effect_id", I(4)}});
        java->clearRecords();
        show();
        EXPECT_TRUE(vibrations().empty()) << '"' << time << '"';
    }
}

TEST_F(AfterEffect, OnlyATapAfterTheStartTimelineLeavesOnce) {
    putEffect(6, "");
    buildBattle({{"battle_after_effect_id", I(6)}});
    BattleAfterEffectLayer* layer = show();
    ASSERT_NE(layer->getAnimationManager(), nullptr);
    frames(15);  // half of "start"
    tapCentre();
    EXPECT_EQ(requested(), 0) << "a tap during the start timeline is not taken";
    EXPECT_EQ(effectsPlayed("se/dec.mp3"), 0u);
    // 15 + 16 = 31 frames, just over the one second of the start timeline, so no timeline is
    // running any more.
    frames(16);
    EXPECT_EQ(layer->getAnimationManager()->runningTimelineName(), "");
    tapCentre();
    EXPECT_EQ(requested(), BattleSystem::PHASE_GOTO_WEB);
    EXPECT_EQ(effectsPlayed("se/dec.mp3"), 1u);
    EXPECT_GT(layer->getAcceptedTouchTime(), 0);
    // The accepted tap also detaches the layer from the animation manager, so no later timeline
    // callback reaches it.
    EXPECT_EQ(layer->getAnimationManager()->delegate(), nullptr);

    // Back to 0, so that a second request from the taps below would be visible.
    battle()->changePhase(0);
    tapCentre();
    engine::Clock::advance(1.0);
    // Called directly, past the touch dispatch, to show that the handler itself refuses a second
    // tap and does not just rely on touches being switched off.
    layer->onTouchEnded(nullptr);  // even one that still arrives within 2 s
    EXPECT_EQ(requested(), 0);
    EXPECT_EQ(effectsPlayed("se/dec.mp3"), 1u);
}

TEST_F(AfterEffect, TheOverlaySwallowsTouchesAboveTheModal) {
    putEffect(7, "");
    buildBattle({{"battle_after_effect_id", I(7)}});
    BattleAfterEffectLayer* layer = show();
    // The layer takes touches once the one-second start timeline has ended, so the test runs past
    // it first.
    frames(31);
    ASSERT_TRUE(layer->isTouchEnabled());
    bool below = false;
    struct Below : engine::Layer {
        bool* hit = nullptr;
        // Records the touch and claims it, so one flag tells whether the tap got through.
        bool onTouchBegan(engine::Touch*) override { return *hit = true; }
    };
    auto* under = engine::createWith<Below>();
    under->hit = &below;
    // The probe listens at -138 and joins the scene after the overlay, yet the tap must still stop
    // at the overlay.
    under->setTouchPriority(-138);
    under->setTouchEnabled(true);
    scene->addChild(under);
    tapCentre();
    EXPECT_FALSE(below);
    EXPECT_EQ(layer->getTouchPriority(), BattleAfterEffectLayer::TOUCH_PRIORITY);
}

TEST_F(AfterEffect, ThePackedEffectHasItsTaggedLabelsAndStartTimeline) {
    // The real file replaces the in-memory kind here, so the test checks that the asset keeps the
    // tags and the timeline name the layer depends on.
    usePackagedAssets({"ccbi/battle/BattleAfterEffect_1.ccbi"});
    buildBattle({{"battle_after_effect_id", I(1)}});
    BattleAfterEffectLayer* layer = show();
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    engine::Node* root = layer->getChildren().front();
    EXPECT_NE(dynamic_cast<engine::TextLabel*>(root->getChildByTag(999)), nullptr);
    EXPECT_NE(dynamic_cast<engine::TextLabel*>(root->getChildByTag(1000)), nullptr);
    EXPECT_EQ(layer->getAnimationManager()->runningTimelineName(), "start");
    // Just the number of calls is checked, as the duration belongs to the asset. One call also
    // shows that its label holds a positive number.
    EXPECT_EQ(vibrations().size(), 1u);
}

}  // namespace
