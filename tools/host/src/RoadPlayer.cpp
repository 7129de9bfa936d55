#include "RoadPlayer.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "HostActivity.h"
#include "RoadFile.h"
#include "RoadScriptPlayer.h"
#include "SecretMask.h"
#include "TracingTransport.h"
#include "app/server/Base64.h"
#include "app/data/GameSettings.h"
#include "app/launch/LaunchEntryPoints.h"
#include "app/server/ServerBaseUrl.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/bridge/WebView.h"
#include "engine/bridge/WebViewKit.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Threads.h"
#include "engine/net/HttpClient.h"
#include "engine/node/Scene.h"
#include "engine/node/TypeName.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/sched/Clock.h"
#include "engine/testing/Journal.h"

namespace host {

namespace {

// What the load hook is handed for the VM: only its being there matters to the bridge.
int g_vmStandIn = 0;

// No space after the comma, the form in which an expect line takes its scene ids.
std::string joined(const std::vector<int>& ids) {
    std::string text;
    for (int id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ",") + item;
    return text;
}

// A line of more than 80 bytes keeps its first 77 and gets three dots, so the result is never
// longer than 80. Text without a newline is taken as one line.
std::string firstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    return line.size() > 80 ? line.substr(0, 77) + "..." : line;
}

// "error_cd 0", or why the reply could not be read.
std::string replySummary(const TransferRecord& record) {
    if (!record.finished) return "transfer failed (" + record.error + ")";
    // Status 200 is left unsaid. Any other goes in front of what follows, as in "http 500, no
    // error_cd", because the body is still read.
    std::string summary = record.status == 200 ? std::string() : "http " + std::to_string(record.status) + ", ";
    std::string decoded;
    if (!base64DecodeText(record.replyBody, decoded)) return summary + "reply is not Base64";
    // Opened before the document is created, so that what create leaves to the autorelease pool is
    // gone when this returns. The summary is a string of its own and outlives it.
    engine::PoolScope pool;
    engine::JsonDocument* document = engine::JsonDocument::create(decoded);
    if (!document || !document->root().isObject()) return summary + "reply is not a JSON object";
    engine::JsonNode code = document->root().member("error_cd");
    if (!code.valid()) return summary + "no error_cd";
    // The code may come as a number or as a string; both end up as text.
    return summary + "error_cd " + (code.isNumber() ? std::to_string(code.asInt64()) : code.string());
}

}  // namespace

RoadPlayer::RoadPlayer(HostOptions options, std::FILE* trace)
    : options_(std::move(options)), out_(trace) {
    memory_.sendFriendRequest = options_.friendChoice == "send";
}

