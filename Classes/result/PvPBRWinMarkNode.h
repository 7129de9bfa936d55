#pragma once

#include <string>

#include "engine/node/Node.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/TimelineDelegate.h"
#include "engine/scenefile/TimelinePlayer.h"

class PvPBRWinMarkNode;

// Told when a win mark's own direction ("start") has finished.
class PvPBRWinMarkNodeDelegate {
public:
    virtual ~PvPBRWinMarkNodeDelegate() = default;
    virtual void onAnimationFinish(PvPBRWinMarkNode* mark) = 0;
};

// The win mark beside the better figure of a pair on the versus start page: sound 504 when
// it appears, then its "start" direction, whose end it reports to its delegate.
class PvPBRWinMarkNode : public engine::Node, public engine::TimelineDelegate {
public:
    static constexpr const char* kCcbiFile = "ccbi/battleresult/PvPBRWinMarkNode.ccbi";
    static constexpr const char* kClassName = "PvPBRWinMarkNode";
    static constexpr int kAppearSound = 504;

    static PvPBRWinMarkNode* create();
    static PvPBRWinMarkNode* createFromCcbi();

    virtual PvPBRWinMarkNodeDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(PvPBRWinMarkNodeDelegate* delegate) { delegate_ = delegate; }  // not retained
    engine::TimelinePlayer* getAnimationManager() const { return animationManager_; }

    void completedAnimationSequenceNamed(const std::string& name) override;
    void onEnter() override;
    // Forgets the delegate.
    void onExit() override;

private:
    engine::TimelinePlayer* animationManager_ = nullptr;  // owned by the root (this mark)
    PvPBRWinMarkNodeDelegate* delegate_ = nullptr;
};

using PvPBRWinMarkNodeLoader = engine::NodeLoaderFor<PvPBRWinMarkNode>;
