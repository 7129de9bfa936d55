// The roads of the run command, end to end: the local game server in this process, the
// built host as its own process on a road file against it, as tools/road.sh runs them.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DevServer.h"

extern char** environ;

namespace {

struct HostRun {
    int status = -1;
    std::vector<std::string> lines;  // the trace, one line per event
    std::string output;
    std::string errors;
};

class RoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "road-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        work_ = pattern;
        std::filesystem::create_directories(work_ + "/state");
        std::filesystem::create_directories(work_ + "/data");
    }
    void TearDown() override {
        if (server_) server_->stop();
        server_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(work_, ignored);
    }

    // A script name is one of the server's scripts; a path (with "/") any file.
    void startServer(const std::string& script = "", const std::string& account = "road") {
        devserver::DevServerOptions options;
        options.dataDir = DEVSERVER_DATA_DIR;
        options.stateDir = work_ + "/state";
        options.logFile = work_ + "/requests.log";
        if (!script.empty())
            options.scriptFile =
                script.find('/') == std::string::npos ? std::string(DEVSERVER_SCRIPTS_DIR) + "/" + script : script;
        server_ = std::make_unique<devserver::DevServer>(options);
        std::string error;
        ASSERT_TRUE(server_->start(0, error)) << error;
        token_ = server_->tokenFor(account);
        ASSERT_FALSE(token_.empty());
        std::ofstream(work_ + "/token") << token_;
    }

    // On autoplay (the main road file), or on the road file given.
    HostRun runHost(const std::vector<std::string>& road, const std::string& roadFile = "") {
        std::vector<std::string> args = {HOST_BINARY,   "--server",        server_->baseUrl(), "--data",
                                         work_ + "/data", "--token-file", work_ + "/token",   "--fast",
                                         "--max-frames", "3000"};
        if (roadFile.empty()) {
            args.push_back("--autoplay");
        } else {
            args.push_back("--road-file");
            args.push_back(roadFile.find('/') == std::string::npos ? std::string(HOST_ROADS_DIR) + "/" + roadFile
                                                                   : roadFile);
        }
        args.insert(args.end(), road.begin(), road.end());
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);

        HostRun run;
        const std::string out = work_ + "/host.out";
        const std::string err = work_ + "/host.err";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, HOST_BINARY, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return run;
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.output = readFile(out);
        run.errors = readFile(err);
        std::istringstream lines(run.output);
        for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
        return run;
    }

    static std::string readFile(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // "scene N Name" lines, as "N Name" (unbuilt ones as "N -").
    static std::vector<std::string> scenesOf(const HostRun& run) {
        std::vector<std::string> scenes;
        for (const std::string& line : run.lines) {
            size_t at = line.find("  scene ");
            if (at == std::string::npos) continue;
            std::istringstream words(line.substr(at + 8));
            std::string id, name;
            words >> id >> name;
            scenes.push_back(id + " " + (name == "requested," ? "-" : name));
        }
        return scenes;
    }

    static bool hasLine(const HostRun& run, const std::string& fragment) { return countLines(run, fragment) > 0; }

    static int countLines(const HostRun& run, const std::string& fragment) {
        int count = 0;
        for (const std::string& line : run.lines)
            if (line.find(fragment) != std::string::npos) ++count;
        return count;
    }

    std::string writeFile(const std::string& name, const std::string& text) {
        const std::string path = work_ + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    // The paths the server answered and how, in order.
    std::vector<std::string> answers() const {
        std::vector<std::string> seen;
        for (const auto& request : server_->log().records()) seen.push_back(request.path + " " + request.answer);
        return seen;
    }

    static std::string pair(const devserver::LoggedRequest& request, const std::string& key) {
        for (const auto& p : request.pairs)
            if (p.first == key) return p.second;
        return "(absent)";
    }

    std::string work_;
    std::unique_ptr<devserver::DevServer> server_;
    std::string token_;
};

TEST_F(RoadTest, MainRoadPlaysFromTheAttentionNoticeBackToTheHomePage) {
    startServer();
    const HostRun run = runHost({"--expect-scenes", "1,2,3,18,3", "--expect-requests", "ver/cf,result/quest/1",
                                 "--expect-end-page", "mypage/index"});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_EQ(scenesOf(run), (std::vector<std::string>{"1 AttentionScene", "2 TitleScene", "3 WebScene",
                                                       "18 BattleResultScene", "3 WebScene"}));
    EXPECT_TRUE(hasLine(run, "press start at"));
    EXPECT_TRUE(hasLine(run, "native questresult/result%2Fquest%2F1/show"));
    EXPECT_TRUE(hasLine(run, "road ended on page mypage/index"));
    EXPECT_EQ(run.output.find(token_), std::string::npos);
    EXPECT_EQ(run.errors.find(token_), std::string::npos);

    // What the server received, in order, all for the seeded account.
    const std::vector<devserver::LoggedRequest> requests = server_->log().records();
    std::vector<std::string> seen;
    for (const auto& request : requests) {
        seen.push_back(request.method + " " + request.path + " " + request.kind + " " + request.answer);
        EXPECT_EQ(request.account, "road") << request.path;
        EXPECT_EQ(pair(request, "ldata"), "<masked>") << request.path;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"POST ver/cf api error_cd=0", "POST mypage/index page page",
                                              "POST result/quest/1 api error_cd=100000",
                                              "POST mypage/index page page"}));
    ASSERT_FALSE(requests.empty());
    // The version check carries the platform's answers from the host configuration.
    EXPECT_EQ(pair(requests[0], "ver_app"), "1.0.0");
    EXPECT_EQ(pair(requests[0], "uid"), "host-device-0001");
}

