#pragma once

#include <string>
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
    int openScene = 0;       // --open-scene N: the road "2 open-scene N" · "2 start" ahead of it; 0 none

    // The road's script; the host exits 0 only when the road ends as these say.
    std::vector<int> expectScenes;          // --expect-scenes 1,2,3
    std::vector<std::string> expectRequests;  // --expect-requests ver/cf,result/quest/1
    std::string expectEndPage;              // --expect-end-page mypage/index
    std::string expectEndAlert;             // --expect-end-alert store|retry|code|contact|other

    bool showHelp = false;

    // False with *error set for an unknown option or a bad value.
    bool parse(int argc, const char* const* argv, std::string* error);
    static std::string usage();

    // The values of the expectations, as the options and the road files write them.
    static std::vector<std::string> readList(const std::string& text);  // "a,b,c"
    static bool readSceneList(const std::string& text, std::vector<int>* ids);
    static bool isAlertKind(const std::string& kind);
    // The road the shorthands stand for ("" with none), played ahead of the road file's.
    std::string openingRoad() const;
};

}  // namespace host
