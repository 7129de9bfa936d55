/*
 * Answers the game's requests from a World, lays scripted faults over the normal replies and logs
 * what it answered. start() loads, binds and serves on its own thread; each GET or POST enters
 * handle(), which passes control calls to handleControl() and archive downloads to handleArchive()
 * and answers the rest itself. Apart from the archives, world state and the current account are
 * used under worldMutex_, while delays, logging and dropped connections are dealt with outside it.
 * Two signals end the work: stopping_ releases stalled downloads, and quitSignal_ wakes
 * waitForQuit().
 */
#include "DevServer.h"

#include "Base64Codec.h"
#include "ConnectionDrop.h"
#include "JsonText.h"
#include "PathRules.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstring>

namespace devserver {

namespace {

constexpr const char* kLoopback = "127.0.0.1";
constexpr size_t kMaxBodyBytes = 16 * 1024 * 1024;
// The page the game posts a battle's result body to.
constexpr const char* kBattleEndPath = "battleend/start";

// A hand-over code moves an account: it is a credential and stays out of the log.
std::string loggedPath(const std::string& path) {
    // "xxx/hand/ABC" is logged as "xxx/hand/<masked>"; the bare command has no code to hide and is
    // kept.
    for (const char* step : {"xxx/hand", "xxx/hand2"}) {
        if (pathHasPrefix(path, step) && path.size() > std::strlen(step)) return std::string(step) + "/<masked>";
    }
    return path;
}

// The "json" case is well-formed Base64 around a JSON text cut short, so the client fails at
// parsing and not at decoding; a name not listed here gives an empty body.
std::string malformedBody(const std::string& what) {
    if (what == "base64") return "%%% not base64 %%%";
    if (what == "json") return encodeBase64("{\"error_cd\":0,");
    if (what == "empty_object") return encodeBase64("{}");
    return std::string();
}

// Pages link back to the server by the name the client used for it ("localhost" or
// "127.0.0.1"), so that the game sees those links on its own server's host.
std::string pageBaseUrl(const httplib::Request& req, const std::string& fallback) {
    std::string host = req.get_header_value("Host");
    if (host.empty() || host.size() > 64) return fallback;
    for (char c : host) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
                  c == ':' || c == '[' || c == ']';
        if (!ok) return fallback;
    }
    return "http://" + host + "/";
}

void answerJson(httplib::Response& res, int status, const std::string& json) {
    res.status = status;
    res.set_content(json, "application/json");
}

void answerControlError(httplib::Response& res, const std::string& error) {
    rapidjson::Document reply;
    reply.SetObject();
    reply.AddMember("ok", false, reply.GetAllocator());
    reply.AddMember("error", rapidjson::Value(error.c_str(), reply.GetAllocator()), reply.GetAllocator());
    answerJson(res, 400, toJsonText(reply));
}

}  // namespace

DevServer::DevServer(DevServerOptions options) : options_(std::move(options)) {}

DevServer::~DevServer() { stop(); }

std::string DevServer::baseUrl() const { return std::string("http://") + kLoopback + ":" + std::to_string(port_) + "/"; }

// loaded_ is set last, so a load that failed part way is run again in full on the next call.
bool DevServer::load(std::string& error) {
    if (loaded_) return true;
    if (options_.stateDir.empty()) {
        error = "a state directory is needed";
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(worldMutex_);
        if (!world_.load(options_.dataDir, options_.stateDir, error)) return false;
    }
    if (!options_.scriptFile.empty() && !script_.loadFile(options_.scriptFile, error)) return false;
    if (!log_.open(options_.logFile, error)) return false;
    loaded_ = true;
    return true;
}

