#pragma once

// The fixture of the road tests: the local game server in this process, the built host as
// its own process on a road file against it, as tools/road.sh runs them.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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
        if (account.empty()) return;  // a device without an account
        token_ = server_->tokenFor(account);
        ASSERT_FALSE(token_.empty());
        std::ofstream(work_ + "/token") << token_;
    }

    // The main road's rules for the result pages (scene 18), for a road written here.
    static std::string resultPageRules() {
        std::ifstream in(std::string(HOST_ROADS_DIR) + "/main.txt");
        std::string rules;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("18 ", 0) == 0) rules += line + "\n";
        return rules;
    }

    // On autoplay (the main road file), or on the road file given.
    HostRun runHost(const std::vector<std::string>& road, const std::string& roadFile = "") {
        return finishHost(spawnHost(road, roadFile));
    }

    // The host started on the road without waiting for it; 0 when it could not start.
    pid_t spawnHost(const std::vector<std::string>& road, const std::string& roadFile = "") {
        std::vector<std::string> args = {HOST_BINARY, "--server", server_->baseUrl(), "--data", work_ + "/data",
                                         "--fast", "--max-frames", "3000"};
        if (!token_.empty()) {
            args.push_back("--token-file");
            args.push_back(work_ + "/token");
        }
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

        const std::string out = work_ + "/host.out";
        const std::string err = work_ + "/host.err";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, HOST_BINARY, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return spawned == 0 ? pid : 0;
    }

    HostRun finishHost(pid_t pid) {
        HostRun run;
        if (pid == 0) return run;
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.output = readFile(work_ + "/host.out");
        run.errors = readFile(work_ + "/host.err");
        std::istringstream lines(run.output);
        for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
        return run;
    }

    // Runs the road until the server has begun a stalled archive, then kills the host, as a
    // device switched off mid-download.
    bool killWhenStalled(const std::string& road) {
        const pid_t pid = spawnHost({}, road);
        if (pid == 0) return false;
        bool stalled = false;
        for (int i = 0; i < 2000 && !stalled; ++i) {
            for (const auto& request : server_->log().records())
                stalled = stalled || request.answer.find("stall after") != std::string::npos;
            if (!stalled) usleep(5000);
        }
        kill(pid, SIGKILL);
        finishHost(pid);
        return stalled;
    }
    // A setting's value as the host's settings file keeps it: <key>K</key><dict>... <key>value</key>
    // <string>V</string>; "" when absent.
    static std::string storedValue(const std::string& file, const std::string& key) {
        const size_t at = file.find("<key>" + key + "</key>");
        const size_t value = at == std::string::npos ? at : file.find("<key>value</key>", at);
        const size_t open = value == std::string::npos ? value : file.find('>', file.find('<', value + 16));
        const size_t close = open == std::string::npos ? open : file.find('<', open);
        return close == std::string::npos ? std::string() : file.substr(open + 1, close - open - 1);
    }
    // The archive paths the server was asked for since the given log size.
    std::vector<std::string> archivesSince(size_t before) const {
        std::vector<std::string> fetched;
        const auto records = server_->log().records();
        for (size_t i = before; i < records.size(); ++i)
            if (records[i].kind == "archive") fetched.push_back(records[i].path);
        return fetched;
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

// The trace lines that contain any of the words, in order.
inline std::vector<std::string> linesWith(const HostRun& run, const std::vector<std::string>& words) {
    std::vector<std::string> found;
    for (const std::string& line : run.lines)
        for (const std::string& word : words)
            if (line.find(word) != std::string::npos) {
                found.push_back(line.substr(line.find_first_not_of(" 0123456789")));
                break;
            }
    return found;
}
