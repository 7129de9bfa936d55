#pragma once

#include <string>
#include <vector>

#include "engine/core/RefObject.h"

class VQJSON;

// The recap of an event as the server's reply names it: the event whose scene file plays,
// the page to return to, and a per-scene script that is kept but not shown. Scene keys
// carry the scene number (1 for the first) right after the base name ("TEXT1").
//
// Made with a plain new (reference count 1) and owned by the event summary scene.
class EventSummaryData : public engine::RefObject {
public:
    struct scenarioData {
        int backNo = -1;
        int backEffectNo = -1;
        int effectNo = 0;
        int naviNo = 0;
        int naviPosition = 0;
        int naviEffectNo = 0;
        int naviLookAt = 0;
        int subNo = -1;
        int sub2No = 0;
        int subEffectNo = 0;
        int glanceNo = -1;
        int glanceEffectNo = 0;
        int blowingNo = -1;
        int blowingEffectNo = 0;
        std::string text;
        int textSize = 0;
    };
    struct backgroundData {
        int number = -1;
        int effect = -1;
    };
    struct naviData {
        int number = 0;
        int position = 0;
        int effect = 0;
        int lookAt = 0;
    };
    struct posterData {
        int number = -1;
        int secondNumber = 0;
        int effect = 0;
    };
    struct glanceData {
        int number = -1;
        int effect = 0;
    };
    struct blowingData {
        int number = -1;
        int effect = 0;
    };
    struct textData {
        std::string text;
        int size = 0;
    };

    static constexpr int NO_EVENT = -1;

    EventSummaryData() = default;

    virtual void setup(VQJSON* json);
    virtual std::string getResultUrl() const { return resultUrl_; }
    virtual int getSpeakNum() const { return speakNum_; }
    virtual void setSpeakNum(int count) { speakNum_ = count; }
    virtual int getEventId() const { return eventId_; }
    virtual void setEventId(int id) { eventId_ = id; }

    // Copies of scene index (0 first); defaults outside the list.
    backgroundData getBackgroundDataWithIndex(int index) const;
    int getEffectDataWithIndex(int index) const;
    naviData getNaviDataWithIndex(int index) const;
    naviData getNaviDataWithIndex(int index, int /*unused*/) const { return getNaviDataWithIndex(index); }
    posterData getPosterDataWithIndex(int index) const;
    glanceData getGlanceDataWithIndex(int index) const;
    blowingData getBlowingDataWithIndex(int index) const;
    textData getTextDataWithIndex(int index) const;
    // The index equals the scene count or the number of stored scenes.
    bool isTalkEnd(int index) const;
    size_t storedCount() const { return scenes_.size(); }

private:
    scenarioData at(int index) const;

    std::string resultUrl_;
    int speakNum_ = 0;
    int eventId_ = NO_EVENT;
    std::vector<scenarioData> scenes_;
};
