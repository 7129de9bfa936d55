/*
 * Plays the versus start page, where three pairs of figures count up one after another and each
 * gets a win mark or a tie. The end of the "start" timeline rolls the first pair; onRollFinish
 * decides a pair once both its labels have stopped. The mark's own animation, or a tie at once,
 * then leads through afterPair to the next pair, and the last pair leads to the "win" or "lose"
 * timeline. A button press during "loop" settles all the pairs together. The state they share is
 * pairs_, which holds the labels, the mark and the outcome of each pair.
 */
#include "result/PvPBRStartLayer.h"

#include "app/data/NumberText.h"
#include "app/data/StringTranslator.h"
#include "app/sound/AudioManager.h"
#include "app/widgets/VQLabelRollNumber.h"
#include "engine/gfx/Sprite.h"
#include "engine/scenefile/LoaderRegistry.h"
#include "engine/text/TextLabel.h"
#include "result/PvPBRFooterNode.h"
#include "result/PvPBattleResultData.h"
#include "result/ResultPages.h"

namespace {
// Both tables are indexed like pairs_ and like the value arrays in onEnter: hit points, damage,
// units alive. A change of order has to be made in all of them.
const char* const kMyLabels[] = {"pHp", "pDamage", "pAliveUnit"};
const char* const kVsLabels[] = {"eHp", "eDamage", "eAliveUnit"};

std::string text(const char* key) { return StringTranslator::sharedInstance()->getString(key); }

// The translated pattern receives the wins first and the losses second.
std::string winLose(const PvPBattleResultData::playerData& side) {
    return NumberText::formatIntegers(text("PvPBRStartLayer_001"), {side.win, side.lose});
}
}  // namespace

PvPBRStartLayer* PvPBRStartLayer::create() { return engine::createWith<PvPBRStartLayer>(); }

PvPBRStartLayer* PvPBRStartLayer::createFromCcbi() {
    // The loader has to be known before the file is read, since the reader finds the class of the
    // rolling labels by this name.
    engine::LoaderRegistry::shared().registerLoader(VQLabelRollNumber::kClassName, VQLabelRollNumber::loader());
    return readPage<PvPBRStartLayer>(kCcbiFile, kClassName);
}

PvPBRStartLayer::~PvPBRStartLayer() {
    // Marks go first and by their own method, because their delegate has to be cleared as well.
    releaseMarks();
    for (Pair& pair : pairs_) {
        ResultPages::release(pair.mine);
        ResultPages::release(pair.theirs);
    }
    ResultPages::release(pName_);
    ResultPages::release(eName_);
    ResultPages::release(pWinLose_);
    ResultPages::release(eWinLose_);
    ResultPages::release(hpTextSprite_);
    ResultPages::release(damageTextSprite_);
    ResultPages::release(aliveUnitTextSprite_);
    ResultPages::release(headerSprite_);
    ResultPages::release(footerSprite_);
    for (engine::Node*& node : unitNodes_) ResultPages::release(node);
}

// An index outside 0 to PAIR_COUNT - 1 gives null, here as in vsLabel and winMark, and false in
// isDecided and isTied.
VQLabelRollNumber* PvPBRStartLayer::myLabel(int pair) const {
    return pair >= 0 && pair < PAIR_COUNT ? pairs_[pair].mine : nullptr;
}

VQLabelRollNumber* PvPBRStartLayer::vsLabel(int pair) const {
    return pair >= 0 && pair < PAIR_COUNT ? pairs_[pair].theirs : nullptr;
}

PvPBRWinMarkNode* PvPBRStartLayer::winMark(int pair) const {
    return pair >= 0 && pair < PAIR_COUNT ? pairs_[pair].mark : nullptr;
}

bool PvPBRStartLayer::isDecided(int pair) const { return pair >= 0 && pair < PAIR_COUNT && pairs_[pair].decided; }

bool PvPBRStartLayer::isTied(int pair) const { return pair >= 0 && pair < PAIR_COUNT && pairs_[pair].tied; }

engine::Node* PvPBRStartLayer::slot(int index) const {
    return index >= 0 && index < kSlots ? unitNodes_[index] : nullptr;
}

