#pragma once

#include <string>

#include "engine/node/Layer.h"
#include "engine/ui/EditBoxDelegate.h"

namespace engine {
class EditBox;
class TextLabel;
}  // namespace engine

// The debug download screen's address box: the "downloadUrl" setting, stored whenever
// editing ends.
class DebugDlEditBoxTest : public engine::Layer, public engine::EditBoxDelegate {
public:
    static constexpr int kMaxLength = 255;

    static DebugDlEditBoxTest* create();
    bool init() override;

    // Shows the address the download would fetch for a stored value.
    void showStoredValue(const std::string& stored);
    void setStatus(const std::string& text);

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