// The HTTP client is shared and outlives the player, so the tracing transport is taken out of it
// here.
RoadPlayer::~RoadPlayer() {
    engine::HttpClient::shared().setTransport(nullptr);
    // Only a temporary directory made by setUp is removed; one named in the options stays with its
    // contents.
    if (ownsDataDir_) {
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
}

// The one way into the trace: it masks the line, puts the frame number in front and flushes, so
// the lines written so far survive a crash. It also restarts the quiet time that play and checkEnd
// measure, so any traced event holds both of them back.
void RoadPlayer::trace(const std::string& line) {
    std::fprintf(out_, "%6llu  %s\n", frames_, SecretMask::masked(line).c_str());
    std::fflush(out_);
    lastActivity_ = frames_;
}

// Cuts the server's base off the front of a URL. A URL elsewhere stays whole, and so does every
// URL while the base is empty.
std::string RoadPlayer::shortUrl(const std::string& url) const {
    const std::string& base = ServerBaseUrl::get();
    return url.compare(0, base.size(), base) == 0 ? url.substr(base.size()) : url;
}

void RoadPlayer::tap(const std::string& what, const engine::Vec2& at) {
    std::ostringstream line;
    line << what << " at (" << at.x << ", " << at.y << ")";
    // Traced before the touch goes out, so whatever the touch sets off appears below it.
    trace(line.str());
    touch(at);
}

void RoadPlayer::touch(const engine::Vec2& at) { engine::TouchDispatcher::shared().tap(at); }

double RoadPlayer::now() const { return engine::Clock::monotonic(); }

// Builds the script player and fills in the options that were not given. With no road asked for it
// returns true and leaves road_ null, and the run then only watches the game.
bool RoadPlayer::loadRoad(std::string* error) {
    const std::string opening = options_.openingRoad();
    if (options_.roadFile.empty() && opening.empty() && options_.openScene <= 0) return true;
    RoadScript script;
    if (!options_.roadFile.empty() && !RoadFile::load(options_.roadFile, &script, error)) return false;
    const std::string title = options_.titleAction.empty() ? script.title : options_.titleAction;
    if (!title.empty() && !RoadFile::addTitleAction(title, &script, error)) return false;
    // The shorthands come first: the title's own steps follow them.
    if (options_.openScene > 0 && !RoadFile::addOpenScene(options_.openScene, &script, error)) return false;
    // Added last, so it plays first. The final order is the opening rules, then open-scene, then
    // the title action, then the file's own rules.
    if (!opening.empty() && !RoadFile::addOpeningRules(opening, "--dev-menu", &script, error)) return false;
    // The options say it over the file.
    if (options_.expectScenes.empty()) options_.expectScenes = script.expectScenes;
    if (options_.expectRequests.empty()) options_.expectRequests = script.expectRequests;
    // The two ends are taken as a pair. If the options name either one, both of the file's are
    // ignored; otherwise a page from one side and an alert from the other could be expected
    // together.
    if (options_.expectEndPage.empty() && options_.expectEndAlert.empty()) {
        options_.expectEndPage = script.expectEndPage;
        options_.expectEndAlert = script.expectEndAlert;
    }
    if (options_.expectBattle.empty()) options_.expectBattle = script.expectBattle;
    if (options_.commandPolicy.empty()) options_.commandPolicy = script.battlePolicy;
    // A negative number means the option was not given, since 0 is a valid seed.
    if (options_.battleSeed < 0) options_.battleSeed = script.battleSeed;
    if (options_.suspendAtPhase < 0) options_.suspendAtPhase = script.suspendAtPhase;
    if (options_.giveUpAfter < 0) options_.giveUpAfter = script.giveUpAfter;
    if (options_.continueChoice.empty()) options_.continueChoice = script.continueChoice;
    // Rules on the tutorial-step probe are also collected for the tutorial watcher, keyed by step
    // number. They stay in the script as well.
    for (const RoadScript::WhenRule& when : script.whens) {
        if (when.probeName != std::string("tutorial-step")) continue;
        TutorialAutoplay::Rule rule;
        // At most three digits pass, so std::stoi gets 0 to 999. A rule whose words or value do
        // not fit is passed over without an error, and a later rule for the same number replaces
        // an earlier one.
        if (TutorialAutoplay::ruleByWords(when.stepWords, rule) && !when.value.empty() &&
            when.value.find_first_not_of("0123456789") == std::string::npos && when.value.size() < 4)
            tutorialRules_[std::stoi(when.value)] = rule;
    }
    // Read before the script is moved away on the next line. Anything but "stop", an empty choice
    // included, means that alerts are answered.
    const std::string alerts = options_.alerts.empty() ? script.alerts : options_.alerts;
    road_ = std::make_unique<RoadScriptPlayer>(std::move(script), alerts != "stop");
    return true;
}

// The order matters: the road comes first because it fills in options used below, and the writable
// path is set before the settings are stored. The error pointer must not be null.
bool RoadPlayer::setUp(std::string* error) {
    if (!loadRoad(error)) return false;
    BattleWatcher::Settings battle;
    if (!options_.commandPolicy.empty() && !BattleCommandChooser::policyByName(options_.commandPolicy, battle.policy)) {
        *error = "unknown command policy " + options_.commandPolicy;
        return false;
    }
    battle.seed = options_.battleSeed;
    battle.suspendAtPhase = options_.suspendAtPhase;
    battle.giveUpAfter = options_.giveUpAfter;
    if (!options_.continueChoice.empty()) ContinueAutoplay::readChoice(options_.continueChoice, &battle.continueChoice);
    battle_ = std::make_unique<BattleWatcher>(battle, [this](const std::string& line) { trace(line); });
    // The watcher is made even when the tutorial option is empty, only not enabled, so step can
    // call it without a null check.
    TutorialWatcher::Settings tutorial;
    tutorial.enabled = !options_.tuto.empty();
    if (tutorial.enabled && !TutorialAutoplay::modeByName(options_.tuto, tutorial.mode)) {
        *error = "unknown tutorial mode " + options_.tuto;
        return false;
    }
    tutorial.rules = tutorialRules_;
    tutorial.seed = options_.battleSeed;
    tutorial_ = std::make_unique<TutorialWatcher>(tutorial, [this](const std::string& line) { trace(line); });
    // A run may last long; nothing reads the journal here.
    engine::Journal::shared().setEnabled(false);

    dataDir_ = options_.dataDir;
    if (dataDir_.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "host-data-XXXXXX").string();
        // mkdtemp writes the final name over the X's in the string itself, so pattern holds the
        // real path afterwards.
        if (!mkdtemp(pattern.data())) {
            *error = "cannot make a temporary data directory";
            return false;
        }
        dataDir_ = pattern;
        // Set only once the directory exists and is the player's own; the destructor deletes
        // whatever this flag covers.
        ownsDataDir_ = true;
    }
    std::error_code made;
    // The error code is not looked at, because the check below decides. It also catches a path
    // that exists but is a plain file.
    std::filesystem::create_directories(dataDir_, made);
    if (!std::filesystem::is_directory(dataDir_)) {
        *error = "cannot use " + dataDir_ + " as the data directory";
        return false;
    }
    if (!options_.assetsDir.empty() && !std::filesystem::is_directory(options_.assetsDir)) {
        *error = "no assets directory " + options_.assetsDir;
        return false;
    }
    // Made absolute so that the path keeps its meaning if the working directory changes.
    engine::Files::shared().setWritablePath(std::filesystem::absolute(dataDir_).string());
    if (!options_.assetsDir.empty())
        engine::Files::shared().setAssetRoot(std::filesystem::absolute(options_.assetsDir).string());
    seedSoundTable();

    if (options_.fast) {
        // Game time moves by whole frames, so every timed rule plays the same on any machine.
        engine::Clock::useManual(true);
        // Manual time starts at the present wall-clock time, in seconds with a fraction, not at
        // zero.
        engine::Clock::set(std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
        engine::Director::shared().setAdvancesClock(true);
    }

    HostConfig config;
    if (!options_.configFile.empty() && !config.load(options_.configFile, error)) return false;
    activity_ = std::make_shared<HostActivity>(config);
    activity_->setNotice([this](const std::string& line) { trace("activity " + line); });
    // Has to be in place before run calls the launch entry points, which reach the platform
    // through this bridge.
    engine::JavaBridge::shared().setBackend(activity_);

    if (!options_.server.empty() && !ServerBaseUrl::set(options_.server)) {
        *error = "server " + options_.server + " refused: https, or plain http to a loopback host only";
        return false;
    }
    if (!options_.token.empty()) {
        GameSettings::setString(GameSettings::PRE_REQUEST_DATA, options_.token);
        // Flushed now, so the token is already in the store when the game starts.
        if (!GameSettings::flush()) {
            *error = "cannot write the settings store in " + dataDir_;
            return false;
        }
    }

    if (!options_.settings.empty()) {
        engine::Settings& settings = engine::Settings::shared();
        for (const auto& [key, value] : options_.settings) {
            // The type follows from the text: "true" and "false" are stored as bool, one to nine
            // digits as int, the rest as string. So "42" is a number, while "-5", an empty value
            // and a ten-digit number are strings.
            if (value == "true" || value == "false") {
                settings.setBool(key, value == "true");
            } else if (!value.empty() && value.size() < 10 && value.find_first_not_of("0123456789") == std::string::npos) {
                settings.setInt(key, std::atoi(value.c_str()));
            } else {
                settings.setString(key, value);
            }
        }
        if (!settings.flush()) {
            *error = "cannot write the settings store in " + dataDir_;
            return false;
        }
    }

    webView_.install();
    // Comes after the server option has been applied, so the web view gets the base that is really
    // in use.
    webView_.setServerBase(ServerBaseUrl::get());
    webView_.setListsLinks(options_.verbose);
    webView_.setNotice([this](const std::string& line) { trace(line); });
    return true;
}

// Exit codes: 2 when setup fails, otherwise the verdict's 0 or 1. A setup error goes to stderr and
// leaves no trace line.
int RoadPlayer::run() {
    std::string error;
    if (!setUp(&error)) {
        std::fprintf(stderr, "host: %s\n", SecretMask::masked(error).c_str());
        return 2;
    }
    trace("start surface " + std::to_string(options_.width) + "x" + std::to_string(options_.height) + ", server " +
          ServerBaseUrl::get() + (options_.token.empty() ? ", no account token" : ", account token seeded") +
          (options_.fast ? ", fast" : "") + (road_ ? ", autoplay" : ""));

    // Same order as on a device, where the library's load hook runs before the renderer's first
    // call.
    JNI_OnLoad(&g_vmStandIn, nullptr);
    Java_com_halvex_grenmoorTales_PommelinRenderer_nativeInit(nullptr, nullptr, options_.width, options_.height);

    // The launch step has set the transport up (its CA bundle included); watch it from here.
    engine::HttpClient& http = engine::HttpClient::shared();
    webView_.setCaFile(http.transport()->caFile());
    transport_ = std::make_shared<TracingTransport>(http.transport());
    http.setTransport(transport_);
    scenes_.watchUnbuiltScenes();
    // Taken as the starting count, so cookies deleted during launch bring no trace line later.
    cookieDeletions_ = engine::WebViewKit::shared().cookieDeletions();
    // Traces what the launch itself brought about, before the first frame runs.
    observe();

    using Clock = std::chrono::steady_clock;
    Clock::time_point next = Clock::now();
    while (end_ == End::NONE) {
        step();
        if (!options_.fast) {
            // The next deadline is counted from the last deadline and not from the present, so
            // small oversleeps do not add up.
            next += std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(engine::Director::shared().animationInterval()));
            const Clock::time_point now = Clock::now();
            if (next > now)
                std::this_thread::sleep_until(next);
            else
                next = now;  // a slow frame is not made up for
        }
    }
    return verdict();
}

