/*
 * Finds the alert layers in a scene and reports the newly arrived ones with their message and
 * kind. Each poll walks the whole node tree, rebuilds shown_ with every alert found, and compares
 * the alerts by pointer with those of the previous poll. A null scene empties both lists, so an
 * alert seen again later counts as new.
 */
#include "AlertWatcher.h"

#include <algorithm>

#include "app/server/ServerAlerts.h"
#include "app/framework/VQAlertLayer.h"
#include "engine/text/TextLabel.h"

namespace host {

namespace {

void collect(engine::Node* node, std::vector<VQAlertLayer*>& out) {
    if (auto* alert = dynamic_cast<VQAlertLayer*>(node)) out.push_back(alert);
    for (engine::Node* child : node->getChildren()) collect(child, out);
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::vector<AlertSeen> AlertWatcher::poll(engine::Node* scene) {
    std::vector<VQAlertLayer*> now;
    if (scene) collect(scene, now);
    std::vector<AlertSeen> arrived;
    shown_.clear();
    for (VQAlertLayer* alert : now) {
        AlertSeen seen;
        if (engine::TextLabel* label = alert->getMessageLabel()) seen.message = label->getString();
        seen.kind = kindOf(seen.message);
        shown_.push_back(Shown{alert, seen.kind});
        // An alert that stays open keeps its up-to-date kind in shown_ but is reported only once.
        if (std::find(present_.begin(), present_.end(), alert) != present_.end()) continue;
        arrived.push_back(std::move(seen));
    }
    present_.assign(now.begin(), now.end());
    return arrived;
}

std::string AlertWatcher::kindOf(const std::string& message) {
    using Style = ServerAlerts::Style;
    if (message == ServerAlerts::storeText()) return "store";
    if (message == ServerAlerts::contactText()) return "contact";
    for (Style style : {Style::PLAIN, Style::CONFIRM}) {
        const std::string retry = ServerAlerts::retryText(style);
        // The bare retry text must match whole; with an error part after it the alert is a "code".
        if (message == retry) return "retry";
        if (startsWith(message, retry + "\n \nerror:")) return "code";
    }
    return "other";
}

}  // namespace host
