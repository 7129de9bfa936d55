/*
 * Turns road text into a RoadScript. Each line is split into words, the first word picks the
 * reader for its kind of rule, and that reader either writes into the script or reports what it
 * expected and what it found. Steps and probes are built from their tables while the line is read,
 * so a bad argument fails the parse and not the run. Title actions and the command line's
 * shorthands are road text as well: they go through the same parser and are then put in front of
 * the script's rules, so the text added last plays first.
 */
#include "RoadFile.h"

#include <fstream>
#include <sstream>

#include "HostOptions.h"
#include "RoadProbes.h"
#include "RoadSteps.h"
#include "app/framework/SceneDef.h"

namespace host {

namespace {

using Words = std::vector<std::string>;

// What each title action does, written as road lines: the title's own part of every road.
struct TitleAction {
    const char* name;
    // Road text for the parser, so each rule ends with its own newline.
    const char* rules;
};
const TitleAction kTitleActions[] = {
    {"start", "2 start repeat\n"},
    {"handover",
     "2 tap ccbi/title/TitleLayer.ccbi onPressButtonToHandover\n"
     "2 when timeline ccbi/title/TitleMenuLayer.ccbi none tap ccbi/title/TitleMenuLayer.ccbi onPressButtonToHandOver\n"
     "6 follow-autoplay-link repeat\n"},
};

// The line feed is absent because std::getline has already cut the lines. The carriage return
// counts as space, so a file with CRLF line ends reads the same.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// The line's words; a word starting with "#" starts the comment.
Words wordsOf(const std::string& line) {
    Words words;
    std::string word;
    // Runs one place past the end and reads a space there, so the last word is pushed by the same
    // branch as the others.
    for (size_t i = 0; i <= line.size(); ++i) {
        const char c = i < line.size() ? line[i] : ' ';
        if (isSpace(c)) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else if (c == '#' && word.empty()) {
            // Reached only at the start of a word: "a #b" gives the one word "a", while "a#b"
            // stays whole.
            break;
        } else {
            word += c;
        }
    }
    return words;
}

std::string joined(const Words& words, size_t from) {
    std::string text;
    for (size_t i = from; i < words.size(); ++i) text += (text.empty() ? "" : " ") + words[i];
    return text;
}

// Digits only, with no sign, and at most nine of them: 999999999 still fits a 32-bit int, so
// std::stoi on an accepted text cannot overflow.
bool isNumber(const std::string& text) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// A kind without arguments holds an empty string, not null: its first character is read here.
std::string usageOf(const RoadStepKind& kind) {
    return *kind.arguments ? std::string(kind.name) + " " + kind.arguments : std::string(kind.name);
}

std::string usageOf(const RoadProbeKind& kind) {
    return *kind.arguments ? std::string(kind.name) + " " + kind.arguments : std::string(kind.name);
}

// Reads one line into the script, with a fresh reader for each line. Rules go straight into the
// script as they are read, which is why parse hands it a scratch script and not the caller's.
class LineReader {
public:
    LineReader(RoadScript* script, std::string source) : script_(script), source_(std::move(source)) {}

    // False with *expected set (and *found, the text in its place).
    bool read(const Words& words, std::string* expected, std::string* found) {
        // Kept so that fail can fill them in from any depth; they point at the caller's strings
        // and hold only during this call.
        expected_ = expected;
        found_ = found;
        const std::string& first = words[0];
        if (isNumber(first)) return readSceneRule(words);
        if (first == "alerts") return readChoice(words, "alerts answer or alerts stop", {"answer", "stop"}, &script_->alerts);
        if (first == "title") return readTitle(words);
        if (first == "expect") return readExpect(words);
        if (first == "battle") return readBattle(words);
        return fail("a scene id, alerts, title, battle or expect", first);
    }

private:
    // Its result is constantly false, so a reader can report and leave in one return statement.
    bool fail(const std::string& expected, const std::string& found) {
        *expected_ = expected;
        *found_ = found;
        return false;
    }

    bool readSceneRule(const Words& words) {
        const int scene = std::stoi(words[0]);
        if (!scene_def::isKnownSceneId(scene))
            return fail("a scene id from 1 to " + std::to_string(scene_def::SCENE_ID_COUNT - 1), words[0]);
        if (words.size() < 2) return fail("a step or when after the scene id", "the end of the line");
        if (words[1] == "when") return readWhenRule(scene, words);
        Words stepWords(words.begin() + 1, words.end());
        // "repeat" is a flag only as the last word after a step: "2 start repeat" gives the step
        // "start" with repeat set, while "2 repeat" looks for a step of that name. The flag is
        // taken off before readStep, so it never counts as an argument.
        bool repeat = false;
        if (stepWords.size() > 1 && stepWords.back() == "repeat") {
            repeat = true;
            stepWords.pop_back();
        }
        std::shared_ptr<RoadStep> step = readStep(stepWords);
        // readStep has already filled in the error text.
        if (!step) return false;
        script_->steps.push_back(RoadScript::StepRule{scene, step, repeat, source_});
        return true;
    }