TEST_F(RoadTest, VersionCheckAnsweringMaintenanceThenStoreUpdateLeavesThePlayerOnTheTitle) {
    startServer("maintenance.json");
    const HostRun run = runHost(
        {"--expect-scenes", "1,2,5", "--expect-requests", "ver/cf,ver/cf", "--expect-end-alert", "store"});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    // Maintenance (scene 5) is asked for but not built yet, so the title stays; the second
    // press is taken once the start guard has let the first go.
    EXPECT_EQ(scenesOf(run), (std::vector<std::string>{"1 AttentionScene", "2 TitleScene", "5 -"}));
    EXPECT_TRUE(hasLine(run, "request POST ver/cf -> error_cd 999998"));
    EXPECT_TRUE(hasLine(run, "request POST ver/cf -> error_cd 999996"));
    EXPECT_TRUE(hasLine(run, "alert store"));

    std::vector<std::string> answers;
    for (const auto& request : server_->log().records()) answers.push_back(request.path + " " + request.answer);
    EXPECT_EQ(answers, (std::vector<std::string>{"ver/cf scripted code=999998", "ver/cf scripted code=999996"}));
}

TEST_F(RoadTest, RoadThatEndsOtherwiseThanItsScriptFails) {
    startServer("maintenance.json");
    const HostRun run = runHost({"--expect-scenes", "1,2,3,18,3", "--expect-end-page", "mypage/index"});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(hasLine(run, "road failed: expected to end on page mypage/index"));
    EXPECT_TRUE(hasLine(run, "road failed: expected scenes 1,2,3,18,3"));
}

