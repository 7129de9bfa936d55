/*
 * Answers Java method lookups and calls from a table of handlers. The constructor fills methods_,
 * keyed by class, name and signature; a lookup turns such a key into a small integer id, and
 * invoke goes from the id back to the key and its handler. Handlers share config_, the progress
 * flag and the set of constructed classes, and that set decides whether an instance lookup can
 * succeed. Lookups that fail return 0 and are noted once each.
 */
#include "HostActivity.h"

#include "app/platform/JavaCall.h"
#include "app/platform/PlatformSupport.h"

using engine::JavaArgs;
using engine::JavaValue;

namespace host {

namespace {

// JNI signatures: no argument and a String result, one String and no result, neither argument nor
// result. They are part of the lookup key, so they must equal the caller's strings character for
// character.
const char* const kText = "()Ljava/lang/String;";
const char* const kOneText = "(Ljava/lang/String;)V";
const char* const kVoid = "()V";

std::string shortName(const std::string& className) {
    // "org/vq/support/LobiSupport" becomes "LobiSupport".
    size_t slash = className.rfind('/');
    return slash == std::string::npos ? className : className.substr(slash + 1);
}

std::string textArg(const JavaArgs& args, size_t index) {
    // An argument the caller did not pass reads as empty text.
    return index < args.size() ? args[index].asString() : std::string();
}

}  // namespace

// config_ is set before the handlers are defined. They hold this and read its members when called,
// so they are tied to this very object and its address.
HostActivity::HostActivity(HostConfig config) : config_(std::move(config)) {
    definePlatformSupport();
    defineActivity();
    defineKits();
}

void HostActivity::define(const std::string& className, const std::string& name, const std::string& signature,
                          Handler handler) {
    // Ids stand for keys, not handlers, so replacing a method also changes what an id already
    // handed out will run.
    methods_[Key(className, name, signature)] = std::move(handler);
}

void HostActivity::definePlatformSupport() {
    const std::string support = brisel::plugin::PlatformSupport::kClass;
    // Ties a method name to one text field of the configuration. The stored handler keeps only
    // this and the member pointer, because the local support string is gone by the time it runs.
    auto answer = [this, &support](const char* name, std::string HostConfig::*field) {
        define(support, name, kText, [this, field](const JavaArgs&) { return JavaValue::ofString(config_.*field); });
    };
    answer("getAppVer", &HostConfig::appVersion);
    answer("getModelName", &HostConfig::modelName);
    answer("getUniqueID", &HostConfig::deviceId);
    answer("getGmailAddr", &HostConfig::gmailAddress);
    answer("getFBEmailAddr", &HostConfig::fbEmailAddress);
    answer("getFBUserID", &HostConfig::fbUserId);
    answer("getFBcurrentToken", &HostConfig::fbToken);
    // The count and getFontNameWithIndex read the same list, so the valid indexes run from 0 to
    // count - 1.
    define(support, "getFontCountMax", "()I",
           [this](const JavaArgs&) { return JavaValue::ofInt(static_cast<int>(config_.fonts.size())); });
    define(support, "getFontNameWithIndex", "(I)Ljava/lang/String;", [this](const JavaArgs& args) {
        // A missing argument becomes -1, which is outside the list. With one font, index 0 gives
        // its name, while 1 and -1 give empty text.
        const int index = args.empty() ? -1 : args[0].asInt();
        const bool inside = index >= 0 && static_cast<size_t>(index) < config_.fonts.size();
        return JavaValue::ofString(inside ? config_.fonts[static_cast<size_t>(index)] : std::string());
    });
    define(support, "isStableNetwork", "()I",
           [this](const JavaArgs&) { return JavaValue::ofInt(config_.stableNetwork); });
    define(support, "launchUrl", kOneText, [this](const JavaArgs& args) {
        notice("open outside " + textArg(args, 0));
        return JavaValue();
    });
    // The address and the subject (the player id) are account data.
    define(support, "openMailer", "(Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;)V",
           [this](const JavaArgs&) {
               notice("open mailer");
               return JavaValue();
           });
    define(support, "vibrate", kOneText, [this](const JavaArgs& args) {
        notice("vibrate " + textArg(args, 0) + " ms");
        return JavaValue();
    });
    // Running the constructor is what lets lookupInstance find this class. The class name is
    // captured by value because the handler outlives this function.
    define(support, "<init>", kVoid, [this, support](const JavaArgs&) {
        constructed_.insert(support);
        return JavaValue();
    });
    // Does nothing, but must be defined for the lookup to succeed.
    define(support, "tokenRegister", kVoid, [](const JavaArgs&) { return JavaValue(); });
}

void HostActivity::defineActivity() {
    const std::string activity = JavaCall::kActivityClass;
    // Both show calls and the finish call write one flag, so a single progressFinish ends the
    // indicator however many shows came before it.
    auto progress = [this, &activity](const char* name, bool shown) {
        define(activity, name, kVoid, [this, shown](const JavaArgs&) {
            progressShown_ = shown;
            return JavaValue();
        });
    };
    progress("progressShow", true);
    progress("miniProgressShow", true);
    progress("progressFinish", false);
    define(activity, "isProgressShow", "()Z", [this](const JavaArgs&) { return JavaValue::ofBool(progressShown_); });
    // Accepted without a notice; leaving one out would put it among the missing methods.
    for (const char* quiet : {"glSurfaceViewVisible", "glSurfaceViewInvisible", "sGcmRegister"})
        define(activity, quiet, kVoid, [](const JavaArgs&) { return JavaValue(); });
    // The names matter beyond the lookup: the handler reports those that begin with "call", and
    // buildPhoto, and stays silent for the "close" and "exit" ones.
    for (const char* dialog : {"callLoginDialog", "closeLoginDialog", "callLogoutDialog", "closeLogoutDialog",
                               "callShareDialog", "exitShareDialog", "buildPhoto"}) {
        const std::string name = dialog;
        define(activity, name, kVoid, [this, name](const JavaArgs&) {
            // Closing calls arrive with every start press; only what opens something is news.
            if (name.compare(0, 4, "call") == 0 || name == "buildPhoto") notice("dialog " + name);
            return JavaValue();
        });
    }
}

void HostActivity::defineKits() {
    struct KitMethod {
        const char* className;
        const char* name;
        const char* signature;
        bool onInstance;
    };
    // The last column marks methods called on an object; their class also gets an "<init>",
    // without which lookupInstance would refuse it.
    static const KitMethod kKits[] = {
        {"org/vq/support/AppDriverSupport", "initialize", "(ILjava/lang/String;Z)V", false},
        {"org/vq/support/AppDriverSupport", "setTestMode", "(Z)V", false},
        {"org/vq/support/AppDriverSupport", "launchBrowserScheme", "(Ljava/lang/String;)V", false},
        {"org/vq/support/AppDriverSupport", "viewReward", "(ILjava/lang/String;)V", false},
        {"org/vq/support/EeafSupport", "initialize", "(Z)V", false},
        {"org/vq/support/EeafSupport", "sendConversion", "(ILjava/lang/String;)V", false},
        {"org/vq/support/GlossomAdsSupport", "initialize", "(Ljava/lang/String;Ljava/lang/String;Z)V", false},
        {"org/vq/support/GlossomAdsSupport", "viewReward", "(ILjava/lang/String;)V", false},
        {"org/vq/support/OfferwallSupport", "initialize", "()V", false},
        {"org/vq/support/OfferwallSupport", "launchOfferWall", "(Ljava/lang/String;Ljava/lang/String;)V", false},
        {"org/vq/support/OfferwallSupport", "runInstallReport", "()V", false},
        {"org/vq/support/LobiSupport", "initialize", "()V", true},
        {"org/vq/support/LobiSupport", "showNakamapView", "(Ljava/lang/String;)V", true},
        {"org/vq/support/PartyTrackSupport", "start", "(ILjava/lang/String;)V", true},
        {"org/vq/support/PartyTrackSupport", "sendEventWithID", "(I)V", true},
    };
    for (const KitMethod& kit : kKits) {
        const std::string className = kit.className;
        // Built once for each method, for example "kit LobiSupport.initialize". The call's
        // arguments are not part of the line.
        const std::string line = "kit " + shortName(className) + "." + kit.name;
        define(className, kit.name, kit.signature, [this, line](const JavaArgs&) {
            notice(line);
            return JavaValue();
        });
        if (kit.onInstance) {
            // A class with two instance methods comes here twice; the second definition replaces
            // the first with an equal one.
            define(className, "<init>", kVoid, [this, className](const JavaArgs&) {
                constructed_.insert(className);
                return JavaValue();
            });
        }
    }
}

void HostActivity::notice(const std::string& line) const {
    // Without a callback the line is dropped, so setNotice has to come before the calls that are
    // to be reported.
    if (notice_) notice_(line);
}

int HostActivity::lookupStatic(const std::string& className, const std::string& name, const std::string& signature) {
    Key key(className, name, signature);
    // Class, name and signature must all agree; the right name with another signature counts as
    // missing.
    if (!methods_.count(key)) {
        noteMissing(key);
        return 0;
    }
    return idOf(key);
}

int HostActivity::lookupInstance(const std::string& instance, const std::string& name, const std::string& signature) {
    // The game reaches an object it made under its class name.
    Key key(instance, name, signature);
    // The object's class must have run its "<init>" and the method must be defined. An "<init>" is
    // therefore first found through lookupStatic, which does not ask for a constructed class.
    if (!constructed_.count(instance) || !methods_.count(key)) {
        noteMissing(key);
        return 0;
    }
    return idOf(key);
}

JavaValue HostActivity::invoke(int methodId, const JavaArgs& args) {
    // Ids start at 1: id 3 reads ids_[2]. The 0 of a failed lookup, or an id never given out,
    // yields an empty value instead of a call.
    if (methodId <= 0 || static_cast<size_t>(methodId) > ids_.size()) return JavaValue();
    auto found = methods_.find(ids_[static_cast<size_t>(methodId) - 1]);
    return found == methods_.end() ? JavaValue() : found->second(args);
}

int HostActivity::idOf(const Key& key) {
    auto found = idByKey_.find(key);
    // The same key keeps its id for the life of the object, so repeated lookups do not grow ids_.
    if (found != idByKey_.end()) return found->second;
    ids_.push_back(key);
    // Taken after the push, so the first id is 1 and 0 stays free to mean not found. Entries of
    // ids_ must not be removed or reordered.
    const int id = static_cast<int>(ids_.size());
    idByKey_[key] = id;
    return id;
}

void HostActivity::noteMissing(const Key& key) {
    // The set filters repeats while the vector keeps the order of first failure.
    if (!missingSeen_.insert(key).second) return;
    missing_.push_back(std::get<0>(key) + "." + std::get<1>(key) + " " + std::get<2>(key));
}

}  // namespace host
