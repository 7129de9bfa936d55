/*
 * Stands in for the network: a test registers answers by method and URL, and perform() records the
 * request, picks a rule and returns its answer. A delayed or never-ending answer parks the calling
 * thread on a condition variable, and ticks posted to the main thread count its frames down until
 * it is released. cancel() wakes parked calls with an error instead. Rules, records and holds live
 * in one shared State guarded by its mutex, which perform() lets go while it runs a handler or
 * waits.
 */
#include "engine/testing/ScriptedTransport.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "engine/platform/Log.h"
#include "engine/sched/MainThreadQueue.h"

namespace engine {

ScriptedReply ScriptedReply::respond(long status, const std::string& body, int afterFrames) {
    ScriptedReply r;
    r.kind = Kind::Respond;
    r.status = status;
    r.body = body;
    r.afterFrames = afterFrames;
    return r;
}

ScriptedReply ScriptedReply::fail(const std::string& error, int afterFrames) {
    ScriptedReply r;
    r.kind = Kind::Fail;
    r.status = 0;
    r.error = error;
    r.afterFrames = afterFrames;
    return r;
}

ScriptedReply ScriptedReply::never() {
    ScriptedReply r;
    r.kind = Kind::Never;
    r.status = 0;
    return r;
}

namespace {
// Answers come either from the handler or, when that is empty, from the reply list. The fields
// method, url and match together identify a rule, and put() keeps one rule for each combination.
struct Rule {
    HttpMethod method;
    std::string url;
    ScriptedTransport::Match match;
    std::vector<ScriptedReply> replies;
    ScriptedTransport::Handler handler;
    size_t used = 0;

    bool matches(HttpMethod m, const std::string& u) const {
        if (m != method) return false;
        if (match == ScriptedTransport::Match::Exact) return u == url;
        return u.compare(0, url.size(), url) == 0;
    }
};

// One parked perform() call. The waiting thread and the held list share it, so tick() and cancel()
// can set its flags while the waiter sleeps. The flags are read and written under the state's
// mutex.
struct Held {
    int framesLeft = 0;
    bool never = false;
    bool released = false;
    bool cancelled = false;
};
}  // namespace

struct ScriptedTransport::State : std::enable_shared_from_this<ScriptedTransport::State> {
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<Rule> rules;
    std::vector<RecordedHttpRequest> records;
    std::vector<std::shared_ptr<Held>> held;
    bool tickPosted = false;
    bool cancelRequested = false;  // also ends a perform() that had not parked yet

    void put(Rule rule) {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto& r : rules) {
            if (r.method == rule.method && r.url == rule.url && r.match == rule.match) {
                // Replacing a rule also puts its used count back to zero, so the new replies start
                // from the first.
                r = std::move(rule);
                return;
            }
        }
        rules.push_back(std::move(rule));
    }

    // An exact rule wins at once, wherever it stands in the list; otherwise the longest matching
    // prefix is taken. The result points into the rules vector, so the caller must hold the mutex
    // for as long as it uses it.
    Rule* findRule(HttpMethod method, const std::string& url) {
        Rule* best = nullptr;
        for (auto& r : rules) {
            if (!r.matches(method, url)) continue;
            if (r.match == Match::Exact) return &r;
            if (!best || r.url.size() > best->url.size()) best = &r;
        }
        return best;
    }

    void postTick() {
        // The queued task holds only a weak reference, so a tick still waiting in the queue does
        // not keep the state alive.
        std::weak_ptr<State> weak = shared_from_this();
        postToMainThread([weak] {
            if (auto s = weak.lock()) s->tick();
        });
    }

    // One main-thread frame has passed.
    void tick() {
        bool counting = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Cleared and, if holds remain, set again under the same lock. A perform() parking in
            // between then cannot queue a second tick, which would count one frame twice.
            tickPosted = false;
            for (auto& h : held) {
                if (h->never || h->released || h->cancelled) continue;
                // With framesLeft at 2, the first tick leaves 1 and the second reaches 0 and
                // releases the hold.
                if (--h->framesLeft <= 0) h->released = true;
                else counting = true;
            }
            if (counting) tickPosted = true;
        }
        changed.notify_all();
        if (counting) postTick();
    }
};

ScriptedTransport::ScriptedTransport() : state_(std::make_shared<State>()) {}

ScriptedTransport::~ScriptedTransport() { cancel(); }

std::vector<RecordedHttpRequest> ScriptedTransport::requests() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->records;
}

size_t ScriptedTransport::requestCount() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->records.size();
}

