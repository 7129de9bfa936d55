/*
 * Shows the helping player and that player's unit at the end of a quest, and offers to send a
 * request or cancel. Labels are bound by name into a map, entering fills them from the record, and
 * the friend state then picks the opening timeline. The send and cancel buttons hand one of the
 * record's two result addresses to the scene.
 */
#include "result/BRFriendLayer.h"

#include "app/data/NumberText.h"
#include "engine/gfx/Sprite.h"
#include "engine/text/TextLabel.h"
#include "result/BattleResultData.h"
#include "result/BattleResultScene.h"
#include "result/ResultPages.h"

namespace {
// These are the accepted member names of the scene file and also the map's keys, so a label set in
// onEnter must be spelled exactly as here.
const char* const kLabelNames[] = {"userLevel",    "userName",     "unitName",     "unitLevel",
                                   "unitHp",       "unitCost",     "unitAtk",      "unitDef",
                                   "unitHeal",     "unitSpeed",    "commandName1", "commandName2",
                                   "commandName3", "commandName4", "leaderSkill",  "unitDetail"};
}  // namespace

BRFriendLayer* BRFriendLayer::create() { return engine::createWith<BRFriendLayer>(); }

BRFriendLayer* BRFriendLayer::createFromCcbi() { return readPage<BRFriendLayer>(kCcbiFile, kClassName); }

BRFriendLayer::~BRFriendLayer() {
    ResultPages::release(cardSprite_);
    for (auto& entry : labels_) ResultPages::release(entry.second);
}

const char* BRFriendLayer::startTimeline(int friendFlag, bool hisListFull, bool myListFull) {
    switch (friendFlag) {
        // The full lists count only for flag 0, and the other player's list goes first: if both
        // lists are full the result is "start_3", if only one's own is full "start_2", and if
        // neither is "start_1".
        case 0:
            return hisListFull ? "start_3" : myListFull ? "start_2" : "start_1";
        case 2:
            return "start_5";
        // Takes flag 1 and also values that have no case of their own, so a timeline is always
        // chosen.
        default:
            return "start_4";
    }
}

engine::TextLabel* BRFriendLayer::label(const std::string& name) const {
    auto found = labels_.find(name);
    return found == labels_.end() ? nullptr : found->second;
}

void BRFriendLayer::setLabel(const char* name, const std::string& text) { ResultPages::setText(label(name), text); }

void BRFriendLayer::onPressButtonToFriend(engine::RefObject*, engine::ControlEvent) {
    ResultPages::click();
    runTimeline("end");
}

void BRFriendLayer::onPressButtonToSend(engine::RefObject*, engine::ControlEvent) {
    const BattleResultData* data = ResultPages::record(kClassName);
    // Sending uses the second result address and cancelling the first; endResult is called with or
    // without a record.
    BattleResultScene::endResult(data ? data->getResultUrl2() : std::string());
}

void BRFriendLayer::onPressButtonToCancel(engine::RefObject*, engine::ControlEvent) {
    const BattleResultData* data = ResultPages::record(kClassName);
    BattleResultScene::endResult(data ? data->getResultUrl1() : std::string());
}

engine::ControlCallback BRFriendLayer::onResolveCCBCCControlSelector(engine::RefObject*, const std::string& name) {
    if (name == "onPressButtonToFriend") return engine::ControlCallback(this, &BRFriendLayer::onPressButtonToFriend);
    if (name == "onPressButtonToSend") return engine::ControlCallback(this, &BRFriendLayer::onPressButtonToSend);
    if (name == "onPressButtonToCancel") return engine::ControlCallback(this, &BRFriendLayer::onPressButtonToCancel);
    return {};
}

bool BRFriendLayer::onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) {
    if (target != this) return false;
    if (name == "cardSprite") return ResultPages::bind(cardSprite_, node, kClassName, name), true;
    for (const char* known : kLabelNames) {
        if (name != known) continue;
        // Indexing the map creates a null slot on the first binding, and bind then fills it in
        // place.
        ResultPages::bind(labels_[name], node, kClassName, name);
        return true;
    }
    return false;
}

void BRFriendLayer::onEnter() {
    BRPageLayer::onEnter();
    const BattleResultData* data = ResultPages::record(kClassName);
    // Returning here also skips the opening timeline, since its choice needs the record.
    if (!data) return;
    const BattleResultData::friendData& player = data->getFriendData();
    const BattleResultData::unitData& card = player.card;
    ResultPages::setCardPicture(cardSprite_, ResultPages::cardPicture(std::to_string(card.cardId)));
    setLabel("userName", player.name);
    setLabel("userLevel", NumberText::formatInteger(player.level));
    setLabel("unitName", card.name);
    setLabel("unitLevel", NumberText::formatInteger(card.level));
    setLabel("unitHp", NumberText::formatInteger(card.hp));
    setLabel("unitCost", NumberText::formatInteger(card.cost));
    setLabel("unitAtk", NumberText::formatInteger(card.atk));
    setLabel("unitDef", NumberText::formatInteger(card.def));
    setLabel("unitHeal", NumberText::formatInteger(card.re));
    setLabel("unitSpeed", NumberText::formatInteger(card.spd));
    // The array counts from 0 and the labels from 1, so commandName[0] goes to "commandName1" and
    // commandName[3] to "commandName4". The temporary string lives until the call returns, which
    // makes its c_str() valid inside setLabel.
    for (int k = 0; k < 4; ++k) setLabel(("commandName" + std::to_string(k + 1)).c_str(), card.commandName[k]);
    setLabel("leaderSkill", card.leaderSkillName);
    setLabel("unitDetail", card.message);
    // Comes last so that the labels already hold their values when the opening timeline starts.
    runTimeline(startTimeline(player.friendFlg, player.isHisListFull, player.isMyListFull));
}
