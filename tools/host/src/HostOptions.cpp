/*
 * Turns the command line into option fields and checks them. parse walks the arguments once from
 * left to right, checks each value against its allowed words or range, and stops at the first
 * problem with a message. The static readers hold the rules for lists, numbers and fixed words,
 * and parse uses them for the matching options. Conflicts between options are tested after the
 * walk, when all of them are known. openingRoad and usage only produce text.
 */
#include "HostOptions.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace host {

namespace {

bool parseNumber(const std::string& text, unsigned long long& out) {
    // strtoull accepts a minus sign and would turn "-1" into a huge number, so a leading one is
    // refused first.
    if (text.empty() || text[0] == '-') return false;
    char* end = nullptr;
    // out is written even when trailing text then makes the answer false. A number too big for the
    // type comes back as the largest value, which is refused wherever the caller sets an upper
    // bound.
    out = std::strtoull(text.c_str(), &end, 10);
    return *end == '\0';
}

}  // namespace

std::vector<std::string> HostOptions::readList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty()) items.push_back(item);
    return items;
}

bool HostOptions::readSceneList(const std::string& text, std::vector<int>* ids) {
    // Filled aside and moved over only when every item is good: "1,2,1001" is refused and leaves
    // *ids as it was. Empty text is accepted and gives an empty list.
    std::vector<int> read;
    for (const std::string& item : readList(text)) {
        unsigned long long id = 0;
        if (!parseNumber(item, id) || id > 1000) return false;
        read.push_back(static_cast<int>(id));
    }
    *ids = std::move(read);
    return true;
}

bool HostOptions::isAlertKind(const std::string& kind) {
    // These are the words listed for AlertSeen::kind; a new kind has to be added here too before
    // it can be expected.
    return kind == "store" || kind == "retry" || kind == "code" || kind == "contact" || kind == "other";
}

bool HostOptions::isBattleOutcome(const std::string& outcome) {
    // The words BattleWatcher stores as its outcome, so the two must change together.
    return outcome == "clear" || outcome == "gameover" || outcome == "draw";
}

bool HostOptions::readBattleSeed(const std::string& text, long* seed) {
    unsigned long long value = 0;
    // The limit is the largest unsigned 32-bit value. 0 is a real seed, since BattleWatcher seeds
    // from 0 upwards and takes a negative number as no seed.
    if (!parseNumber(text, value) || value > 4294967295ULL) return false;
    *seed = static_cast<long>(value);
    return true;
}

bool HostOptions::readPhase(const std::string& text, int* phase) {
    unsigned long long value = 0;
    // The bounds are tested on the wide value, before the cast to int could change it. As 0 and
    // negative numbers are refused, the -1 that means never cannot be typed.
    if (!parseNumber(text, value) || value < 1 || value > 72) return false;
    *phase = static_cast<int>(value);
    return true;
}

bool HostOptions::readActionCount(const std::string& text, int* count) {
    unsigned long long value = 0;
    // At least one action is required; 0 is refused, not read as giving up at once.
    if (!parseNumber(text, value) || value < 1 || value > 9999) return false;
    *count = static_cast<int>(value);
    return true;
}

