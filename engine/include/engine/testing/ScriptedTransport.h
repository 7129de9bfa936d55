#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpTransport.h"

namespace engine {

// One scripted answer.
struct ScriptedReply {
    enum class Kind { Respond, Fail, Never };

    static ScriptedReply respond(long status, const std::string& body, int afterFrames = 0);
    static ScriptedReply fail(const std::string& error = "scripted transfer failure", int afterFrames = 0);
    // Holds the transfer until the transport is cancelled; the request is never answered.
    static ScriptedReply never();

    Kind kind = Kind::Respond;
    long status = 200;
    std::string body;
    std::string error;
    // Main-thread frames (queue drains) that pass before the answer is released; it is
    // delivered on the drain after that. While held, the serial worker waits too.
    int afterFrames = 0;
};

// A request as the transport saw it.
struct RecordedHttpRequest {
    HttpMethod method;
    std::string url;
    std::string body;
    std::string tag;
    double connectTimeout;
    double readTimeout;
};

// Answers requests from rules keyed by method and URL, for tests. Install it with
// HttpClient::shared().setTransport(std::make_shared<ScriptedTransport>()).
class ScriptedTransport : public HttpTransport {
public:
    enum class Match { Exact, Prefix };
    using Handler = std::function<ScriptedReply(const RecordedHttpRequest&)>;

    ScriptedTransport();
    ~ScriptedTransport() override;

    // Every request performed, in order (unmatched ones included).
    std::vector<RecordedHttpRequest> requests() const;
    size_t requestCount() const;
    // The last request whose URL starts with the prefix; false when there is none.
    bool lastRequestTo(const std::string& urlPrefix, RecordedHttpRequest* out) const;
    size_t heldCount() const;

    // A rule replaces any earlier rule of the same method, URL and match. An exact rule
    // wins over prefix rules, and the longest matching prefix wins among those. With
    // several replies each request takes the next one and the last one repeats.
    void on(HttpMethod method, const std::string& url, const ScriptedReply& reply, Match match = Match::Exact);
    void on(HttpMethod method, const std::string& url, std::initializer_list<ScriptedReply> replies,
            Match match = Match::Exact);
    void onPrefix(HttpMethod method, const std::string& prefix, const ScriptedReply& reply) {
        on(method, prefix, reply, Match::Prefix);
    }
    void onRequest(HttpMethod method, const std::string& url, Handler handler, Match match = Match::Exact);
    void clearRules();
    void clearRecords();

    // Unmatched requests fail and are logged.
    HttpTransferResult perform(const HttpTransferRequest& request) override;
    // Releases every held transfer as a failure.
    void cancel() override;
    bool isHolding() const override;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace engine
