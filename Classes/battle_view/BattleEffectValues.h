#pragma once

#include <string>

#include "engine/core/RefDict.h"

// Code-built effect dictionaries meet the type-strict readers: each key is boxed as its
// reader expects (floats for times, integers for numbers, text otherwise).
class BattleEffectValues {
public:
    static void setNumber(engine::RefDict* dictionary, const std::string& key, double value);
    static void setText(engine::RefDict* dictionary, const std::string& key, const std::string& text);
    static void setPoint(engine::RefDict* dictionary, const std::string& key, float x, float y);
    // For the set-ups that write into the caller's dictionary: a development build logs an
    // assertion line when one dictionary comes back, as the earlier writes then feed the new
    // set-up (a start point shifted twice). Other builds do nothing.
    static void noteWrittenInto(engine::RefDict* dictionary, const char* setup);
};
