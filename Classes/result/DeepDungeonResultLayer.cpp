/*
 * Runs a battle result screen as a small state machine over named timelines. onEnter puts the
 * record's figures into the bound labels, sprites and slots. From then on
 * completedAnimationSequenceNamed picks the next timeline when one ends, and tap jumps ahead or
 * leaves. Both start timelines through play, which writes tapState_, and that state decides what
 * the next tap may do. Keyframes inside the timelines call back by name to change the stamp, the
 * stars and the star total. Without a record, neither taps nor finished timelines move the screen
 * on.
 */
#include "result/DeepDungeonResultLayer.h"

#include "engine/gfx/Sprite.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/text/TextLabel.h"
#include "feature/FeatureScene.h"
#include "result/DeepDungeonResultData.h"
#include "result/ResultPages.h"

// The # operator turns the member into its own name as text, so the first use below passes
// "unitNode0_" to bind. A new bound member needs a line here, a declaration in the class, a row in
// kMembers and an entry in the destructor's arrays.
#define DEEP_RESULT_SETTER(Type, Setter, field) \
    void DeepDungeonResultLayer::Setter(Type* node) { ResultPages::bind(field, node, kClassName, #field); }

DEEP_RESULT_SETTER(engine::Node, setUnitNode0, unitNode0_)
DEEP_RESULT_SETTER(engine::Node, setUnitNode1, unitNode1_)
DEEP_RESULT_SETTER(engine::Node, setUnitNode2, unitNode2_)
DEEP_RESULT_SETTER(engine::Node, setUnitNode3, unitNode3_)
DEEP_RESULT_SETTER(engine::Node, setUnitNode4, unitNode4_)
DEEP_RESULT_SETTER(engine::Sprite, setStampOldSprite, stampOldSprite_)
DEEP_RESULT_SETTER(engine::Sprite, setStampNewSprite, stampNewSprite_)
DEEP_RESULT_SETTER(engine::TextLabel, setStageNameLabel, stageNameLabel_)
DEEP_RESULT_SETTER(engine::TextLabel, setTimeValueLabel, timeValueLabel_)
DEEP_RESULT_SETTER(engine::TextLabel, setTimeScoreLabel, timeScoreLabel_)
DEEP_RESULT_SETTER(engine::TextLabel, setContinueValueLabel, continueValueLabel_)
DEEP_RESULT_SETTER(engine::TextLabel, setContinueScoreLabel, continueScoreLabel_)
DEEP_RESULT_SETTER(engine::TextLabel, setHpValueLabel, hpValueLabel_)
DEEP_RESULT_SETTER(engine::TextLabel, setHpScoreLabel, hpScoreLabel_)
DEEP_RESULT_SETTER(engine::TextLabel, setUnitValueLabel, unitValueLabel_)
DEEP_RESULT_SETTER(engine::TextLabel, setUnitScoreLabel, unitScoreLabel_)
DEEP_RESULT_SETTER(engine::TextLabel, settotalScoreLabel, totalScoreLabel_)
DEEP_RESULT_SETTER(engine::TextLabel, setStarGetLabel, starGetLabel_)
DEEP_RESULT_SETTER(engine::Sprite, setccStar1GetSprite, ccStar1GetSprite_)
DEEP_RESULT_SETTER(engine::Sprite, setccStar2GetSprite, ccStar2GetSprite_)
DEEP_RESULT_SETTER(engine::Sprite, setccStar3GetSprite, ccStar3GetSprite_)
DEEP_RESULT_SETTER(engine::Node, setccStar1AddNode, ccStar1AddNode_)
DEEP_RESULT_SETTER(engine::Node, setccStar2AddNode, ccStar2AddNode_)
DEEP_RESULT_SETTER(engine::Node, setccStar3AddNode, ccStar3AddNode_)

#undef DEEP_RESULT_SETTER

namespace {
// The star count becomes part of the file name: 3 gives
// "phtml/img/swf/battleresult/dd_stamp3.png".
std::string stampPicture(int stars) {
    return std::string(DeepDungeonResultLayer::kStampPicture) + std::to_string(stars) + ".png";
}

// Bound members start as null and stay so if the scene file does not name them, hence the test.
void hide(engine::Node* node) {
    if (node) node->setVisible(false);
}
}  // namespace

DeepDungeonResultLayer* DeepDungeonResultLayer::create() { return engine::createWith<DeepDungeonResultLayer>(); }

DeepDungeonResultLayer* DeepDungeonResultLayer::createFromCcbi() {
    return readPage<DeepDungeonResultLayer>(kCcbiFile, kClassName);
}

// The setters keep their nodes retained, so each bound member has to be given back here. The
// arrays hold the addresses of the fields, which lets one loop per type hand release the field
// itself and not a copy of the pointer.
DeepDungeonResultLayer::~DeepDungeonResultLayer() {
    engine::Node** nodes[] = {&unitNode0_, &unitNode1_,      &unitNode2_,      &unitNode3_,
                              &unitNode4_, &ccStar1AddNode_, &ccStar2AddNode_, &ccStar3AddNode_};
    for (engine::Node** node : nodes) ResultPages::release(*node);
    engine::Sprite** sprites[] = {&stampOldSprite_, &stampNewSprite_, &ccStar1GetSprite_, &ccStar2GetSprite_,
                                  &ccStar3GetSprite_};
    for (engine::Sprite** sprite : sprites) ResultPages::release(*sprite);
    engine::TextLabel** labels[] = {&stageNameLabel_,     &timeValueLabel_,  &timeScoreLabel_, &continueValueLabel_,
                                    &continueScoreLabel_, &hpValueLabel_,    &hpScoreLabel_,   &unitValueLabel_,
                                    &unitScoreLabel_,     &totalScoreLabel_, &starGetLabel_};
    for (engine::TextLabel** label : labels) ResultPages::release(*label);
}

bool DeepDungeonResultLayer::init() {
    if (!BattleResultLayer::init()) return false;
    // The cast gives null when there is no record or it is of another kind. That does not fail
    // init, because onEnter looks again.
    record_ = dynamic_cast<DeepDungeonResultData*>(ResultPages::record(kClassName));
    tapState_ = 0;
    return true;
}

void DeepDungeonResultLayer::onEnter() {
    // The engine layer's enter: there is no header bar.
    BRPageLayer::onEnter();
    // Registered before the record is checked, so the handler that onExit removes is there on both
    // paths. With no record the touches still arrive, but tap drops them.
    engine::TouchDispatcher::shared().addTargetedHandler(this, 0, true);
    if (!record_) record_ = dynamic_cast<DeepDungeonResultData*>(ResultPages::record(kClassName));
    if (!record_) return;
    fillSlots();
    // With no earlier stars there is no old stamp to show, so the sprite gets the empty picture
    // instead of a file name ending in 0.
    ResultPages::setPicture(stampOldSprite_, record_->getBeforeStars() > 0 ? stampPicture(record_->getBeforeStars())
                                                                           : ResultPages::kEmptyPicture);
    ResultPages::setText(stageNameLabel_, record_->getStageName());
    ResultPages::setNumber(timeValueLabel_, record_->getTimeValue());
    ResultPages::setNumber(timeScoreLabel_, record_->getTimeScore());
    ResultPages::setNumber(continueValueLabel_, record_->getContinueValue());
    ResultPages::setNumber(continueScoreLabel_, record_->getContinueScore());
    ResultPages::setNumber(hpValueLabel_, record_->getHpValue());
    ResultPages::setNumber(hpScoreLabel_, record_->getHpScore());
    ResultPages::setNumber(unitValueLabel_, record_->getAliveCount());
    ResultPages::setNumber(unitScoreLabel_, record_->getAliveScore());
    ResultPages::setNumber(totalScoreLabel_, record_->getTotalScore());
    // The label starts at the total from before this result; onStarAddToChange later replaces it
    // with the new total.
    ResultPages::setNumber(starGetLabel_, record_->getMyStarsBefore());
}

// Reads record_ without a test, so it may run only after onEnter has found a record. The array
// order ties unitNode0_ to party position 0, and so on up to 4.
void DeepDungeonResultLayer::fillSlots() {
    engine::Node* slots[kSlots] = {unitNode0_, unitNode1_, unitNode2_, unitNode3_, unitNode4_};
    for (int i = 0; i < kSlots; ++i)
        ResultPages::fillPartySlot(slots[i], record_->isViewUnit(i), record_->getUnitId(i), record_->isAliveUnit(i));
}

// The handler goes first, so no touch is sent to the layer once the base class has begun its own
// exit work.
void DeepDungeonResultLayer::onExit() {
    engine::TouchDispatcher::shared().removeHandler(this);
    BattleResultLayer::onExit();
}

// --- Call-backs

void DeepDungeonResultLayer::onRewardIn(engine::Node*) {}

void DeepDungeonResultLayer::onChangeStamp(engine::Node*) {
    if (record_) ResultPages::setPicture(stampNewSprite_, stampPicture(record_->getStars()));
}

void DeepDungeonResultLayer::onNewArea(engine::Node* node) { onChangeStamp(node); }

// Hides the stars that do not apply and never shows one again, so repeated calls for the same
// record end in the same picture. With 3 stars now and 1 before, only ccStar1AddNode_ is hidden,
// leaving the second and third as the added ones. With 2 stars now and none before, the third add
// node and the third get sprite go.
void DeepDungeonResultLayer::onStarGet(engine::Node* node) {
    onChangeStamp(node);
    if (!record_) return;
    const int stars = record_->getStars();
    const int before = record_->getBeforeStars();
    if (before > 0) hide(ccStar1AddNode_);
    if (before > 1 || stars <= 1) hide(ccStar2AddNode_);
    if (stars <= 2) hide(ccStar3AddNode_);
    if (stars <= 1) hide(ccStar2GetSprite_);
    if (stars <= 2) hide(ccStar3GetSprite_);
}

void DeepDungeonResultLayer::onStarAdd(engine::Node* node) { onStarGet(node); }

void DeepDungeonResultLayer::onMedalGet(engine::Node* node) { onStarGet(node); }

void DeepDungeonResultLayer::onStarAddToChange(engine::Node*) {
    if (record_) ResultPages::setNumber(starGetLabel_, record_->getMyStars());
}

// --- Sequence

void DeepDungeonResultLayer::play(int state, const std::string& timeline) {
    // The state is written before the timeline starts, so anything that start sets off already
    // sees the new value.
    tapState_ = state;
    if (runTimeline(timeline)) return;
    // What still plays would take the screen on past the end: it stops here.
    tapState_ = kStateDone;
    if (engine::TimelinePlayer* manager = getAnimationManager()) manager->stop();
}

// Needs the record for the address of the hub. left_ is set before the call, so further taps
// cannot ask for the hub a second time.
void DeepDungeonResultLayer::leave() {
    if (left_ || !record_) return;
    left_ = true;
    FeatureScene::returnToWebHub(record_->getResultUrl1());
}

void DeepDungeonResultLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    // Holds a reference for the length of the call, so the layer stays alive even if a step below
    // drops its last other owner.
    engine::RetainGuard keep(this);
    // Timelines of other nodes can end here too; they must not move this screen on, but they still
    // reach the base class at the bottom.
    if (node == this && record_) {
        const int n = record_->getStars();
        const bool isNew = record_->isNewStars();
        const bool area = record_->isOpenArea();
        // Called when the given star has finished. With 3 stars, star 1 leads to "star2" and star
        // 2 to "star3", both in state 2. At the last star a new best goes on to that star's "_end"
        // timeline in state 3; otherwise state 5 waits for a tap. The test star < 3 keeps a count
        // above 3 from asking for a "star4".
        auto afterStar = [&](int star) {
            if (n > star && star < 3)
                play(2, "star" + std::to_string(star + 1));
            else if (isNew)
                play(3, "star" + std::to_string(star) + "_end");
            else
                tapState_ = 5;
        };
        if (name == "start") {
            tapState_ = 1;
        } else if (name == "score") {
            // With no stars nothing is started and the state stays as it was, so the next move is
            // a tap.
            if (n > 0) play(2, "star1");
        } else if (name == "star1") {
            afterStar(1);
        } else if (name == "star2") {
            afterStar(2);
        } else if (name == "star3") {
            afterStar(3);
        } else if (name == "star1_end" || name == "star2_end" || name == "star3_end") {
            // A new area comes before the new-best stars; its own ending below then picks up
            // "star_get0", so both are shown when both apply.
            if (area)
                play(4, "new_area");
            else if (isNew)
                play(7, "star_get0");
            else
                tapState_ = kStateDone;
        } else if (name == "new_area") {
            if (isNew)
                play(7, "star_get0");
            else
                tapState_ = kStateDone;
        } else if (name == "star_get0") {
            // Passing tapState_ back in keeps the state of the phase, 7 for the "star_get" steps
            // and 8 for the "star_add" steps, as one timeline follows another.
            play(tapState_, "star_get1");
        } else if (name == "star_get1") {
            // The chain plays one step per star held and then jumps to the closing "star_get4".
            // With 2 stars it runs star_get1, star_get2, star_get4.
            play(tapState_, n > 1 ? "star_get2" : "star_get4");
        } else if (name == "star_get2") {
            play(tapState_, n > 2 ? "star_get3" : "star_get4");
        } else if (name == "star_get3") {
            play(tapState_, "star_get4");
        } else if (name == "star_get4") {
            // Stars held before are not added again, so the adding starts at the first new one.
            // Going from 1 star to 3 plays star_add2, star_add3 and star_add4; with 3 held before,
            // only the closing star_add4 plays.
            const int before = record_->getBeforeStars();
            play(8, before == 0 ? "star_add1" : before == 1 ? "star_add2" : before == 2 ? "star_add3" : "star_add4");
        } else if (name == "star_add1") {
            play(tapState_, n > 1 ? "star_add2" : "star_add4");
        } else if (name == "star_add2") {
            play(tapState_, n > 2 ? "star_add3" : "star_add4");
        } else if (name == "star_add3") {
            play(tapState_, "star_add4");
        } else if (name == "star_add4") {
            // The reward adds one last timeline in state 9; without it the sequence is over and
            // the next tap leaves.
            if (record_->isGetReward())
                play(9, "medal_get");
            else
                tapState_ = kStateDone;
        } else if (name == "medal_get") {
            tapState_ = kStateDone;
        }
    }
    BRPageLayer::completedAnimationSequenceNamed(name, node);
}

// Returning true claims the touch, which is what brings its end to onTouchEnded, where the tap is
// acted on.
bool DeepDungeonResultLayer::onTouchBegan(engine::Touch*) { return true; }

void DeepDungeonResultLayer::onTouchMoved(engine::Touch*) {}

void DeepDungeonResultLayer::onTouchEnded(engine::Touch*) { tap(); }

void DeepDungeonResultLayer::tap() {
    if (!record_) return;
    // leave can end the scene that owns this layer, so a reference is held until the method
    // returns.
    engine::RetainGuard keep(this);
    const int n = record_->getStars();
    const bool isNew = record_->isNewStars();
    const bool area = record_->isOpenArea();
    switch (tapState_) {
        // Before the stars have ended, a tap skips to the furthest point with something to show:
        // the new area, else the end of star n, else star n itself. With 3 stars and neither flag
        // set, a tap in state 1 plays "star3" in state 2 and the next tap leaves. Once state 2 is
        // reached without a tap, the first one already leaves.
        case 0:
        case 1:
        case 2:
            if (area)
                play(4, "new_area");
            else if (isNew)
                play(3, "star" + std::to_string(n) + "_end");
            else if (tapState_ != 2)
                play(2, "star" + std::to_string(n));
            else
                leave();
            return;
        // afterStar sets this state once the last star has played and no new best follows.
        case 5:
            if (isNew)
                play(7, "star_get0");
            else
                leave();
            return;
        case kStateDone:
            leave();
            return;
        // States 3, 4, 7, 8 and 9 belong to timelines that run to their end, so a tap during them
        // has no effect.
        default:
            return;
    }
}

// --- Scene file

engine::MenuCallback DeepDungeonResultLayer::onResolveCCBCCMenuItemSelector(engine::RefObject*, const std::string&) {
    return {};
}

engine::ControlCallback DeepDungeonResultLayer::onResolveCCBCCControlSelector(engine::RefObject*, const std::string&) {
    return {};
}

engine::KeyframeCallback DeepDungeonResultLayer::onResolveCCBCCCallFuncSelector(engine::RefObject*,
                                                                                const std::string& name) {
    using Handler = void (DeepDungeonResultLayer::*)(engine::Node*);
    // Maps the names written in the timelines to methods. The names must match the scene file
    // letter for letter; a name not listed gets an empty callback.
    static const struct {
        const char* name;
        Handler handler;
    } kCallbacks[] = {
        {"onRewardIn", &DeepDungeonResultLayer::onRewardIn},
        {"onChangeStamp", &DeepDungeonResultLayer::onChangeStamp},
        {"onNewArea", &DeepDungeonResultLayer::onNewArea},
        {"onStarGet", &DeepDungeonResultLayer::onStarGet},
        {"onStarAdd", &DeepDungeonResultLayer::onStarAdd},
        {"onStarAddToChange", &DeepDungeonResultLayer::onStarAddToChange},
        {"onMedalGet", &DeepDungeonResultLayer::onMedalGet},
    };
    for (const auto& callback : kCallbacks)
        if (name == callback.name) return engine::KeyframeCallback(this, callback.handler);
    return {};
}

bool DeepDungeonResultLayer::onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name,
                                                       engine::Node* node) {
    if (target != this) return false;
    using NodeSetter = void (DeepDungeonResultLayer::*)(engine::Node*);
    using SpriteSetter = void (DeepDungeonResultLayer::*)(engine::Sprite*);
    using LabelSetter = void (DeepDungeonResultLayer::*)(engine::TextLabel*);
    // Each row fills just one of the three setter columns, and that column decides which type the
    // node is cast to.
    static const struct {
        const char* name;
        NodeSetter node;
        SpriteSetter sprite;
        LabelSetter label;
    } kMembers[] = {
        {"unitNode0", &DeepDungeonResultLayer::setUnitNode0, nullptr, nullptr},
        {"unitNode1", &DeepDungeonResultLayer::setUnitNode1, nullptr, nullptr},
        {"unitNode2", &DeepDungeonResultLayer::setUnitNode2, nullptr, nullptr},
        {"unitNode3", &DeepDungeonResultLayer::setUnitNode3, nullptr, nullptr},
        {"unitNode4", &DeepDungeonResultLayer::setUnitNode4, nullptr, nullptr},
        {"stampOldSprite", nullptr, &DeepDungeonResultLayer::setStampOldSprite, nullptr},
        {"stampNewSprite", nullptr, &DeepDungeonResultLayer::setStampNewSprite, nullptr},
        {"stageNameLabel", nullptr, nullptr, &DeepDungeonResultLayer::setStageNameLabel},
        {"timeValueLabel", nullptr, nullptr, &DeepDungeonResultLayer::setTimeValueLabel},
        {"timeScoreLabel", nullptr, nullptr, &DeepDungeonResultLayer::setTimeScoreLabel},
        {"continueValueLabel", nullptr, nullptr, &DeepDungeonResultLayer::setContinueValueLabel},
        {"continueScoreLabel", nullptr, nullptr, &DeepDungeonResultLayer::setContinueScoreLabel},
        {"hpValueLabel", nullptr, nullptr, &DeepDungeonResultLayer::setHpValueLabel},
        {"hpScoreLabel", nullptr, nullptr, &DeepDungeonResultLayer::setHpScoreLabel},
        {"unitValueLabel", nullptr, nullptr, &DeepDungeonResultLayer::setUnitValueLabel},
        {"unitScoreLabel", nullptr, nullptr, &DeepDungeonResultLayer::setUnitScoreLabel},
        {"totalScoreLabel", nullptr, nullptr, &DeepDungeonResultLayer::settotalScoreLabel},
        {"starGetLabel", nullptr, nullptr, &DeepDungeonResultLayer::setStarGetLabel},
        {"ccStar1GetSprite", nullptr, &DeepDungeonResultLayer::setccStar1GetSprite, nullptr},
        {"ccStar2GetSprite", nullptr, &DeepDungeonResultLayer::setccStar2GetSprite, nullptr},
        {"ccStar3GetSprite", nullptr, &DeepDungeonResultLayer::setccStar3GetSprite, nullptr},
        {"ccStar1AddNode", &DeepDungeonResultLayer::setccStar1AddNode, nullptr, nullptr},
        {"ccStar2AddNode", &DeepDungeonResultLayer::setccStar2AddNode, nullptr, nullptr},
        {"ccStar3AddNode", &DeepDungeonResultLayer::setccStar3AddNode, nullptr, nullptr},
    };
    // The first matching name ends the search and returns true, even if the node has the wrong
    // type. In that case the cast gives null, the mismatch is logged and the setter receives null;
    // a node that is null from the start is passed on without a log entry.
    for (const auto& member : kMembers) {
        if (name != member.name) continue;
        if (member.node) (this->*member.node)(node);
        if (member.sprite) {
            auto* sprite = dynamic_cast<engine::Sprite*>(node);
            if (node && !sprite) engine::Log::softAssertFailed(kClassName, "onAssignCCBMemberVariable", 0, name);
            (this->*member.sprite)(sprite);
        }
        if (member.label) {
            auto* label = dynamic_cast<engine::TextLabel*>(node);
            if (node && !label) engine::Log::softAssertFailed(kClassName, "onAssignCCBMemberVariable", 0, name);
            (this->*member.label)(label);
        }
        return true;
    }
    return false;
}
