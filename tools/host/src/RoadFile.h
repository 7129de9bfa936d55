#pragma once

#include <string>

#include "RoadScript.h"

namespace host {

// Reads road files: one rule a line, "#" starts a comment, blank lines are skipped.
//
//   <scene id> <step> [repeat]               the scene's steps, in order
//   <scene id> when <probe> <value> <step>   a step each time the probe comes to answer the value
//   alerts answer|stop
//   title start|handover
//   expect scenes|requests|end-page|end-alert <value>
//
// Steps come from the step table (RoadSteps), probes from the probe table (RoadProbes).
// A line that does not read fails the whole file with "FILE:LINE: expected ..., found ...".
class RoadFile {
public:
    static bool parse(const std::string& text, const std::string& name, RoadScript* script, std::string* error);
    static bool load(const std::string& path, RoadScript* script, std::string* error);
    // Puts the title action's own rules ahead of the script's: "start" or "handover".
    static bool addTitleAction(const std::string& action, RoadScript* script, std::string* error);
    // Puts "2 open-scene N" and "2 start" before every other rule.
    static bool addOpenScene(int id, RoadScript* script, std::string* error);
    static bool isTitleAction(const std::string& action);
    // Puts the rules of a road text (the command line's shorthands: "2 devmenu\n2 start\n")
    // ahead of the script's, title action included; name is what errors call it.
    static bool addOpeningRules(const std::string& text, const std::string& name, RoadScript* script,
                                std::string* error);
};

}  // namespace host