void RoadPlayer::step() {
    if (options_.fast) {
        // Every answer lands on the next frame, however long it took.
        engine::HttpClient::shared().waitIdle();
        webView_.settle();
        // Workers (the asset download) run in real time: frames keep pace with them.
        if (engine::Threads::runningWorkers() > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(engine::Director::shared().animationInterval()));
    }
    webView_.pump();
    engine::Director::shared().step();
    // Counted before observing, so trace lines carry the number of the frame that caused them.
    ++frames_;
    // Comes before the watchers, which are handed the running scene's id.
    observe();
    // Every frame, without the quiet time of the road's steps: a battle does not wait.
    battle_->afterFrame(scenes_.runningId());
    tutorial_->afterFrame(scenes_.runningId());
    // Ends the run before the road gets its turn, so no further tap follows a stuck tutorial.
    if (!tutorial_->failure().empty()) {
        end_ = End::TUTORIAL_STUCK;
        return;
    }
    if (battle_->suspendDue()) {
        // The game quick-saves in its background handler; then the process is gone.
        engine::Application::shared().enterBackground();
        end_ = End::SUSPENDED;
        return;
    }
    // The road acts before the end is checked. A step that traces renews the activity mark, which
    // keeps checkEnd from taking the same frame for a settled end.
    play();
    checkEnd();
}

