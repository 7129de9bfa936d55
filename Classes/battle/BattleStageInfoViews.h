#pragma once

namespace engine {
class RefDict;
}

// What the layer manager asks of the stage-information banner. The defaults answer as a
// banner that plays nothing.
class BattleStageInfoViews {
public:
    virtual ~BattleStageInfoViews() = default;

    // The banner's movie by its times {"actions": {name: seconds}}; null for the
    // player-versus-player banner.
    virtual void moveStageStart(engine::RefDict* actions) { (void)actions; }
    // Requests the end of the banner phase after that many seconds of battle time.
    virtual void sendMessageByMoveStageEndWithInterval(float seconds) { (void)seconds; }
    virtual void sendMessageByMoveStageEndWithInterval(engine::RefDict* actions) { (void)actions; }
    virtual bool isPlayingCCB() { return false; }
};
