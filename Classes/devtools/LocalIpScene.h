#pragma once

#include "app/framework/VQScene.h"

namespace engine {
class RefObject;
enum class ControlEvent : unsigned;
}  // namespace engine

class EditBoxTest;

// Scene 41: the local address box with Reset and Back, built each time it enters the stage.
class LocalIpScene : public VQScene {
public:
    static LocalIpScene* create();
    ~LocalIpScene() override;
    void onEnter() override;

    EditBoxTest* getEditBoxLayer() const { return editBoxLayer_; }

    // Stores the game server's base URL, which the box shows as the development host.
    void touchUpResetButton(engine::RefObject* sender, engine::ControlEvent event);
    // Pushes a new title over this screen.
    void touchUpBackButton(engine::RefObject* sender, engine::ControlEvent event);

private:
    EditBoxTest* editBoxLayer_ = nullptr;  // a child
};