// Finds what changed since the last call and traces it. Transfers come first, so a reply appears
// above the scene or alert it led to.
void RoadPlayer::observe() {
    observeTransfers();
    for (const SceneChange& change : scenes_.poll()) {
        // Only a built scene counts as a change and is reported to the road. One that was
        // requested but not built gets a trace line and nothing more.
        if (change.built) {
            ++sceneChanges_;
            if (road_) road_->sceneEntered(change.id);
            trace("scene " + std::to_string(change.id) + " " + change.name);
        } else {
            engine::Scene* running = scenes_.runningScene();
            trace("scene " + std::to_string(change.id) + " requested, not built; stays on " +
                  (running ? engine::typeNameOf(running) : std::string("nothing")));
        }
    }
    for (const AlertSeen& alert : alerts_.poll(scenes_.runningScene())) {
        // Kept after the alert has gone, because verdict names it. With several new alerts in one
        // frame the last one counts.
        lastAlertKind_ = alert.kind;
        trace("alert " + alert.kind + ": " + firstLine(alert.message));
    }
    for (const std::string& line : screenTexts_.poll(scenes_.runningScene())) trace(line);
    observeMusic();
    observeCookies();
    // Sampled after the scene and alert polls, so the probes answer for the frame just traced.
    if (road_) road_->sample(*this);
    observeLog();
}

