#pragma once

#include <memory>
#include <string>
#include <vector>

#include "RoadProbe.h"
#include "RoadStep.h"

namespace host {

// A road file as read: its scene rules in file order and its road-wide lines.
struct RoadScript {
    // <scene id> <step> [repeat]
    struct StepRule {
        int scene = 0;
        std::shared_ptr<RoadStep> step;
        bool repeat = false;
        std::string source;  // "FILE:LINE"
    };
    // <scene id> when <probe> <value> <step>
    struct WhenRule {
        int scene = 0;
        std::shared_ptr<RoadProbe> probe;
        std::string value;
        std::shared_ptr<RoadStep> step;
        std::string source;
        std::string probeName = {};
        std::vector<std::string> stepWords = {};  // the step as written, for the tutorial player's rules
    };

    std::vector<StepRule> steps;
    std::vector<WhenRule> whens;

    // Road-wide lines; empty where the file says nothing.
    std::string alerts;  // "answer" or "stop"
    std::string title;   // "start" or "handover"
    std::vector<int> expectScenes;
    std::vector<std::string> expectRequests;
    std::string expectEndPage;
    std::string expectEndAlert;
    // "battle policy|seed|suspend-at-phase|give-up-after|continue <value>" and "expect battle <outcome>".
    std::string battlePolicy;
    long battleSeed = -1;
    int suspendAtPhase = -1;
    int giveUpAfter = -1;
    std::string continueChoice;
    std::string expectBattle;
};

}  // namespace host
