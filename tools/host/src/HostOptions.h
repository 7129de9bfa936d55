#pragma once

#include <string>
#include <utility>
#include <vector>

namespace host {

// The host's command line.
struct HostOptions {
    std::string server;      // --server: the game server's base URL; empty keeps the build's
    std::string dataDir;     // --data: the writable path; empty makes a temporary one
    std::string assetsDir;   // --assets: the packaged assets
    std::string configFile;  // --config: the platform answers
    std::string token;       // --token, or --token-file: the account token seeded before start-up (never printed)
    int width = 640;         // --surface WxH
    int height = 960;
    unsigned long long maxFrames = 9000;  // --max-frames: 5 minutes at 30 frames a second
    bool fast = false;       // --fast: no waiting between frames; game time moves by frames
    bool autoplay = false;   // --autoplay: the main road file
    std::string roadFile;    // --road-file
    std::string titleAction; // --title-action start|handover; empty keeps the road file's
    std::string alerts;      // --alerts answer|stop; empty keeps the road file's
    std::string friendChoice = "cancel";  // --friend send|cancel: the result's friend page
    bool verbose = false;    // --verbose: every game log line, page link and missing platform method
    bool devMenu = false;    // --dev-menu: the road "2 devmenu" · "2 start" ahead of the road's own
    // --setting KEY=VALUE (repeatable): seeded into the settings store before start-up, in
    // every build; "true"/"false" as booleans, whole numbers as integers, else text.
    std::vector<std::pair<std::string, std::string>> settings;
    int openScene = 0;       // --open-scene N: the road's title first pushes scene N, then starts

    // The battle (scene 7), over the road file's "battle" lines; empty or -1 keeps the file's.
    std::string commandPolicy;   // --command-policy highest|attack
    long battleSeed = -1;        // --battle-seed N: the battle's draws seeded as the simulator seeds them
    int suspendAtPhase = -1;     // --suspend-at-phase N: to the background at that phase, then killed
    int giveUpAfter = -1;        // --give-up-after N: gives up through the pause menu after N actions
    std::string continueChoice;  // --continue heal|surrender: the continue screen's answer
    // The tutorial battle (scene 8): --tuto play|skip; empty leaves it to nobody.
    std::string tuto;

    // The road's script; the host exits 0 only when the road ends as these say.
    std::vector<int> expectScenes;          // --expect-scenes 1,2,3
    std::vector<std::string> expectRequests;  // --expect-requests ver/cf,result/quest/1
    std::string expectEndPage;              // --expect-end-page mypage/index
    std::string expectEndAlert;             // --expect-end-alert store|retry|code|contact|other
    std::string expectBattle;               // --expect-battle clear|gameover|draw

    bool showHelp = false;

    // False with *error set for an unknown option or a bad value.
    bool parse(int argc, const char* const* argv, std::string* error);
    static std::string usage();

    // The values of the expectations, as the options and the road files write them.
    static std::vector<std::string> readList(const std::string& text);  // "a,b,c"
    static bool readSceneList(const std::string& text, std::vector<int>* ids);
    static bool isAlertKind(const std::string& kind);
    // The road --dev-menu stands for ("" without it), played ahead of the road file's.
    std::string openingRoad() const;
    static bool isBattleOutcome(const std::string& outcome);
    // The battle seed (0 to 4294967295) and a phase (1 to 72).
    static bool readBattleSeed(const std::string& text, long* seed);
    static bool readPhase(const std::string& text, int* phase);
    // A number of played actions, 1 to 9999.
    static bool readActionCount(const std::string& text, int* count);
};

}  // namespace host
