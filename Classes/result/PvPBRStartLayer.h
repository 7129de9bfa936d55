#pragma once

#include <string>

#include "app/widgets/VQLabelRollNumberDelegate.h"
#include "result/BRStartLayer.h"
#include "result/PvPBRWinMarkNode.h"

namespace engine {
class Sprite;
class TextLabel;
}  // namespace engine
class PvPBattleResultData;
class VQLabelRollNumber;

// The versus start page: both players side by side, their HP left, damage dealt and units
// alive counted up from 0 pair by pair with the counting sound, a win mark beside the
// better figure of each pair (none on a tie), then "win" or "lose". Its button during
// "loop" jumps to the end of the counting; during "wait_win" / "wait_lose" it runs the
// matching end timeline, which the driver waits for.
class PvPBRStartLayer : public BRStartLayer, public VQLabelRollNumberDelegate, public PvPBRWinMarkNodeDelegate {
public:
    static constexpr const char* kCcbiFile = "ccbi/battleresult/PvPBRStartLayer.ccbi";
    static constexpr const char* kClassName = "PvPBRStartLayer";
    static constexpr int kCountSound = 1014;  // looped while a pair counts
    static constexpr int kSlots = 10;

    enum PairIndex { PAIR_HP = 0, PAIR_DAMAGE = 1, PAIR_ALIVE = 2, PAIR_COUNT = 3 };

    static PvPBRStartLayer* create();
    // Also registers the rolling-number loader, which stays registered.
    static PvPBRStartLayer* createFromCcbi();
    ~PvPBRStartLayer() override;

    // --- Queries
    VQLabelRollNumber* myLabel(int pair) const;
    VQLabelRollNumber* vsLabel(int pair) const;
    // The pair's mark once decided (shown or, on a tie, kept unshown); null before.
    PvPBRWinMarkNode* winMark(int pair) const;
    bool isDecided(int pair) const;
    bool isTied(int pair) const;
    engine::Node* slot(int index) const;
    engine::Sprite* getHeaderSprite() const { return headerSprite_; }
    engine::Sprite* getFooterSprite() const { return footerSprite_; }
    engine::TextLabel* getMyWinLose() const { return pWinLose_; }
    engine::TextLabel* getVsWinLose() const { return eWinLose_; }

    // --- Commands
    // "win" when the outcome is 1, otherwise "lose".
    void viewWinLose();
    void onPressButtonToNext(engine::RefObject* sender, engine::ControlEvent event);

    void onRollFinish(VQLabelRollNumber* label) override;
    void onAnimationFinish(PvPBRWinMarkNode* mark) override;

    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::RefObject* target, const std::string& name) override;
    engine::ControlCallback onResolveCCBCCControlSelector(engine::RefObject* target, const std::string& name) override;
    bool onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name, engine::Node* node) override;
    void completedAnimationSequenceNamed(const std::string& name, engine::Node* node) override;
    void onEnter() override;
    // Lets go of the marks.
    void onExit() override;

private:
    struct Pair {
        VQLabelRollNumber* mine = nullptr;  // bound, retained
        VQLabelRollNumber* theirs = nullptr;
        PvPBRWinMarkNode* mark = nullptr;  // retained from made until exit
        bool decided = false;
        bool tied = false;
    };
    int pairOf(const VQLabelRollNumber* label) const;
    bool pairFinished(int pair) const;
    void startPair(int pair);
    // Makes the pair's mark and, unless tied, puts it beside the greater figure.
    void decidePair(int pair, bool withDelegate);
    void afterPair(int pair);
    PvPBattleResultData* versusRecord() const;
    void releaseMarks();

    Pair pairs_[PAIR_COUNT];
    engine::TextLabel* pName_ = nullptr;  // bound members, retained
    engine::TextLabel* eName_ = nullptr;
    engine::TextLabel* pWinLose_ = nullptr;
    engine::TextLabel* eWinLose_ = nullptr;
    engine::Sprite* hpTextSprite_ = nullptr;
    engine::Sprite* damageTextSprite_ = nullptr;
    engine::Sprite* aliveUnitTextSprite_ = nullptr;
    engine::Sprite* headerSprite_ = nullptr;
    engine::Sprite* footerSprite_ = nullptr;
    engine::Node* unitNodes_[kSlots] = {};
};

using PvPBRStartLayerLoader = engine::NodeLoaderFor<PvPBRStartLayer>;
