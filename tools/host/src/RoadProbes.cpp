#include "RoadProbes.h"

#include "BoundControlFinder.h"
#include "HostWebView.h"
#include "RoadContext.h"
#include "TutorialAutoplay.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleTutoScene.h"
#include "engine/bridge/WebView.h"
#include "engine/node/Scene.h"
#include "engine/scenefile/TimelinePlayer.h"

namespace host {

namespace {

using Arguments = std::vector<std::string>;

// timeline <file>: the running timeline of the file's root anywhere under the running
// scene (a layer pushed over the contents is not the current contents layer).
class TimelineProbe : public RoadProbe {
public:
    explicit TimelineProbe(const std::string& file) : finder_(file, std::string()) {}
    ProbeAnswer answer(RoadContext& context) override {
        engine::Node* root = finder_.findRoot(context.runningScene());
        engine::TimelinePlayer* player = root ? engine::TimelinePlayer::of(root) : nullptr;
        if (!player) return {RoadProbes::kNoRoot, 0};
        const std::string running = player->runningTimelineName();
        return {running.empty() ? RoadProbes::kNoTimeline : running, 0};
    }

private:
    BoundControlFinder finder_;
};

// page: the web hub's current page, as a server path without its query.
class PageProbe : public RoadProbe {
public:
    ProbeAnswer answer(RoadContext& context) override {
        HostWebView& webView = context.webView();
        const HostWebView::Page* page = webView.currentPage();
        if (!page || !page->view || !page->view->isVisible()) return {RoadProbes::kNoPage, 0};
        return {HostWebView::pagePath(webView.shortUrl(page->url)), page->serial};
    }
};

// visit: how many times the road has entered the scene of the rule, this time included
// ("1" on the first entry). Asked only while in that scene, so each new scene change seen
// is a new entry.
class VisitProbe : public RoadProbe {
public:
    ProbeAnswer answer(RoadContext& context) override {
        const unsigned long long changes = context.sceneChangeCount();
        if (visits_ == 0 || changes != lastChange_) {
            ++visits_;
            lastChange_ = changes;
        }
        return {std::to_string(visits_), 0};
    }

private:
    unsigned long long visits_ = 0;
    unsigned long long lastChange_ = 0;
};

// phase: the battle's phase in force ("20"); "none" while there is no battle system.
class PhaseProbe : public RoadProbe {
public:
    ProbeAnswer answer(RoadContext&) override {
        BattleSystem* system = BattleSystem::existingSystem();
        return {system ? std::to_string(system->getPhase()) : RoadProbes::kNoBattle, 0};
    }
};

// tutorial-step: the tutorial's step while its overlay runs in scene 8; "none" otherwise.
class TutorialStepProbe : public RoadProbe {
public:
    ProbeAnswer answer(RoadContext&) override {
        if (!TutorialAutoplay::runningOverlay()) return {RoadProbes::kNoBattle, 0};
        return {std::to_string(BattleTutoScene::_step), 0};
    }
};

const std::vector<RoadProbeKind> kRoadProbes = {
    {"timeline", "<scene file>", 1,
     "the running timeline of the file's root under the running scene; \"none\" when none runs, \"absent\" "
     "without the root",
     [](const Arguments& a, std::string*) -> std::unique_ptr<RoadProbe> {
         return std::make_unique<TimelineProbe>(a[0]);
     }},
    {"page", "", 0, "the web hub's current page (\"mypage/index\", no query); \"none\" while none shows",
     [](const Arguments&, std::string*) -> std::unique_ptr<RoadProbe> { return std::make_unique<PageProbe>(); }},
    {"visit", "", 0,
     "how many times the road has entered the rule's scene, this time included (\"1\" the first time); a scene "
     "pushed over it and popped again makes a new entry",
     [](const Arguments&, std::string*) -> std::unique_ptr<RoadProbe> { return std::make_unique<VisitProbe>(); }},
    {"phase", "", 0, "the battle's phase in force (\"20\"); \"none\" without a battle",
     [](const Arguments&, std::string*) -> std::unique_ptr<RoadProbe> { return std::make_unique<PhaseProbe>(); }},
    {"tutorial-step", "", 0,
     "the tutorial's step (\"0\" to \"62\") while the tutorial battle runs; \"none\" otherwise. Its rules' steps "
     "(wait, tap, command) are the tutorial player's (--tuto play)",
     [](const Arguments&, std::string*) -> std::unique_ptr<RoadProbe> { return std::make_unique<TutorialStepProbe>(); }},
};

}  // namespace

const std::vector<RoadProbeKind>& RoadProbes::table() { return kRoadProbes; }

const RoadProbeKind* RoadProbes::find(const std::string& name) {
    for (const RoadProbeKind& kind : kRoadProbes)
        if (name == kind.name) return &kind;
    return nullptr;
}

std::string RoadProbes::names() {
    std::string text;
    for (const RoadProbeKind& kind : kRoadProbes) {
        if (!text.empty()) text += ", ";
        text += kind.name;
        if (*kind.arguments) text += std::string(" ") + kind.arguments;
    }
    return text;
}

}  // namespace host
