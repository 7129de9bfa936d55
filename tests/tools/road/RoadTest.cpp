// The roads of the run command, end to end: the local game server in this process, the
// built host as its own process on autoplay against it, as tools/road.sh runs them.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

    void startServer(const std::string& script = "") {
        devserver::DevServerOptions options;
        options.dataDir = DEVSERVER_DATA_DIR;
        options.stateDir = work_ + "/state";
        options.logFile = work_ + "/requests.log";
        if (!script.empty()) options.scriptFile = std::string(DEVSERVER_SCRIPTS_DIR) + "/" + script;
        server_ = std::make_unique<devserver::DevServer>(options);
        std::string error;
        ASSERT_TRUE(server_->start(0, error)) << error;
        token_ = server_->tokenFor("road");
        ASSERT_FALSE(token_.empty());
        std::ofstream(work_ + "/token") << token_;
    }

    HostRun runHost(const std::vector<std::string>& road) {
        std::vector<std::string> args = {HOST_BINARY,   "--server",     server_->baseUrl(), "--data", work_ + "/data",
                                         "--token-file", work_ + "/token", "--fast",          "--autoplay",
                                         "--max-frames", "3000"};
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

    static bool hasLine(const HostRun& run, const std::string& fragment) {
        for (const std::string& line : run.lines)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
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

TEST_F(RoadTest, VersionCheckAnsweringStoreUpdateLeavesThePlayerOnTheTitle) {
    startServer("update.json");
    const HostRun run = runHost({"--expect-scenes", "1,2", "--expect-requests", "ver/cf", "--expect-end-alert", "store"});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_EQ(scenesOf(run), (std::vector<std::string>{"1 AttentionScene", "2 TitleScene"}));
    EXPECT_TRUE(hasLine(run, "request POST ver/cf -> error_cd 999996"));
    EXPECT_TRUE(hasLine(run, "alert store"));

    std::vector<std::string> answers;
    for (const auto& request : server_->log().records()) answers.push_back(request.path + " " + request.answer);
    EXPECT_EQ(answers, (std::vector<std::string>{"ver/cf scripted code=999996"}));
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

}  // namespace