// Looked up afresh on each call and not kept, so callers must test for null each time.
PvPBattleResultData* PvPBRStartLayer::versusRecord() const {
    return dynamic_cast<PvPBattleResultData*>(ResultPages::record(kClassName));
}

void PvPBRStartLayer::viewWinLose() {
    const PvPBattleResultData* data = versusRecord();
    // Only a result of exactly 1 is a win; other values, and a missing record, play "lose".
    runTimeline(data && data->getResult() == 1 ? "win" : "lose");
}

void PvPBRStartLayer::onEnter() {
    // The engine layer's enter: the quest start page's gauge and labels are not here.
    BRPageLayer::onEnter();
    const PvPBattleResultData* data = versusRecord();
    if (!data) return;
    const PvPBattleResultData::playerData my = data->getMyData();
    const PvPBattleResultData::playerData vs = data->getVsData();
    ResultPages::setText(pName_, my.name);
    ResultPages::setText(pWinLose_, winLose(my));
    ResultPages::setText(eName_, vs.name);
    ResultPages::setText(eWinLose_, winLose(vs));

    // The figures are turned into floats so that one loop can serve all three pairs.
    const float mine[PAIR_COUNT] = {my.hpPer, static_cast<float>(my.damage),
                                    static_cast<float>(data->getAliveCountByMyData())};
    const float theirs[PAIR_COUNT] = {vs.hpPer, static_cast<float>(vs.damage),
                                      static_cast<float>(data->getAliveCountByVsData())};
    const std::string aliveSuffix = text("PvPBRStartLayer_002");
    for (int p = 0; p < PAIR_COUNT; ++p) {
        Pair& pair = pairs_[p];
        VQLabelRollNumber* labels[2] = {pair.mine, pair.theirs};
        const float after[2] = {mine[p], theirs[p]};
        for (int side = 0; side < 2; ++side) {
            VQLabelRollNumber* label = labels[side];
            if (!label) continue;
            // Hit points are a percentage and roll with decimals; the alive count takes a
            // translated suffix, and damage gets none.
            if (p == PAIR_HP) {
                label->setRollType(VQLabelRollNumber::ROLL_UP_DECIMAL);
                label->setSuffixStr("%");
            } else if (p == PAIR_ALIVE) {
                label->setSuffixStr(aliveSuffix);
            }
            label->setDelegate(this);
            // Both sides count up from 0 to their final figure, which decidePair later reads back
            // to find the winner.
            label->setBeforeNumber(0);
            label->setNowNumber(0);
            label->setAfterNumber(after[side]);
        }
        // Both count at the larger step: they start together and the smaller stops first.
        if (pair.mine && pair.theirs) {
            // The steps are read only after both end values have been set. With steps of 2 and 5,
            // both labels end up at 5.
            const float a = pair.mine->getLoopAddNumber();
            const float b = pair.theirs->getLoopAddNumber();
            if (a < b)
                pair.mine->setLoopAddNumber(b);
            else
                pair.theirs->setLoopAddNumber(a);
        }
    }

    // The first half of the slots shows this player's party, the second half the opponent's. With
    // h for kSlots / 2, slot h + 2 shows position 2 of the opponent.
    for (int i = 0; i < kSlots; ++i) {
        const PvPBattleResultData::playerData& side = i < kSlots / 2 ? my : vs;
        const int position = i % (kSlots / 2);
        ResultPages::fillPartySlot(unitNodes_[i], PvPBattleResultData::isViewUnit(side, position),
                                   PvPBattleResultData::getUnitId(side, position),
                                   PvPBattleResultData::isAliveUnit(side, position));
    }

    const std::string& header = data->getImagePath1();
    ResultPages::setPicture(
        headerSprite_, header.empty() ? std::string(ResultPages::kEmptyPicture) : ResultPages::replyPicture(header));
}

// The page's reference is not the only one, as a shown mark is also a child in the scene. It can
// therefore outlive the release, and clearing the delegate first keeps it from calling a page that
// is gone.
void PvPBRStartLayer::releaseMarks() {
    for (Pair& pair : pairs_) {
        if (pair.mark) pair.mark->setDelegate(nullptr);
        ResultPages::release(pair.mark);
    }
}

