// The placeholder asset pack (assets/) holds what the shell's screens read by name, so the
// host plays the road with texts and pictures rather than empty stand-ins.
#include <gtest/gtest.h>

#include "app/SceneTestSupport.h"
#include "app/data/ResourcesManager.h"
#include "app/data/StringTranslator.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "app/framework/VQAlertLayer.h"
#include "engine/gfx/NineSliceSprite.h"
#include "engine/gfx/Sprite.h"

namespace {

// Keys for the lookup test below. A key without a text comes back from the translator as an empty
// string, not an error, so a gap in the plist shows up only through the emptiness check.
const char* const kTextKeys[] = {
    "AttentionScene_001", "AttentionScene_002", "AttentionScene_003", "AttentionScene_004", "AttentionScene_005",
    "AttentionScene_006", "Alert_LatestVersion", "Alert_MoveToStore",  "ConnectionError_Retry",
    "ConnectionError_Retry_Confirm", "ConnectionError_Retry_Contact", "TitleLayer_001", "TitleMenuLayer_001",
    "TitleMenuLayer_002", "GRWebLayer_001", "GRWebLayer_005", "GRWebLayer_006", "GRWebLayer_007",
    "GRWebLayer_008", "GRWebLayer_009", "GRWebLayer_010", "GRWebLayer_011", "GRWebLayer_012", "GRWebLayer_013",
    "VQAlertLayer_001", "VQAlertLayer_002", "MaintenanceLayer_001", "MaintenanceLayer_002", "MaintenanceLayer_003",
    "MaintenanceLayer_004",
};

// Pictures that are each loaded alone, so one missing file fails under its own name.
const char* const kPictures[] = {
    "images/common/loading_win.png",  // the alert's window
    "images/battle/btn_b.png",        // its OK button
    "images/battle/btn_r.png",        // its second button
    "images/common/bg.jpg",           // the web hub's background
    "images/download/gauge.png",      // the download gauge
    "images/download/hi.png",         // the running character's tap icons
    "images/download/n.png",
    "images/download/geho.png",
};

class PackagedAssetsTest : public SceneTest {};

TEST_F(PackagedAssetsTest, TheTableHasATextForEveryKeyTheShellReads) {
    // The table has to be in place before the first lookup, since a lookup without it gives empty
    // texts.
    usePackagedAssets({"localize/strings_jp.plist"});
    StringTranslator* texts = StringTranslator::sharedInstance();
    for (const char* key : kTextKeys) EXPECT_FALSE(texts->getString(key).empty()) << key;
}

TEST_F(PackagedAssetsTest, TheAlertsPicturesAndTheHubBackgroundAreImages) {
    for (const char* picture : kPictures) {
        // Adds the picture's path to a failure reported inside this round of the loop.
        SCOPED_TRACE(picture);
        usePackagedAssets({picture});
        EXPECT_NE(engine::Sprite::create(picture), nullptr);
    }
    usePackagedAssets({"localize/strings_jp.plist"});
    // Both callbacks are given because the checks below expect two buttons, an OK item and a close
    // item. Neither is tapped, so the bodies stay empty.
    VQAlertLayer* alert = VQAlertLayer::create("x", VQNodeCallback([](engine::Node*) {}),
                                               VQNodeCallback([](engine::Node*) {}));
    // The null checks are ASSERTs because the lines after them dereference the pointer; an EXPECT
    // would carry on into a crash.
    ASSERT_NE(alert, nullptr);
    ASSERT_NE(alert->getWindow(), nullptr);
    // A width above 0 shows that the window got its size from a picture.
    EXPECT_GT(alert->getWindow()->getContentSize().width, 0);
    ASSERT_NE(alert->getOkItem(), nullptr);
    EXPECT_GT(alert->getOkItem()->getContentSize().width, 0) << "the OK picture was read";
    ASSERT_NE(alert->getCloseItem(), nullptr);
    EXPECT_GT(alert->getCloseItem()->getContentSize().width, 0);
}

TEST_F(PackagedAssetsTest, TheDownloadTipsHaveTwoGroupsOfTexts) {
    usePackagedAssets({"texts/tips.plist"});
    engine::RefDict* tips = ResourcesManager::loadPlist("texts/tips.plist");
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->count(), 2u);
    for (const auto& group : *tips) {
        // The cast gives null when a group is something other than an array, and the ASSERT then
        // ends the test with that group's key in the message.
        auto* texts = dynamic_cast<engine::RefArray*>(group.second);
        ASSERT_NE(texts, nullptr) << group.first;
        EXPECT_GT(texts->count(), 0u) << group.first;
    }
}

}  // namespace