// A repeated option keeps its last value, except --setting, which adds a pair each time. On
// failure the options already read stay set, so the fields should be used only after true.
bool HostOptions::parse(int argc, const char* const* argv, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string value;
        // Moves i on to the value, so the loop does not read it again as an option. The next word
        // is taken whatever it looks like, even when it begins with dashes.
        auto take = [&]() {
            if (i + 1 >= argc) return false;
            value = argv[++i];
            return true;
        };
        // Always returns false, so a branch can report the missing value and leave parse in one
        // statement.
        auto needs = [&]() { return fail(arg + " needs a value"); };
        if (arg == "--help" || arg == "-h") {
            // Does not end the walk: a bad option after --help still makes parse fail.
            showHelp = true;
        } else if (arg == "--fast") {
            fast = true;
        } else if (arg == "--autoplay") {
            autoplay = true;
        } else if (arg == "--road-file") {
            if (!take()) return needs();
            roadFile = value;
        } else if (arg == "--title-action") {
            if (!take()) return needs();
            // The word is checked before it is stored, so the field never takes one outside the
            // list; the other options with fixed words follow the same pattern.
            if (value != "start" && value != "handover") return fail("--title-action is start or handover");
            titleAction = value;
        } else if (arg == "--alerts") {
            if (!take()) return needs();
            if (value != "answer" && value != "stop") return fail("--alerts is answer or stop");
            alerts = value;
        } else if (arg == "--friend") {
            if (!take()) return needs();
            if (value != "send" && value != "cancel") return fail("--friend is send or cancel");
            friendChoice = value;
        } else if (arg == "--setting") {
            if (!take()) return needs();
            const size_t eq = value.find('=');
            // The first "=" splits the pair: "a=b=c" gives key "a" and value "b=c". An empty key
            // is refused, while "a=" is a valid pair with an empty value.
            if (eq == std::string::npos || eq == 0) return fail("--setting is KEY=VALUE");
            settings.emplace_back(value.substr(0, eq), value.substr(eq + 1));
        } else if (arg == "--open-scene") {
            if (!take()) return needs();
            unsigned long long id = 0;
            // id is a local because parseNumber needs the wide type; the range test then makes the
            // cast to int exact.
            if (!parseNumber(value, id) || id < 1 || id > 42) return fail("--open-scene is a scene id from 1 to 42");
            openScene = static_cast<int>(id);
        } else if (arg == "--command-policy") {
            if (!take()) return needs();
            if (value != "highest" && value != "attack") return fail("--command-policy is highest or attack");
            commandPolicy = value;
        } else if (arg == "--battle-seed") {
            if (!take()) return needs();
            // The reader leaves the field untouched when it refuses the text, so it can be given
            // the member directly.
            if (!readBattleSeed(value, &battleSeed)) return fail("--battle-seed is 0 to 4294967295");
        } else if (arg == "--suspend-at-phase") {
            if (!take()) return needs();
            if (!readPhase(value, &suspendAtPhase)) return fail("--suspend-at-phase is a battle phase, 1 to 72");
        } else if (arg == "--give-up-after") {
            if (!take()) return needs();
            if (!readActionCount(value, &giveUpAfter)) return fail("--give-up-after is a number of actions, 1 to 9999");
        } else if (arg == "--continue") {
            if (!take()) return needs();
            if (value != "heal" && value != "surrender") return fail("--continue is heal or surrender");
            continueChoice = value;
        } else if (arg == "--tuto") {
            if (!take()) return needs();
            if (value != "play" && value != "skip") return fail("--tuto is play or skip");
            tuto = value;
        } else if (arg == "--expect-battle") {
            if (!take()) return needs();
            if (!isBattleOutcome(value)) return fail("--expect-battle is clear, gameover or draw");
            expectBattle = value;
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--dev-menu") {
            devMenu = true;
        } else if (arg == "--server") {
            if (!take()) return needs();
            server = value;
        } else if (arg == "--data") {
            if (!take()) return needs();
            dataDir = value;
        } else if (arg == "--assets") {
            if (!take()) return needs();
            assetsDir = value;
        } else if (arg == "--config") {
            if (!take()) return needs();
            configFile = value;
        } else if (arg == "--token") {
            if (!take()) return needs();
            // Shares its field with --token-file, so whichever comes later on the command line
            // wins.
            token = value;
        } else if (arg == "--token-file") {
            if (!take()) return needs();
            // Keeps the token out of the process list.
            std::ifstream in(value, std::ios::binary);
            if (!in) return fail("cannot read the token file " + value);
            std::stringstream text;
            text << in.rdbuf();
            token = text.str();
            while (!token.empty() && (token.back() == '\n' || token.back() == '\r')) token.pop_back();
            // Tested after the line ends are cut, so a file holding just a newline counts as
            // empty. Only line ends at the very end are removed; other characters stay part of the
            // token.
            if (token.empty()) return fail("the token file " + value + " is empty");
        } else if (arg == "--max-frames") {
            if (!take()) return needs();
            // Read straight into the field, whose type parseNumber takes, and without an upper
            // limit; 0 is refused.
            if (!parseNumber(value, maxFrames) || maxFrames == 0) return fail("--max-frames is a whole number above 0");
        } else if (arg == "--surface") {
            if (!take()) return needs();
            unsigned long long w = 0, h = 0;
            // "640x960" splits at index 3 into 640 and 960. In "640x960x2" the second part is
            // "960x2", which parseNumber refuses.
            size_t x = value.find('x');
            // The npos test has to come first: without an "x", x + 1 would wrap to 0 and the whole
            // text would be read as the height.
            if (x == std::string::npos || !parseNumber(value.substr(0, x), w) || !parseNumber(value.substr(x + 1), h) ||
                w == 0 || h == 0 || w > 10000 || h > 10000)
                return fail("--surface is WIDTHxHEIGHT in pixels");
            width = static_cast<int>(w);
            height = static_cast<int>(h);
        } else if (arg == "--expect-scenes") {
            if (!take()) return needs();
            // The list replaces an earlier one as a whole, and its order is kept.
            if (!readSceneList(value, &expectScenes)) return fail("--expect-scenes is a list of scene ids");
        } else if (arg == "--expect-requests") {
            if (!take()) return needs();
            // Taken as plain text without a check, so a space after a comma becomes part of the
            // path.
            expectRequests = readList(value);
        } else if (arg == "--expect-end-page") {
            if (!take()) return needs();
            expectEndPage = value;
        } else if (arg == "--expect-end-alert") {
            if (!take()) return needs();
            if (!isAlertKind(value)) return fail("--expect-end-alert is store, retry, code, contact or other");
            expectEndAlert = value;
        } else {
            // Words that are not options end up here too, as there are no positional arguments.
            return fail("unknown option " + arg);
        }
    }
    // Tested after the loop, so the order in which the two options were given does not matter.
    // Emptiness means not given, so an empty page path passes as if the option were absent.
    if (!expectEndPage.empty() && !expectEndAlert.empty())
        return fail("a road ends on a page or on an alert, not both");
    // --autoplay already names a road file, so a second one would leave it open which to play.
    if (autoplay && !roadFile.empty()) return fail("--autoplay plays the main road file; give it or --road-file");
    return true;
}