    bool readWhenRule(int scene, const Words& words) {
        if (words.size() < 3) return fail("a probe (" + RoadProbes::names() + ") after when", "the end of the line");
        const RoadProbeKind* kind = RoadProbes::find(words[2]);
        if (!kind) return fail("a probe (" + RoadProbes::names() + ")", words[2]);
        // Index of the awaited value. For a probe with one argument, words[3] is the argument, 3 +
        // 1 = 4 is the value and the step starts at 5, so the line needs at least valueAt + 2 = 6
        // words.
        const size_t valueAt = 3 + kind->argumentCount;
        if (words.size() < valueAt + 2)
            return fail("when " + usageOf(*kind) + " <value> <step>", joined(words, 1));
        Words arguments(words.begin() + 3, words.begin() + static_cast<std::ptrdiff_t>(valueAt));
        std::string why;
        std::unique_ptr<RoadProbe> probe = kind->make(arguments, &why);
        if (!probe) return fail(why + " in " + usageOf(*kind), joined(arguments, 0));
        // "repeat" is not split off here: at the end of a when rule it goes to the step like any
        // other word.
        std::shared_ptr<RoadStep> step = readStep(Words(words.begin() + static_cast<std::ptrdiff_t>(valueAt) + 1, words.end()));
        if (!step) return false;
        // Besides the built step, the rule keeps the probe's name and the step's words, from which
        // RoadPlayer::loadRoad makes its tutorial rules.
        script_->whens.push_back(RoadScript::WhenRule{scene, std::move(probe), words[valueAt], step, source_, kind->name,
                                                      Words(words.begin() + static_cast<std::ptrdiff_t>(valueAt) + 1,
                                                            words.end())});
        return true;
    }

    std::shared_ptr<RoadStep> readStep(const Words& words) {
        const RoadStepKind* kind = RoadSteps::find(words);
        if (!kind) {
            fail("a step (" + RoadSteps::names() + ")", joined(words, 0));
            return nullptr;
        }
        // A step's name may be several words long, so the name is split in the same way as the
        // line to find where the arguments begin.
        const size_t nameLength = wordsOf(kind->name).size();
        Words arguments(words.begin() + static_cast<std::ptrdiff_t>(nameLength), words.end());
        // The rest of the line becomes one argument with single spaces between words, whatever
        // spacing the file had. When nothing is left, the count check below decides.
        if (kind->argumentCount == RoadStepKind::kRestOfLine && !arguments.empty())
            arguments = Words{joined(arguments, 0)};
        else if (arguments.size() != kind->argumentCount) {
            fail(usageOf(*kind), joined(words, 0));
            return nullptr;
        }
        std::string why;
        std::unique_ptr<RoadStep> step = kind->make(arguments, &why);
        if (!step) fail(why + " in " + usageOf(*kind), joined(arguments, 0));
        // A step that could not be made turns into a null shared_ptr, which callers take as
        // failure.
        return step;
    }

    bool readChoice(const Words& words, const std::string& usage, const Words& choices, std::string* out) {
        if (words.size() != 2) return fail(usage, joined(words, 0));
        bool known = false;
        for (const std::string& choice : choices) known = known || words[1] == choice;
        if (!known) return fail(usage, joined(words, 0));
        // A second line of the same kind is refused even if it repeats the same word. This relies
        // on the script's field being empty until the first one.
        if (!out->empty()) return fail("one " + words[0] + " line", joined(words, 0));
        *out = words[1];
        return true;
    }

    bool readTitle(const Words& words) {
        Words actions;
        for (const TitleAction& action : kTitleActions) actions.push_back(action.name);
        return readChoice(words, "title start or title handover", actions, &script_->title);
    }