void RoadPlayer::seedSoundTable() {
    // A device holds the sound table once its assets are downloaded; the host's roads never
    // download, so the pack's table stands in for it. A table already there is kept.
    if (options_.assetsDir.empty()) return;
    const std::filesystem::path from = std::filesystem::path(options_.assetsDir) / kSoundTable;
    const std::filesystem::path to = std::filesystem::path(dataDir_) / "AppData" / kSoundTable;
    std::error_code ignored;
    // Errors are ignored throughout: without a table to copy the run simply goes on, and setup
    // does not fail.
    if (!std::filesystem::is_regular_file(from, ignored) || std::filesystem::exists(to, ignored)) return;
    std::filesystem::create_directories(to.parent_path(), ignored);
    std::filesystem::copy_file(from, to, ignored);
}

void RoadPlayer::observeMusic() {
    const std::string& music = engine::AudioEngine::shared().currentMusic();
    // Compared by name, so starting the same track again leaves no line.
    if (music == lastMusic_) return;
    lastMusic_ = music;
    trace("music " + (music.empty() ? std::string("none") : music));
}

void RoadPlayer::observeCookies() {
    const size_t deletions = engine::WebViewKit::shared().cookieDeletions();
    // Only the change in the count matters: several deletions since the last call give a single
    // line.
    if (deletions == cookieDeletions_) return;
    cookieDeletions_ = deletions;
    trace("webview cookies deleted");
}

void RoadPlayer::observeTransfers() {
    // Null until run has wrapped the launch's transport.
    if (!transport_) return;
    for (const TransferRecord& record : transport_->takeRecords()) {
        const std::string path = SecretMask::masked(shortUrl(record.url));
        // Stored shortened and masked, and that is the form an expected request has to match. A
        // failed transfer is listed too.
        requests_.push_back(path);
        trace("request " + record.method + " " + path + " -> " + replySummary(record));
    }
}

void RoadPlayer::observeLog() {
    std::vector<engine::LogLine> lines = engine::Log::lines();
    // Emptied after the copy, so the next frame does not print the same lines again.
    engine::Log::clear();
    for (const engine::LogLine& line : lines) {
        const bool error = line.priority >= engine::LogPriority::ERROR;
        if (!options_.verbose && !error) continue;
        std::string text = line.tag + ": " + line.text;
        // Without verbose only errors are printed, and each text once per run, so an error
        // repeated every frame does not flood the output. The set is left alone in verbose mode,
        // where repeats are shown.
        if (!options_.verbose && !loggedOnce_.insert(text).second) continue;
        std::fprintf(stderr, "log %d %s\n", static_cast<int>(line.priority), SecretMask::masked(text).c_str());
    }
}

// True while something is under way that may change the screen by itself, or while touches are
// switched off and a tap would be lost. Needs activity_, so it can be called only after setUp.
bool RoadPlayer::isBusy() const {
    const engine::Director& director = engine::Director::shared();
    return engine::HttpClient::shared().pendingCount() > 0 || webView_.isBusy() || director.hasPendingChange() ||
           director.isInTransition() || activity_->isProgressShown() || engine::Threads::runningWorkers() > 0 ||
           !engine::TouchDispatcher::shared().isDispatchEnabled();
}

void RoadPlayer::play() {
    if (!road_ || end_ != End::NONE || isBusy() ||
        frames_ - lastActivity_ < static_cast<unsigned long long>(kTapDelayFrames))
        return;
    road_->act(*this, alerts_.shown());
}

// An alert takes precedence over a page beneath it. If neither is showing, endPage_ stays empty
// and verdict says only that the road file ended the run. An end that is already set is kept.
void RoadPlayer::endRoad() {
    if (end_ != End::NONE) return;
    end_ = End::SCRIPTED;
    if (alerts_.anyShown()) {
        endedOnAlert_ = true;
        return;
    }
    const HostWebView::Page* page = webView_.currentPage();
    if (page && page->view && page->view->isVisible()) endPage_ = HostWebView::pagePath(shortUrl(page->url));
}

