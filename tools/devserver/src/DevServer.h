#pragma once

#include "AnswerScript.h"
#include "RequestLog.h"
#include "World.h"

#include <atomic>
#include <condition_variable>
#include <optional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace devserver {

struct DevServerOptions {
    std::string dataDir;
    std::string stateDir;
    std::string scriptFile;  // optional
    std::string logFile;     // empty: stdout
};

// The local game server: the game server's protocol on 127.0.0.1 only.
// Every protocol reply, error codes included, is HTTP 200 with the Base64 text of one
// JSON object; pages are HTML; /__control takes scripts and answers the request log.
class DevServer {
public:
    explicit DevServer(DevServerOptions options);
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;
    ~DevServer();

    // Loads the world, the script and the log; start() does it when it has not been done.
    bool load(std::string& error);
    // Binds 127.0.0.1:port (0 picks a free port) and serves on a thread of its own.
    bool start(int port, std::string& error);
    int port() const { return port_; }
    // "http://127.0.0.1:PORT/"
    std::string baseUrl() const;

    // Blocks until stop() or a control request to quit.
    void waitForQuit();
    void stop();

    AnswerScript& script() { return script_; }
    const RequestLog& log() const { return log_; }
    // What GET /__control/battles answers: open battles and recorded results.
    std::string battlesJson();
    // The token the game keeps for the account, or empty for an unknown alias.
    std::string tokenFor(const std::string& accountName);

private:
    void handle(const httplib::Request& req, httplib::Response& res);
    void handleControl(const httplib::Request& req, httplib::Response& res);
    // GET "data/<version>/<letter>/<archive>.zip": the archive, or the scripted fault.
    void handleArchive(const httplib::Request& req, httplib::Response& res, const std::string& path,
                       const std::optional<ScriptedAnswer>& scripted, LoggedRequest entry);
    void requestQuit();

    DevServerOptions options_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    int port_ = 0;
    bool loaded_ = false;

    std::mutex worldMutex_;  // guards world_ and currentAccount_
    World world_;
    std::string currentAccount_;  // of the last request that named one; pages fetched by GET act for it
    AnswerScript script_;
    RequestLog log_;

    std::atomic<bool> stopping_{false};  // ends stalled archive bodies

    std::mutex quitMutex_;
    std::condition_variable quitSignal_;
    bool quitRequested_ = false;
};

}  // namespace devserver