std::string HostOptions::openingRoad() const {
    // Two road lines, each ended by a newline so that further lines can follow directly; empty
    // without --dev-menu.
    return devMenu ? "2 devmenu\n2 start\n" : "";
}

std::string HostOptions::usage() {
    // The limits and words here are written by hand and repeat those tested in parse and the
    // readers, such as 9999 actions or the alert kinds, so a change there needs one here.
    return "usage: host [options]\n"
           "Plays the Java activity headless: loads the game, starts it and runs its frame loop.\n"
           "  --server URL        the game server's base URL (plain http only for a loopback host)\n"
           "  --data DIR          the writable path (default: a temporary directory, removed at exit)\n"
           "  --assets DIR        the packaged assets (default: the repository's assets/)\n"
           "  --config FILE       the platform's answers (default: tools/host/host.conf)\n"
           "  --token TOKEN       seeds the account token before start-up; never printed\n"
           "  --token-file FILE   the same, read from a file (keeps it out of the process list)\n"
           "  --surface WxH       the drawing surface in pixels (default 640x960)\n"
           "  --max-frames N      ends the road after N frames (default 9000)\n"
           "  --fast              runs frames without waiting; game time moves 1/30 s a frame\n"
           "  --road-file FILE    plays the road file (tools/host/README.md): a player's steps per scene\n"
           "  --autoplay          plays tools/host/roads/main.txt: the title's start, then the pages' autoplay links\n"
           "  --title-action A    what the title does, over the road file's title line: start or handover\n"
           "  --alerts answer|stop  answer retry, code and contact alerts with OK (the default), or stop on any\n"
           "  --friend send|cancel  the result's friend page: send the request or decline (the default)\n"
           "  --dev-menu          ahead of the road: the title's developer menu, then the start (2 devmenu, 2 start)\n"
           "  --verbose           prints every game log line, page link and missing platform method\n"
           "  --setting KEY=VALUE seeds a setting before start-up (repeatable; true/false, numbers, text)\n"
           "  --open-scene N      the title first pushes scene N, then starts (the road \"2 open-scene N\", \"2 start\")\n"
           "The battle (scene 7), played by the battle autoplay (over the road file's battle lines):\n"
           "  --command-policy P  the command buttons tapped: highest (the highest lit one, the default) or attack\n"
           "  --battle-seed N     seeds the battle's draws as battle-sim --seed N does (0 to 4294967295)\n"
           "  --suspend-at-phase N  at the battle's phase N the game goes to the background (its quick save),\n"
           "                      then the host ends as a killed process would\n"
           "  --give-up-after N   after the Nth played action: the stop button, the menu's give-up, surrender\n"
           "  --continue C        the continue screen of a lost battle: heal (buys a continue) or surrender (the default)\n"
           "The tutorial battle (scene 8), played by the tutorial player:\n"
           "  --tuto play|skip    play: each step by the road file's tutorial-step rules (a step without one\n"
           "                      taps its explanation away); skip: the skip-all button at the first loop\n"
           "The road's script (exit 0 only when the road ends as it says):\n"
           "  --expect-scenes LIST     the scene ids passed, in order (1,2,3,18,3)\n"
           "  --expect-requests LIST   the game-server paths requested, in order\n"
           "  --expect-end-page PATH   the road ends on this page (no autoplay link)\n"
           "  --expect-end-alert KIND  the road ends on this alert: store, retry, code, contact, other\n"
           "  --expect-battle KIND     the battle ends: clear, gameover or draw\n";
}

}  // namespace host