void PvPBRStartLayer::onExit() {
    releaseMarks();
    BRStartLayer::onExit();
}

// Gives -1 for null or for a label of no pair; the null test matters because an unbound side is
// null too and would match.
int PvPBRStartLayer::pairOf(const VQLabelRollNumber* label) const {
    for (int p = 0; p < PAIR_COUNT; ++p)
        if (label && (pairs_[p].mine == label || pairs_[p].theirs == label)) return p;
    return -1;
}

// A side that is not bound counts as finished, so a pair with one label can still be decided. The
// index is not checked here.
bool PvPBRStartLayer::pairFinished(int p) const {
    const Pair& pair = pairs_[p];
    return (!pair.mine || pair.mine->isRollFinish()) && (!pair.theirs || pair.theirs->isRollFinish());
}

// The range test covers afterPair, which passes p + 1. The counting sound queued here is stopped
// by onRollFinish or by the button.
void PvPBRStartLayer::startPair(int p) {
    if (p < 0 || p >= PAIR_COUNT) return;
    if (pairs_[p].mine) pairs_[p].mine->actionRoll();
    if (pairs_[p].theirs) pairs_[p].theirs->actionRoll();
    queueSound(kCountSound, true);
}

void PvPBRStartLayer::afterPair(int p) {
    if (p == PAIR_ALIVE)
        viewWinLose();
    else
        startPair(p + 1);
}

// Compares the final figures, not those on display, so it also works for a roll that was cut
// short; an unbound side counts as 0. A tie still creates and keeps a mark but does not put it on
// the page. withDelegate is false when the button settles the pairs, so that these marks do not
// report back and start further rolls.
void PvPBRStartLayer::decidePair(int p, bool withDelegate) {
    Pair& pair = pairs_[p];
    pair.decided = true;
    const float mine = pair.mine ? pair.mine->getAfterNumber() : 0;
    const float theirs = pair.theirs ? pair.theirs->getAfterNumber() : 0;
    pair.tied = mine == theirs;
    pair.mark = PvPBRWinMarkNode::createFromCcbi();
    if (!pair.mark) return;
    // The page holds its own reference, given back in releaseMarks, whether or not the mark gets a
    // parent below.
    pair.mark->retain();
    if (withDelegate) pair.mark->setDelegate(this);
    if (pair.tied) return;
    const bool myWin = mine > theirs;
    engine::Node* parent =
        myWin ? (pair.mine ? pair.mine->getParent() : nullptr) : (pair.theirs ? pair.theirs->getParent() : nullptr);
    if (!parent) return;
    engine::Vec2 at;
    float halfCaption = 0;
    if (aliveUnitTextSprite_) {
        at = aliveUnitTextSprite_->getPosition();
        halfCaption = aliveUnitTextSprite_->getContentSize().width / 2;
    }
    // Moves the mark out from the caption's centre, to the left for this player and to the right
    // for the opponent. With the caption at x 320 and 120 wide and a mark 90 wide, the offset is
    // 60 + 60 = 120, so the mark lands at 200 or 440.
    const float offset = halfCaption + pair.mark->getContentSize().width / 1.5f;
    pair.mark->setPosition(myWin ? at.x - offset : at.x + offset, at.y);
    parent->addChild(pair.mark);
}

void PvPBRStartLayer::onRollFinish(VQLabelRollNumber* label) {
    engine::RetainGuard keep(this);
    AudioManager* audio = AudioManager::sharedManager();
    const int p = pairOf(label);
    if (p < 0 || !pairFinished(p)) {
        // The counting sound ends with the smaller figure of a pair.
        audio->stopLoopEffect();
        return;
    }
    // A pair is decided once; a later report from one of its labels must not create a second mark.
    if (pairs_[p].decided) return;
    decidePair(p, true);
    audio->stopLoopEffect();
    // A tied pair has no mark on the page to wait for, so the next step starts here; otherwise it
    // waits for onAnimationFinish.
    if (pairs_[p].tied) afterPair(p);
}

