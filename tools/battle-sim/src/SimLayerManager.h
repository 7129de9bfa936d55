#pragma once

#include <functional>
#include <string>

#include "battle/BattleLayerManager.h"

// The layer manager of a simulated battle: the real one, counting the completed actions
// and tracing each played record and each command's results.
class SimLayerManager : public BattleLayerManager {
public:
    static SimLayerManager* create() { return engine::createWith<SimLayerManager>(); }

    std::function<void()> onActionCompleted;
    // One line per played record ("play ...") and per applied command ("action ...").
    std::function<void(const std::string&)> trace;

    void playDirectionsOnLayer(engine::RefDict* playData) override;
    void applyFinishActionResultsOnLayer(engine::RefArray* results, unsigned executor) override;
    void setupForAfterAction() override;
};
