/*
 * Turns the labels of two screen layers into trace lines by polling. Each call looks for the layer
 * in the running scene's contents stack and compares its text with what the last call remembered.
 * When a layer is gone its memory is cleared, so the same text is reported again once the screen
 * returns.
 */
#include "ScreenTextWatcher.h"

#include "app/framework/VQScene.h"
#include "app/screens/DownloadLayer.h"
#include "app/screens/MaintenanceLayer.h"
#include "engine/core/RefArray.h"
#include "engine/text/TextLabel.h"

namespace host {

namespace {

template <class Layer>
Layer* contentsLayerOf(engine::Scene* running) {
    auto* scene = dynamic_cast<VQScene*>(running);
    const engine::RefArray* stack = scene ? scene->getContentsLayerStack() : nullptr;
    for (size_t i = 0; stack && i < stack->count(); ++i)
        if (auto* layer = stack->atAs<Layer>(i)) return layer;
    return nullptr;
}

std::string textOf(const engine::TextLabel* label) { return label ? label->getString() : std::string(); }

}  // namespace

std::vector<std::string> ScreenTextWatcher::poll(engine::Scene* running) {
    std::vector<std::string> lines;
    if (DownloadLayer* download = contentsLayerOf<DownloadLayer>(running)) {
        const std::string files = textOf(download->getGaugeByDownloadFiles());
        // While getDownload() is null, files_ stays unchanged, so the pending text is still
        // reported later.
        if (files != files_ && download->getDownload()) {
            files_ = files;
            lines.push_back("download " + files);
        }
        const bool full = textOf(download->getGaugePer()) == "100.00%";
        // Polls reading 100.00% twice running give one line.
        if (full && !full_) lines.push_back("download 100.00%");
        full_ = full;
    } else {
        files_.clear();
        full_ = false;
    }
    if (MaintenanceLayer* maintenance = contentsLayerOf<MaintenanceLayer>(running)) {
        const std::string text = textOf(maintenance->getMessageLabel());
        const std::string first = text.substr(0, text.find('\n'));
        // The whole text is compared, so a change below the first line repeats that line.
        if (text != maintenance_) {
            maintenance_ = text;
            lines.push_back("maintenance: " + first);
        }
    } else {
        maintenance_.clear();
    }
    return lines;
}

}  // namespace host