// The pointer is only compared with the kept marks until one matches. Tied pairs are left out
// because onRollFinish has already moved on from them.
void PvPBRStartLayer::onAnimationFinish(PvPBRWinMarkNode* mark) {
    if (!mark) return;
    // Only a mark this page keeps is known: an unknown address is nobody's.
    for (int p = 0; p < PAIR_COUNT; ++p)
        if (pairs_[p].mark == mark && !pairs_[p].tied && pairFinished(p)) {
            afterPair(p);
            return;
        }
}

void PvPBRStartLayer::onPressButtonToNext(engine::RefObject*, engine::ControlEvent) {
    engine::RetainGuard keep(this);
    // The running timeline decides what the press means: "loop" finishes the counting, the two
    // waiting timelines start the matching exit, and during others the press is ignored.
    const std::string running = runningTimelineName();
    if (running == "loop") {
        ResultPages::click();
        for (Pair& pair : pairs_) {
            if (pair.mine) pair.mine->updateEnd();
            if (pair.theirs) pair.theirs->updateEnd();
        }
        // Runs after all labels have been brought to their end, and passes over pairs that already
        // have their result.
        for (int p = 0; p < PAIR_COUNT; ++p)
            if (!pairs_[p].decided) decidePair(p, false);
        AudioManager::sharedManager()->stopLoopEffect();
        viewWinLose();
    } else if (running == "wait_win") {
        ResultPages::click();
        runTimeline("end_win");
    } else if (running == "wait_lose") {
        ResultPages::click();
        runTimeline("end_lose");
    }
}

engine::MenuCallback PvPBRStartLayer::onResolveCCBCCMenuItemSelector(engine::RefObject*, const std::string&) {
    return {};
}

engine::ControlCallback PvPBRStartLayer::onResolveCCBCCControlSelector(engine::RefObject*, const std::string& name) {
    if (name == "onPressButtonToNext") return engine::ControlCallback(this, &PvPBRStartLayer::onPressButtonToNext);
    return {};
}

bool PvPBRStartLayer::onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name,
                                                engine::Node* node) {
    if (target != this) return false;
    for (int p = 0; p < PAIR_COUNT; ++p) {
        // The comma operator binds the node first and then returns true to mark the name as
        // handled.
        if (name == kMyLabels[p]) return ResultPages::bind(pairs_[p].mine, node, kClassName, name), true;
        if (name == kVsLabels[p]) return ResultPages::bind(pairs_[p].theirs, node, kClassName, name), true;
    }
    struct Named {
        const char* name;
        engine::TextLabel** label;
        engine::Sprite** sprite;
    };
    // Built on each call and not static, because the rows point at the fields of this very object.
    const Named named[] = {
        {"pName", &pName_, nullptr},
        {"eName", &eName_, nullptr},
        {"pWinLose", &pWinLose_, nullptr},
        {"eWinLose", &eWinLose_, nullptr},
        {"hpTextSprite", nullptr, &hpTextSprite_},
        {"damageTextSprite", nullptr, &damageTextSprite_},
        {"aliveUnitTextSprite", nullptr, &aliveUnitTextSprite_},
        {"headerSprite", nullptr, &headerSprite_},
        {"footerSprite", nullptr, &footerSprite_},
    };
    for (const Named& n : named) {
        if (name != n.name) continue;
        if (n.label) ResultPages::bind(*n.label, node, kClassName, name);
        if (n.sprite) ResultPages::bind(*n.sprite, node, kClassName, name);
        return true;
    }
    for (int i = 0; i < kSlots; ++i)
        if (name == "unitNode" + std::to_string(i))
            return ResultPages::bind(unitNodes_[i], node, kClassName, name), true;
    return false;
}

void PvPBRStartLayer::completedAnimationSequenceNamed(const std::string& name, engine::Node* node) {
    engine::RetainGuard keep(this);
    if (node == this) {
        if (name == "start") {
            startPair(PAIR_HP);
        } else if (name == "win" || name == "lose") {
            const PvPBattleResultData* data = versusRecord();
            // The footer is created only if there is a second picture for it; it then reads the
            // same path itself when it enters the scene.
            if (data && !data->getImagePath2().empty() && footerSprite_)
                if (PvPBRFooterNode* footer = PvPBRFooterNode::createFromCcbi()) footerSprite_->addChild(footer);
        }
    }
    BRPageLayer::completedAnimationSequenceNamed(name, node);
}