    // Each line sets one field and a later line for the same field replaces it, unlike alerts and
    // title, which may come once.
    bool readBattle(const Words& words) {
        const std::string usage =
            "battle policy highest|attack, battle seed N, battle suspend-at-phase N, battle give-up-after N or "
            "battle continue heal|surrender";
        if (words.size() != 3) return fail(usage, joined(words, 0));
        const std::string& what = words[1];
        const std::string& value = words[2];
        if (what == "policy") {
            if (value != "highest" && value != "attack") return fail("a command policy (highest, attack)", value);
            script_->battlePolicy = value;
        } else if (what == "seed") {
            if (!HostOptions::readBattleSeed(value, &script_->battleSeed)) return fail("a seed (0 to 4294967295)", value);
        } else if (what == "suspend-at-phase") {
            if (!HostOptions::readPhase(value, &script_->suspendAtPhase)) return fail("a battle phase (1 to 72)", value);
        } else if (what == "give-up-after") {
            if (!HostOptions::readActionCount(value, &script_->giveUpAfter))
                return fail("a number of actions (1 to 9999)", value);
        } else if (what == "continue") {
            if (value != "heal" && value != "surrender") return fail("a continue answer (heal, surrender)", value);
            script_->continueChoice = value;
        } else {
            return fail(usage, joined(words, 0));
        }
        return true;
    }

    bool readExpect(const Words& words) {
        const std::string usage = "expect scenes|requests|end-page|end-alert|battle <value>";
        if (words.size() != 3) return fail(usage, joined(words, 0));
        const std::string& what = words[1];
        const std::string& value = words[2];
        if (what == "scenes") {
            std::vector<int> ids;
            if (!HostOptions::readSceneList(value, &ids)) return fail("a list of scene ids (1,2,3)", value);
            script_->expectScenes = ids;
        } else if (what == "requests") {
            // The list must be a single word, since the line has exactly three. Its entries are
            // not checked here.
            script_->expectRequests = HostOptions::readList(value);
        } else if (what == "end-page") {
            script_->expectEndPage = value;
        } else if (what == "battle") {
            if (!HostOptions::isBattleOutcome(value)) return fail("a battle outcome (clear, gameover, draw)", value);
            script_->expectBattle = value;
        } else if (what == "end-alert") {
            if (!HostOptions::isAlertKind(value)) return fail("an alert kind (store, retry, code, contact, other)", value);
            script_->expectEndAlert = value;
        } else {
            return fail(usage, joined(words, 0));
        }
        // Tested after each expect line that reads well, so the clash is found whichever of the
        // two comes first.
        if (!script_->expectEndPage.empty() && !script_->expectEndAlert.empty())
            return fail("an end on a page or on an alert, not both", joined(words, 0));
        return true;
    }

    RoadScript* script_;
    std::string source_;
    std::string* expected_ = nullptr;
    std::string* found_ = nullptr;
};

}  // namespace

bool RoadFile::parse(const std::string& text, const std::string& name, RoadScript* script, std::string* error) {
    // Filled in place of the caller's script, which stays untouched when a line fails halfway
    // through the text.
    RoadScript read;
    std::istringstream lines(text);
    std::string line;
    // Skipped lines count too, so the number in an error matches the one an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        const Words words = wordsOf(line);
        if (words.empty()) continue;
        const std::string source = name + ":" + std::to_string(number);
        LineReader reader(&read, source);
        std::string expected, found;
        if (!reader.read(words, &expected, &found)) {
            if (error) *error = source + ": expected " + expected + ", found \"" + found + "\"";
            return false;
        }
    }
    *script = std::move(read);
    return true;
}

bool RoadFile::load(const std::string& path, RoadScript* script, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read the road file " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), path, script, error);
}

bool RoadFile::isTitleAction(const std::string& action) {
    for (const TitleAction& known : kTitleActions)
        if (action == known.name) return true;
    return false;
}

bool RoadFile::addOpeningRules(const std::string& text, const std::string& name, RoadScript* script,
                               std::string* error) {
    // Only the steps and whens are carried over. Any alerts, title, battle or expect line in the
    // text is checked but has no effect on the script.
    RoadScript own;
    if (!parse(text, name, &own, error)) return false;
    // Inserted as a block, so the new rules keep their own order ahead of the old ones. The copied
    // rules share their step objects with the parsed ones.
    script->steps.insert(script->steps.begin(), own.steps.begin(), own.steps.end());
    script->whens.insert(script->whens.begin(), own.whens.begin(), own.whens.end());
    return true;
}

bool RoadFile::addTitleAction(const std::string& action, RoadScript* script, std::string* error) {
    for (const TitleAction& known : kTitleActions) {
        if (action != known.name) continue;
        return addOpeningRules(known.rules, "title " + action, script, error);
    }
    // Reached only when no table entry matched, before the script has been changed.
    if (error) *error = "unknown title action " + action + " (start or handover)";
    return false;
}

bool RoadFile::addOpenScene(int id, RoadScript* script, std::string* error) {
    // Both rules belong to scene 2. For id 7 the text is "2 open-scene 7" and "2 start"; the id
    // itself is not checked here but left to the step.
    const std::string rules = "2 open-scene " + std::to_string(id) + "\n2 start\n";
    return addOpeningRules(rules, "--open-scene " + std::to_string(id), script, error);
}

}  // namespace host
