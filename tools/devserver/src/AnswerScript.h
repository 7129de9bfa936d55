#pragma once

#include "ScriptedAnswer.h"

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace devserver {

// Per-path queues of scripted answers, taken in order; a path whose queue is empty gets
// its normal answer. Keys are request paths ("ver/cf"); a key ending in "/" ("xxx/hand/")
// covers every path below it, and an exact key wins over such a prefix.
// Filled from a script file and from the control endpoint; safe to use from any thread.
class AnswerScript {
public:
    // {"ver/cf": [999998, 999996], "battle/start": [{"close": true}]}: appended to what
    // is queued. Nothing is added when any entry is refused.
    bool add(std::string_view jsonText, std::string& error);
    bool loadFile(const std::string& path, std::string& error);

    // The next scripted answer for the path, removed from its queue.
    std::optional<ScriptedAnswer> take(std::string_view path);

    void clear();
    size_t pendingCount() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::deque<ScriptedAnswer>> queues_;
};

}  // namespace devserver