bool ScriptedTransport::lastRequestTo(const std::string& urlPrefix, RecordedHttpRequest* out) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Searches from the newest record back, so the latest request with this prefix is returned.
    for (auto it = state_->records.rbegin(); it != state_->records.rend(); ++it) {
        if (it->url.compare(0, urlPrefix.size(), urlPrefix) == 0) {
            if (out) *out = *it;
            return true;
        }
    }
    return false;
}

size_t ScriptedTransport::heldCount() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return static_cast<size_t>(std::count_if(state_->held.begin(), state_->held.end(), [](const auto& h) {
        // Never-ending holds count too. A released hold may still be in the list until its thread
        // wakes, so it is left out here.
        return !h->released && !h->cancelled;
    }));
}

void ScriptedTransport::on(HttpMethod method, const std::string& url, const ScriptedReply& reply, Match match) {
    on(method, url, {reply}, match);
}

void ScriptedTransport::on(HttpMethod method, const std::string& url, std::initializer_list<ScriptedReply> replies,
                           Match match) {
    // The list must contain at least one reply, because perform() goes on repeating the last.
    state_->put(Rule{method, url, match, std::vector<ScriptedReply>(replies), nullptr, 0});
}

void ScriptedTransport::onRequest(HttpMethod method, const std::string& url, Handler handler, Match match) {
    state_->put(Rule{method, url, match, {}, std::move(handler), 0});
}

void ScriptedTransport::clearRules() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->rules.clear();
}

void ScriptedTransport::clearRecords() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->records.clear();
}

HttpTransferResult ScriptedTransport::perform(const HttpTransferRequest& request) {
    RecordedHttpRequest seen{request.method, request.url,           request.body,
                             request.tag,    request.connectTimeout, request.readTimeout};
    ScriptedReply reply;
    Handler handler;
    bool matched = false;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        // Recorded before the rule lookup, so requests without an answer show up in requests() as
        // well.
        state_->records.push_back(seen);
        if (Rule* rule = state_->findRule(request.method, request.url)) {
            matched = true;
            if (rule->handler) {
                handler = rule->handler;
            } else {
                // Replies are used in order and the last one repeats: with three of them, the
                // fourth call gets index min(3, 2) = 2 again.
                reply = rule->replies[std::min(rule->used, rule->replies.size() - 1)];
                ++rule->used;
            }
        }
    }
    HttpTransferResult result;
    if (!matched) {
        Log::write(LogPriority::ERROR, Log::engineTag(),
                   std::string("no scripted answer for ") + httpMethodName(request.method) + " " + request.url);
        result.error = "no scripted answer";
        return result;
    }
    // Runs on a copy and without the mutex, so a handler may itself call on(), requests() or
    // clearRules() without deadlocking.
    if (handler) reply = handler(seen);

    if (reply.kind == ScriptedReply::Kind::Never || reply.afterFrames > 0) {
        auto h = std::make_shared<Held>();
        h->never = reply.kind == ScriptedReply::Kind::Never;
        h->framesLeft = reply.afterFrames;
        std::unique_lock<std::mutex> lock(state_->mutex);
        // A cancel() that came before this point found no hold to mark, so the flag it left behind
        // is applied here.
        if (state_->cancelRequested) h->cancelled = true;
        state_->held.push_back(h);
        // Posted before the lock is let go: once the hold is visible, waitIdle() lets frames run,
        // and frames that pass before the first tick is queued would not count.
        if (!h->never && !state_->tickPosted) {
            state_->tickPosted = true;
            state_->postTick();
        }
        // The predicate is checked under the mutex before sleeping, so a call already cancelled
        // above does not wait at all.
        state_->changed.wait(lock, [&] { return h->released || h->cancelled; });
        state_->held.erase(std::find(state_->held.begin(), state_->held.end(), h));
        // Cancellation wins when the hold was released as well.
        if (h->cancelled) {
            // The cancel has now taken effect, so it must not end the next perform() too.
            state_->cancelRequested = false;
            result.error = "cancelled";
            return result;
        }
    }
    if (reply.kind == ScriptedReply::Kind::Respond) {
        result.finished = true;
        result.status = reply.status;
        result.body = reply.body;
    } else {
        result.status = reply.status;
        result.error = reply.error;
    }
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->cancelRequested = false;
    return result;
}

void ScriptedTransport::cancel() {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->cancelRequested = true;
        for (auto& h : state_->held) h->cancelled = true;
    }
    state_->changed.notify_all();
}

bool ScriptedTransport::isHolding() const { return heldCount() > 0; }

}  // namespace engine