void RoadPlayer::checkEnd() {
    if (end_ != End::NONE) return;
    if (engine::Director::shared().ended()) {
        end_ = End::APP_ENDED;
        return;
    }
    // Tested before isBusy, so a run whose request or worker never finishes still stops at the
    // limit.
    if (frames_ >= options_.maxFrames) {
        end_ = End::FRAME_LIMIT;
        return;
    }
    if (isBusy() || frames_ - lastActivity_ < static_cast<unsigned long long>(kSettleFrames)) return;
    if (alerts_.anyShown()) {
        end_ = End::ALERT;
        endedOnAlert_ = true;
        return;
    }
    const HostWebView::Page* page = webView_.currentPage();
    // A visible page that carries an autoplay link is not an end, since the road may still follow
    // the link. With neither an alert nor such a page the run goes on.
    if (page && page->view && page->view->isVisible() && !page->links.autoplayLink()) {
        end_ = End::PAGE;
        endPage_ = HostWebView::pagePath(shortUrl(page->url));
    }
}

// Names the end in the trace, then collects every unmet expectation before returning, so one run
// shows all its faults. An expectation left empty is not checked.
int RoadPlayer::verdict() {
    std::string how;
    switch (end_) {
        case End::PAGE: how = "on page " + endPage_ + " (no autoplay link)"; break;
        case End::ALERT: how = "on alert " + lastAlertKind_; break;
        case End::APP_ENDED: how = "by the application's end"; break;
        case End::FRAME_LIMIT: how = "at the frame limit"; break;
        case End::SCRIPTED:
            how = "by the road file" + (endedOnAlert_ ? " on alert " + lastAlertKind_
                                                      : endPage_.empty() ? std::string() : " on page " + endPage_);
            break;
        case End::SUSPENDED: how = "in the background at phase " + std::to_string(options_.suspendAtPhase); break;
        case End::TUTORIAL_STUCK: how = "with the tutorial stuck"; break;
        case End::NONE: how = "?"; break;
    }
    trace("road ended " + how + "; scenes " + joined(scenes_.passed()));

    std::vector<std::string> faults;
    // A road cut short in the background ends on no page and decides no battle.
    const bool suspended = end_ == End::SUSPENDED;
    // Put through the same pagePath as the page reached, so both sides are compared in the same
    // form.
    const std::string expectedPage = HostWebView::pagePath(options_.expectEndPage);
    const bool onPage = end_ == End::PAGE || (end_ == End::SCRIPTED && !endedOnAlert_);
    if (!suspended && !options_.expectEndPage.empty() && (!onPage || endPage_ != expectedPage))
        faults.push_back("expected to end on page " + expectedPage);
    if (!suspended && !options_.expectEndAlert.empty() && (!endedOnAlert_ || lastAlertKind_ != options_.expectEndAlert))
        faults.push_back("expected to end on alert " + options_.expectEndAlert);
    // The frame limit is a fault of its own only for a road with no expected end. If one is
    // expected, the checks above report it, and without a road the limit is an ordinary way to
    // stop.
    if (options_.expectEndPage.empty() && options_.expectEndAlert.empty() && end_ == End::FRAME_LIMIT && road_)
        faults.push_back("the road did not end within " + std::to_string(options_.maxFrames) + " frames");
    if (!suspended && !options_.expectBattle.empty() && battle_->outcome() != options_.expectBattle)
        faults.push_back("expected battle " + options_.expectBattle + ", " +
                         (battle_->outcome().empty() ? std::string("no battle ended") : "it ended " + battle_->outcome()));
    if (end_ == End::TUTORIAL_STUCK) faults.push_back(tutorial_->failure());
    if (options_.suspendAtPhase >= 0 && end_ != End::SUSPENDED)
        faults.push_back("expected to suspend at phase " + std::to_string(options_.suspendAtPhase));
    // The whole list must match, order included; an extra scene fails it as much as a missing one.
    if (!options_.expectScenes.empty() && scenes_.passed() != options_.expectScenes)
        faults.push_back("expected scenes " + joined(options_.expectScenes));
    if (!options_.expectRequests.empty() && requests_ != options_.expectRequests)
        faults.push_back("expected requests " + joined(options_.expectRequests) + ", sent " + joined(requests_));
    // Added as a likely reason for a run that went nowhere: the note a start step left behind when
    // it could not find the button.
    if (end_ == End::FRAME_LIMIT && !memory_.startProblem.empty())
        faults.push_back("start button: " + memory_.startProblem);
    // For information only; a missing method does not fail the road.
    if (options_.verbose)
        for (const std::string& missing : activity_->missingMethods()) trace("no platform method " + missing);

    if (faults.empty()) {
        trace("road as expected");
        return 0;
    }
    for (const std::string& fault : faults) trace("road failed: " + fault);
    return 1;
}

}  // namespace host
