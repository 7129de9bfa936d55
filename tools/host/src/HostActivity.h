#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "HostConfig.h"
#include "engine/bridge/JavaBackend.h"

namespace host {

// The Java side of the activity as the host plays it: every static and instance method the
// game's bridges look up, under the exact class, name and signature strings they use,
// answered from the host configuration. The progress indicator is kept as a state, so
// "isProgressShow" answers what the game last asked for. Anything else fails its lookup,
// as a method missing on a device does.
//
// Calls that would leave the game (browser, store, mailer) or show a platform dialog are
// reported through the notice callback, without their account-bearing arguments.
class HostActivity : public engine::JavaBackend {
public:
    using Handler = std::function<engine::JavaValue(const engine::JavaArgs&)>;
    using Notice = std::function<void(const std::string& line)>;

    explicit HostActivity(HostConfig config);

    // --- Queries
    const HostConfig& config() const { return config_; }
    bool isProgressShown() const { return progressShown_; }
    // "class.name signature" of every failed lookup, once each, in order.
    const std::vector<std::string>& missingMethods() const { return missing_; }

    // --- Commands
    void setNotice(Notice notice) { notice_ = std::move(notice); }
    // Adds or replaces a method.
    void define(const std::string& className, const std::string& name, const std::string& signature,
                Handler handler);

    // --- JavaBackend
    int lookupStatic(const std::string& className, const std::string& name, const std::string& signature) override;
    int lookupInstance(const std::string& instance, const std::string& name, const std::string& signature) override;
    engine::JavaValue invoke(int methodId, const engine::JavaArgs& args) override;

private:
    using Key = std::tuple<std::string, std::string, std::string>;

    void definePlatformSupport();
    void defineActivity();
    void defineKits();
    void notice(const std::string& line) const;
    int idOf(const Key& key);
    void noteMissing(const Key& key);

    HostConfig config_;
    Notice notice_;
    bool progressShown_ = false;
    std::map<Key, Handler> methods_;
    std::set<std::string> constructed_;  // classes whose "<init>" ran: their instances answer
    std::vector<Key> ids_;               // method id - 1 indexes this
    std::map<Key, int> idByKey_;
    std::vector<std::string> missing_;
    std::set<Key> missingSeen_;
};

}  // namespace host
