/*
 * Gives the shared mask base the scene file and class name for this screen, and adds no behaviour.
 */
#pragma once

#include "feature/FeatureMaskLayer.h"

// The event summary's footer mask.
class EventSummaryMaskLayer : public FeatureMaskLayer<EventSummaryMaskLayer> {
public:
    static constexpr const char* kCcbiFile = "ccbi/eventsummary/EventSummaryMaskLayer.ccbi";
    static constexpr const char* kClassName = "EventSummaryMaskLayer";
};
