#pragma once

// The scene creators the scene manager knows, registered once by the launch step before
// the first scene runs. Each screen adds its own line to registerAll(); an id without a
// creator (a screen of a later subsystem) stays unknown, so switching to it does nothing.
class GameScenes {
public:
    static void registerAll();
};