bool DevServer::start(int port, std::string& error) {
    if (http_) {
        error = "already started";
        return false;
    }
    if (port < 0 || port > 65535) {
        error = "the port is 0 to 65535";
        return false;
    }
    if (!load(error)) return false;

    http_ = std::make_unique<httplib::Server>();
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
    http_->Get(".*", handler);
    http_->Post(".*", handler);
    http_->set_keep_alive_timeout(2);
    // Address reuse only: a port shared with another server would split the requests.
    http_->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    http_->set_payload_max_length(kMaxBodyBytes);

    // Both branches come down to a port number or a value that is not positive: bind_to_any_port()
    // returns the port it got, or -1. On failure http_ is reset, since a set http_ means "already
    // started".
    port_ = port == 0 ? http_->bind_to_any_port(kLoopback) : (http_->bind_to_port(kLoopback, port) ? port : -1);
    if (port_ <= 0) {
        error = "cannot bind " + std::string(kLoopback) + ":" + std::to_string(port);
        http_.reset();
        port_ = 0;
        return false;
    }
    // Binding was done above on the caller's thread, so a taken port is reported by start()
    // itself. The wait below holds the caller until the server runs, so a stop() right after
    // start() finds it running.
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    while (!http_->is_running() && thread_.joinable()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void DevServer::stop() {
    // Set before the join: a stalled archive body would otherwise keep its worker, and with it the
    // join, waiting for up to ten minutes.
    stopping_ = true;
    if (http_) {
        http_->stop();
        if (thread_.joinable()) thread_.join();
        http_.reset();
    }
    requestQuit();
}

void DevServer::requestQuit() {
    std::lock_guard<std::mutex> lock(quitMutex_);
    // Changed under the mutex, so a waiter cannot test the flag, miss the signal and then sleep.
    quitRequested_ = true;
    quitSignal_.notify_all();
}

void DevServer::waitForQuit() {
    std::unique_lock<std::mutex> lock(quitMutex_);
    quitSignal_.wait(lock, [this] { return quitRequested_; });
}

std::string DevServer::tokenFor(const std::string& accountName) {
    std::lock_guard<std::mutex> lock(worldMutex_);
    const Account* account = world_.accounts().find(accountName);
    return account ? world_.accounts().tokenFor(*account) : std::string();
}

// The caller must not hold worldMutex_, which is not recursive.
std::string DevServer::battlesJson() {
    std::lock_guard<std::mutex> lock(worldMutex_);
    return world_.battles().json();
}

void DevServer::handle(const httplib::Request& req, httplib::Response& res) {
    std::string path = normalisePath(req.path);
    // Control calls leave before the script and the log are touched, so they neither take a
    // scripted answer nor appear among the logged requests.
    if (pathHasPrefix(path, "__control")) {
        handleControl(req, res);
        return;
    }
    FormBody body = FormBody::parse(req.body);
    // The relogin command sends the token in the query of a GET; read it raw, as the body.
    size_t mark = req.target.find('?');
    FormBody query =
        FormBody::parse(mark == std::string::npos ? std::string_view() : std::string_view(req.target).substr(mark + 1));
    LoggedRequest entry;
    entry.method = req.method;
    entry.path = loggedPath(path);
    for (const auto& [key, value] : RequestLog::maskedPairs(query))
        entry.path += (entry.path.find('?') == std::string::npos ? "?" : "&") + key + "=" + value;
    entry.pairs = RequestLog::maskedPairs(body);

    std::optional<ScriptedAnswer> scripted = script_.take(path);
    // Slept before worldMutex_ is taken, so a delayed answer does not hold up other requests.
    if (scripted && scripted->delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(scripted->delayMs));
    if (req.method == "GET" && AssetArchives::isArchivePath(path)) {
        entry.account = "none";
        handleArchive(req, res, path, scripted, std::move(entry));
        return;
    }

    std::string content;
    std::string contentType = "text/plain";
    int status = 200;
    {
        std::lock_guard<std::mutex> lock(worldMutex_);
        // A token in the body wins over one in the query, which is still percent-encoded because
        // it was cut from the raw target.
        std::string token = body.has("ldata") ? body.value("ldata") : decodePercentEscapes(query.value("ldata"));
        std::string acting;
        // Three cases: without a token the request acts for the current account; a known token
        // makes its account the current one; an unknown token leaves acting empty and
        // currentAccount_ as it was.
        if (token.empty()) {
            entry.account = "none";
            acting = currentAccount_;
        } else if (const Account* known = world_.accounts().findByToken(token)) {
            entry.account = known->name;
            acting = known->name;
            currentAccount_ = acting;
        } else {
            entry.account = "unknown";
        }
        World::Kind kind = world_.classify(path);
        entry.kind = kind == World::Kind::Api ? "api" : kind == World::Kind::Page ? "page" : "unknown";

        // A scripted answer other than Normal replaces the world's own: applyEffects() and the
        // battle ledger are not reached, so a posted result stays unrecorded.
        if (scripted && scripted->kind != ScriptedAnswer::Kind::Normal) {
            entry.answer = "scripted " + scripted->describe();
            status = scripted->httpStatus;
            switch (scripted->kind) {
            case ScriptedAnswer::Kind::Code: {
                World::Reply reply =
                    scripted->code == 1 ? world_.versionListReply() : world_.codeReply(scripted->code);
                content = encodeBase64(reply.json);
                entry.errorCd = reply.errorCd;
                break;
            }
            case ScriptedAnswer::Kind::Reply: {
                content = encodeBase64(scripted->replyJson);
                rapidjson::Document doc;
                std::string error;
                // Parsed to find error_cd for the log; the body was already encoded from the text
                // as given.
                if (parseJson(scripted->replyJson, doc, error) && doc.HasMember("error_cd") && doc["error_cd"].IsInt())
                    entry.errorCd = doc["error_cd"].GetInt();
                break;
            }
            case ScriptedAnswer::Kind::Malformed: content = malformedBody(scripted->malformed); break;
            case ScriptedAnswer::Kind::Raw: content = scripted->raw; break;
            // Nothing to send; the connection is dropped below, once the lock is released.
            case ScriptedAnswer::Kind::Close:
            case ScriptedAnswer::Kind::Normal: break;
            }
        } else {
            std::string before = acting;
            bool effects = kind != World::Kind::Unknown;
            switch (kind) {
            case World::Kind::Api: {
                World::Reply reply = world_.apiReply(path, body, acting);
                content = encodeBase64(reply.json);
                entry.errorCd = reply.errorCd;
                entry.answer = reply.errorCd ? "error_cd=" + std::to_string(*reply.errorCd) : "reply without error_cd";
                // apiReply() can switch acting to another account; later requests without a token
                // must then act for that one.
                if (acting != before) {
                    currentAccount_ = acting;
                    entry.answer += " account " + acting;
                }
                break;
            }
            case World::Kind::Page: {
                std::string shown = path;
                entry.answer = "page";
                if (req.method == "POST" && path == kBattleEndPath) {
                    // check() and record() run under the same hold of worldMutex_, so no other
                    // request can change the open battle between them.
                    const BattleLedger::Verdict verdict = world_.battles().check(acting, body);
                    if (!verdict.accepted) {
                        // No effects: the battle stays due and nothing is recorded.
                        shown = "err/fatal";
                        effects = false;
                        entry.answer = "err/fatal page, refused: " + verdict.reason;
                    } else if (verdict.repeat) {
                        // The page is shown again, but its effects belong to the first post of the
                        // result and must not be applied twice.
                        effects = false;
                        entry.answer = "page, result " + std::to_string(verdict.result) + " already recorded";
                    } else {
                        // effects stays true here, so the common applyEffects() call further down
                        // completes the accepted battle.
                        world_.battles().record(acting, verdict);
                        entry.answer = "page, result " + std::to_string(verdict.result) + " recorded";
                    }
                }
                if (path == World::kTutorialEndPath) {
                    // Its effects (the tutorial done) follow only an accepted result body.
                    effects = false;
                    const BattleLedger::Verdict verdict = req.method == "POST"
                                                              ? world_.battles().checkTutorial(acting, body)
                                                              : BattleLedger::Verdict{};
                    if (req.method != "POST") {
                        entry.answer = "page, no tutorial result";
                    } else if (!verdict.accepted) {
                        entry.answer = "page, tutorial result refused: " + verdict.reason;
                    } else if (verdict.repeat) {
                        entry.answer = "page, tutorial result already recorded";
                    } else {
                        world_.battles().record(acting, verdict);
                        // Called here because the common call is switched off for this path. The
                        // page itself is shown even when the result is refused, unlike a refused
                        // battle result, which gets err/fatal.
                        world_.applyEffects(path, acting);
                        entry.answer = "page, tutorial result accepted";
                    }
                }
                std::optional<std::string> html = world_.page(shown, acting, pageBaseUrl(req, baseUrl()));
                content = html ? *html : std::string();
                contentType = "text/html; charset=utf-8";
                break;
            }
            case World::Kind::Unknown:
                status = 404;
                content = "no such path\n";
                entry.answer = "not found";
                break;
            }
            // Comes after the reply or page is built, which therefore shows the world before these
            // effects.
            if (effects) world_.applyEffects(path, acting);
            if (scripted) {
                entry.answer += " (scripted " + scripted->describe() + ")";
                // A scripted 200 changes nothing, so an unknown path keeps its 404.
                if (scripted->httpStatus != 200) status = scripted->httpStatus;
            }
        }
    }
    entry.httpStatus = status;

    if (scripted && scripted->kind == ScriptedAnswer::Kind::Close) {
        log_.record(std::move(entry));
        if (!dropConnection(req.local_port, req.remote_port)) {
            // Could not reach the socket: promise a body and end the connection before it.
            res.set_content_provider(
                1, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; });
        }
        return;
    }
    log_.record(std::move(entry));
    res.status = status;
    res.set_content(content, contentType.c_str());
}

// Runs without worldMutex_, so it must read nothing of world_ but the archives, which are fixed
// after load.
void DevServer::handleArchive(const httplib::Request& req, httplib::Response& res, const std::string& path,
                              const std::optional<ScriptedAnswer>& scripted, LoggedRequest entry) {
    entry.kind = "archive";
    const std::string* found = world_.archives().find(path);  // built once at load, read-only since
    if (scripted && scripted->kind == ScriptedAnswer::Kind::Close) {
        entry.answer = "archive closed";
        log_.record(std::move(entry));
        if (!dropConnection(req.local_port, req.remote_port))
            res.set_content_provider(1, "application/zip", [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    }
    // A missing archive is 404 whatever status the script asks for; a scripted 500 applies to one
    // that exists.
    const int status = !found ? 404 : scripted ? scripted->httpStatus : 200;
    entry.httpStatus = status;
    if (status != 200) {
        entry.answer = "archive " + std::to_string(status);
        log_.record(std::move(entry));
        res.status = status;
        res.set_content(status == 404 ? "no such archive\n" : "archive error page\n", "text/html");
        return;
    }
    // Shared with the providers below, which httplib calls after this method has returned. It is a
    // copy, so a fault can change it without touching the stored archive.
    auto body = std::make_shared<std::string>(*found);
    const std::string fault = scripted ? scripted->describeArchiveFault() : std::string();
    if (scripted && scripted->archive == "hostile") *body = AssetArchives::hostileVariant(*body);
    if (scripted && scripted->archive == "garbage") *body = AssetArchives::garbage();
    entry.answer = "archive 200 bytes=" + std::to_string(body->size()) + (fault.empty() ? "" : " " + fault);
    log_.record(std::move(entry));
    res.status = 200;
    const long long cut = scripted ? scripted->cutAfterBytes : -1;
    const long long stall = scripted ? scripted->stallAfterBytes : -1;
    // Chunked sending announces no length, and it takes precedence over a cut or a stall. A body
    // of 40000 bytes goes out as 16384, 16384 and 7232, then the call at offset 40000 ends it.
    if (scripted && scripted->chunked) {
        res.set_chunked_content_provider("application/zip", [body](size_t offset, httplib::DataSink& sink) {
            if (offset >= body->size()) {
                sink.done();
                return true;
            }
            sink.write(body->data() + offset, std::min<size_t>(body->size() - offset, 16384));
            return true;
        });
        return;
    }
    if (cut < 0 && stall < 0) {
        res.set_content(*body, "application/zip");
        return;
    }
    // The cut sets the limit when both are given, and a value beyond the end is held to the body's
    // size, so the whole body goes out.
    const size_t limit = static_cast<size_t>(std::min<long long>(cut >= 0 ? cut : stall, body->size()));
    // The header promises the full size while sending stops at limit: with 50000 bytes and a cut
    // at 20000, the client gets 16384 and 3616, then loses the connection 30000 short.
    res.set_content_provider(body->size(), "application/zip",
                             [this, body, limit, stall](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset < limit) {
                                     sink.write(body->data() + offset, std::min<size_t>(limit - offset, 16384));
                                     return true;
                                 }
                                 if (stall >= 0) {
                                     // Quiet until the client gives up or the server stops.
                                     const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(10);
                                     // Polled every 20 ms, so stop() or a client that has gone
                                     // frees this worker soon.
                                     while (!stopping_ && sink.is_writable() && std::chrono::steady_clock::now() < until)
                                         std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                 }
                                 return false;  // the connection ends short of its length
                             });
}

void DevServer::handleControl(const httplib::Request& req, httplib::Response& res) {
    std::string path = normalisePath(req.path);
    if (req.method == "GET" && path == "__control/requests") {
        answerJson(res, 200, log_.recordsJson());
        return;
    }
    if (req.method == "GET" && path == "__control/battles") {
        answerJson(res, 200, battlesJson());
        return;
    }
    if (req.method != "POST" || path != "__control") {
        answerJson(res, 404, "{\"ok\":false,\"error\":\"GET /__control/requests, GET /__control/battles or POST /__control\"}");
        return;
    }
    rapidjson::Document doc;
    std::string error;
    if (!parseJson(req.body, doc, error) || !doc.IsObject()) {
        answerControlError(res, error.empty() ? "the body is a JSON object" : error);
        return;
    }
    bool quit = false;
    // Members act in the order written: "clear_script" before "script" leaves the new script
    // pending, while the reverse order drops it. A "quit" or "clear_script" that is not a boolean
    // ends in the unknown-control error, and what came before it stays done.
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        std::string name = it->name.GetString();
        const rapidjson::Value& value = it->value;
        if (name == "script") {
            if (!script_.add(toJsonText(value), error)) {
                answerControlError(res, error);
                return;
            }
        } else if (name == "clear_script" && value.IsBool()) {
            if (value.GetBool()) script_.clear();
        } else if (name == "quit" && value.IsBool()) {
            quit = value.GetBool();
        } else {
            answerControlError(res, "unknown control \"" + name + "\"");
            return;
        }
    }
    answerJson(res, 200, "{\"ok\":true,\"pending\":" + std::to_string(script_.pendingCount()) + "}");
    // Signals and does not call stop(), which joins the serving thread and would wait for this
    // very handler.
    if (quit) requestQuit();
}

}  // namespace devserver
