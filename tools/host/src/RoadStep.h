#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host {

class RoadContext;

// One step of a road file: something a player does. Taken while the host is idle.
class RoadStep {
public:
    enum class Outcome {
        WAITING,  // its target is not on screen (yet): nothing done
        ACTED,    // did something and is not finished: taken again at the next idle moment
        DONE,     // finished (with or without acting now): the scene's next step follows
    };
    virtual ~RoadStep() = default;

    virtual Outcome take(RoadContext& context) = 0;
    // Whether the last take acted (tapped, followed, traced); DONE may or may not have.
    bool acted() const { return acted_; }
    // Back to the state before the first take: the scene was entered again or a repeat goes on.
    virtual void reset() {}
    // A once-per-road step that has been taken: on a later entry of its scene it is passed
    // over, with the steps after it that finished then.
    virtual bool spent() const { return false; }

protected:
    bool acted_ = false;
};

// One entry of the step table: the words a step starts with and how its arguments read.
struct RoadStepKind {
    // An argument count meaning "the rest of the line": one or more words, handed to make()
    // as one argument joined by single spaces ("tap title Back to Menu").
    static constexpr size_t kRestOfLine = static_cast<size_t>(-1);

    const char* name;       // one or more words: "tap tag"; the longest name that fits wins
    const char* arguments;  // as the README and the errors show them: "<n>"
    size_t argumentCount;
    const char* meaning;    // one line for the README table
    // The step; null with *expected set (what the argument should have been) when one does not read.
    std::function<std::unique_ptr<RoadStep>(const std::vector<std::string>& arguments, std::string* expected)> make;
};

}  // namespace host
