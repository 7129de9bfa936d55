#pragma once

// The scene creators the scene manager knows, registered once by the launch step before
// the first scene runs. Each screen adds its own line to registerAll(); an id without a
// creator (a screen of a later subsystem) stays unknown, so switching to it does nothing.
// The one file of the shell that includes the other subsystems: each of their scene
// classes offers a registerScenes(SceneManager*) for the line here.
class GameScenes {
public:
    // Puts the battle's shell hooks in place (its housekeeping and the factory of its
    // view-side managers), before anything creates the battle system: at background, at the
    // web hub's first page, at the title's start press. Called by the launch step.
    static void installSubsystems();
    static void registerAll();
};