TEST_F(RoadTest, PlainHttpServerOffLoopbackIsRefusedBeforeStartUp) {
    startServer();
    const HostRun run = runHost({"--server", "http://game.example.com/"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("refused"), std::string::npos) << run.errors;
    EXPECT_TRUE(server_->log().records().empty());
}

TEST_F(RoadTest, UnreadableVersionReplyIsAnsweredAndTheStartPressedAgainUntilTheWebHub) {
    startServer("badreply.json");
    const HostRun run = runHost({}, "badreply.txt");
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_TRUE(hasLine(run, "alert contact: "));
    EXPECT_EQ(countLines(run, "answer alert contact OK"), 1);
    // The guard ignores the first press after the answer (it only reopens), so two follow.
    EXPECT_EQ(countLines(run, "press start at"), 3);
    EXPECT_EQ(answers(), (std::vector<std::string>{"ver/cf scripted malformed=base64", "ver/cf error_cd=0",
                                                   "mypage/index page", "result/quest/1 error_cd=100000",
                                                   "mypage/index page"}));
}

TEST_F(RoadTest, ServerErrorOnTheVersionCheckIsRetriedThroughTheAlertsOk) {
    startServer("http500.json");
    const HostRun run = runHost({}, "http500.txt");
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_TRUE(hasLine(run, "request POST ver/cf -> http 500"));
    EXPECT_TRUE(hasLine(run, "alert retry: "));
    EXPECT_TRUE(hasLine(run, "answer alert retry OK"));
    EXPECT_EQ(countLines(run, "press start at"), 1);
    EXPECT_TRUE(hasLine(run, "road ended on page mypage/index"));
}

TEST_F(RoadTest, AlertsStopLeavesTheRoadOnTheFirstAlert) {
    startServer("badreply.json");
    const HostRun run = runHost({"--alerts", "stop", "--expect-end-alert", "contact"});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_FALSE(hasLine(run, "answer alert"));
    EXPECT_EQ(answers().size(), 1u);
}

TEST_F(RoadTest, AlertOfOneKindAnsweredThreeTimesEndsTheRoadOnIt) {
    startServer(writeFile("failing.json", R"({"ver/cf": [{"http_status": 500, "times": 5}]})"));
    const HostRun run = runHost({"--expect-end-alert", "retry", "--expect-scenes", "1,2"});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_EQ(countLines(run, "answer alert retry OK"), 3);
    EXPECT_EQ(countLines(run, "alert retry: "), 4);
    EXPECT_EQ(answers().size(), 4u);
    EXPECT_TRUE(hasLine(run, "road ended on alert retry"));
}

TEST_F(RoadTest, TitleMenuHandOverMovesTheAccountAndEndsOnTheEndPage) {
    startServer();
    const HostRun run = runHost({}, "handover.txt");
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_TRUE(hasLine(run, "tap onPressButtonToHandover at"));
    EXPECT_TRUE(hasLine(run, "tap onPressButtonToHandOver at"));
    EXPECT_TRUE(hasLine(run, "native handover/<masked>"));
    EXPECT_TRUE(hasLine(run, "road ended as scripted on page handover2/end"));
    EXPECT_EQ(answers(), (std::vector<std::string>{"handover2/input_code/1 page", "xxx/hand/<masked> error_cd=0 account moved",
                                                   "xxx/hand2/<masked> error_cd=0", "handover2/end page"}));
    // The moved account's token is kept, the old one is gone.
    const std::string settings = readFile(work_ + "/data/settings.plist");
    const std::string moved = server_->tokenFor("moved");
    ASSERT_FALSE(moved.empty());
    EXPECT_NE(settings.find(moved), std::string::npos);
    EXPECT_EQ(settings.find(token_), std::string::npos);
}

TEST_F(RoadTest, TitleActionOptionPlaysTheHandOverOnAutoplay) {
    startServer();
    const HostRun run = runHost({"--title-action", "handover", "--expect-scenes", "1,2,6", "--expect-end-page",
                                 "mypage/index"});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_FALSE(hasLine(run, "press start"));
    EXPECT_TRUE(hasLine(run, "page GET handover2/end"));
}

// Neither the account's token (old or new) nor the hand-over code may reach stdout or
// stderr, in any line: pages, links, taps, native commands, requests, log lines.
class SecretFreeRoadTest : public RoadTest {
protected:
    void playRelogin(bool verbose) {
        startServer("relogin.json");
        const HostRun run = runHost(verbose ? std::vector<std::string>{"--verbose"} : std::vector<std::string>{},
                                    "relogin.txt");
        ASSERT_EQ(run.status, 0) << run.output << run.errors;
        // The road went through the relogin GET and the hand-over page.
        EXPECT_TRUE(hasLine(run, "page GET mypage/index?ldata=<masked> -> http 200"));
        EXPECT_TRUE(hasLine(run, "autoplay native://handover/<masked>"));
        EXPECT_EQ(answers().back(), "mypage/index?ldata=<masked> page");
        const std::string moved = server_->tokenFor("moved");
        for (const std::string& secret : {token_, moved, std::string("MOVE1234")}) {
            EXPECT_EQ(run.output.find(secret), std::string::npos) << secret << "\n" << run.output;
            EXPECT_EQ(run.errors.find(secret), std::string::npos) << secret << "\n" << run.errors;
        }
    }
};

TEST_F(SecretFreeRoadTest, ReloginAndHandOverPrintNoSecret) { playRelogin(false); }

TEST_F(SecretFreeRoadTest, ReloginAndHandOverPrintNoSecretWhenVerbose) { playRelogin(true); }

TEST_F(RoadTest, StepsOfEveryKindPlayOnTheirScenes) {
    startServer();
    const std::string road = writeFile("steps.txt",
                                       "1 tap centre\n"
                                       "2 wait\n"
                                       "2 tap tag 1   # the start button\n"
                                       "3 follow-autoplay-link repeat\n"
                                       "expect scenes 1,2,3,18,3\n"
                                       "expect end-page mypage/index\n");
    const HostRun run = runHost({}, road);
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_TRUE(hasLine(run, "tap centre at (320, 480)"));
    EXPECT_TRUE(hasLine(run, "  wait"));
    EXPECT_TRUE(hasLine(run, "tap tag 1 at (320, 340)"));
    EXPECT_TRUE(hasLine(run, "native questresult/"));
}

TEST_F(RoadTest, RoadFileThatDoesNotReadStopsTheHostBeforeStartUp) {
    startServer();
    const std::string road = writeFile("bad.txt", "title start\n3 follow-autoplay-link repeat\n3 jump\n");
    const HostRun run = runHost({}, road);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find(road + ":3: expected a step"), std::string::npos) << run.errors;
    EXPECT_TRUE(run.output.empty()) << run.output;
    EXPECT_TRUE(server_->log().records().empty());
}

