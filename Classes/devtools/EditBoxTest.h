#pragma once

#include <string>

#include "engine/node/Layer.h"
#include "engine/ui/EditBoxDelegate.h"

namespace engine {
class EditBox;
class TextLabel;
}  // namespace engine

// The local address screen's box: the "localIp" setting, stored whenever editing ends.
// An empty value or the game server's base URL shows the development server host.
class EditBoxTest : public engine::Layer, public engine::EditBoxDelegate {
public:
    static constexpr int kMaxLength = 20;

    static EditBoxTest* create();
    bool init() override;

    // VQ_DEV_SERVER_HOST, a build setting.
    static std::string developmentServerHost();
    // Text and placeholder for a stored value.
    void showStoredValue(const std::string& stored);

    engine::EditBox* getEditBox() const { return editBox_; }
    engine::TextLabel* getStatusLabel() const { return statusLabel_; }

    void editBoxEditingDidBegin(engine::EditBox* box) override;
    void editBoxEditingDidEnd(engine::EditBox* box) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

private:
    engine::TextLabel* statusLabel_ = nullptr;  // children
    engine::EditBox* editBox_ = nullptr;
};