// The trace cut at every built scene change: the scene id with the music lines and the
// vibrations traced while it ran.
struct SceneStretch {
    std::string scene;
    std::vector<std::string> music;
    int vibrations = 0;
};

std::vector<SceneStretch> stretchesOf(const std::vector<std::string>& lines) {
    std::vector<SceneStretch> stretches;
    for (const std::string& line : lines) {
        size_t at = line.find("  scene ");
        if (at != std::string::npos && line.find("requested,") == std::string::npos) {
            std::istringstream words(line.substr(at + 8));
            SceneStretch stretch;
            words >> stretch.scene;
            stretches.push_back(stretch);
            continue;
        }
        if (stretches.empty()) continue;
        if ((at = line.find("  music ")) != std::string::npos) stretches.back().music.push_back(line.substr(at + 8));
        if (line.find("activity vibrate 0 ms") != std::string::npos) ++stretches.back().vibrations;
    }
    return stretches;
}

class FeaturesRoadTest : public RoadTest {
protected:
    HostRun playFeatures(const std::string& road, const std::vector<std::string>& apiPaths) {
        startServer(road == "features" ? "" : road + ".json", "features");
        const HostRun run = runHost({}, road + ".txt");
        EXPECT_EQ(run.status, 0) << run.output << run.errors;
        EXPECT_TRUE(hasLine(run, "road as expected"));
        EXPECT_TRUE(hasLine(run, "road ended on page feature/end (no autoplay link); scenes 1,2,3,17,3,19,3,20,3,26,3,26,3"));
        EXPECT_EQ(scenesOf(run),
                  (std::vector<std::string>{"1 AttentionScene", "2 TitleScene", "3 WebScene", "17 OpeningScene",
                                            "3 WebScene", "19 GachaScene", "3 WebScene", "20 SpeakScene", "3 WebScene",
                                            "26 EventSummaryScene", "3 WebScene", "26 EventSummaryScene",
                                            "3 WebScene"}));
        EXPECT_TRUE(hasLine(run, "tap onPressButtonToNext at"));
        EXPECT_TRUE(hasLine(run, "tap centre at"));

        std::vector<std::string> api;
        for (const auto& request : server_->log().records()) {
            EXPECT_EQ(request.account, "features") << request.path;
            if (request.kind == "api") api.push_back(request.path);
        }
        EXPECT_EQ(api, apiPaths);

        // Music: the opening's 9 then 4, the gacha's 3, the story's and each recap's 7,
        // and the hub's own page music between them.
        const std::vector<SceneStretch> stretches = stretchesOf(run.lines);
        const std::map<std::string, std::vector<std::string>> featureMusic = {
            {"17", {"sounds/web/bgm/opening.mp3", "sounds/web/bgm/opening2.mp3"}},
            {"19", {"sounds/web/bgm/gacha.mp3"}},
            {"20", {"sounds/web/bgm/story.mp3"}},
            {"26", {"sounds/web/bgm/story.mp3"}},
        };
        int vibrations = 0;
        for (size_t i = 0; i < stretches.size(); ++i) {
            const SceneStretch& s = stretches[i];
            SCOPED_TRACE("stretch " + std::to_string(i) + ", scene " + s.scene);
            vibrations += s.vibrations;
            auto music = featureMusic.find(s.scene);
            if (music != featureMusic.end()) {
                EXPECT_EQ(s.music, music->second);
            } else if (s.scene == "3" && i > 2) {
                EXPECT_FALSE(s.music.empty());
            }
            EXPECT_EQ(s.vibrations, s.scene == "19" ? 2 : 0);
        }
        EXPECT_EQ(vibrations, 2);
        EXPECT_EQ(run.output.find(token_), std::string::npos);
        return run;
    }
};

TEST_F(FeaturesRoadTest, OpeningGachaStoryAndRecapsPlayToTheEndPage) {
    playFeatures("features", {"ver/cf", "gacha/draw/3", "story/talk/3", "event/summary/1", "event/summary/2"});
}

TEST_F(FeaturesRoadTest, DroppedDrawIsRetriedThroughItsAlert) {
    const HostRun run = playFeatures(
        "features-retry", {"ver/cf", "gacha/draw/3", "gacha/draw/3", "story/talk/3", "event/summary/1", "event/summary/2"});
    EXPECT_TRUE(hasLine(run, "request POST gacha/draw/3 -> transfer failed ("));
    EXPECT_TRUE(hasLine(run, "alert retry: "));
    EXPECT_TRUE(hasLine(run, "answer alert retry OK"));
    EXPECT_EQ(countLines(run, "request POST gacha/draw/3 -> error_cd 100000"), 1);
}

}  // namespace
