#pragma once

#include "engine/bridge/JavaBridge.h"

// How the game's bridges reach the Java side: a method looked up by its exact class,
// name and signature, with a failed lookup written to the platform log (debug priority)
// under the calling bridge's own tag. Callers answer their default for an invalid method.
class JavaCall {
public:
    // The activity whose statics carry the progress indicator, dialogs and surface calls.
    static constexpr const char* kActivityClass = "com/halvex/grenmoorTales/Pommelin";

    // Logs "Failed to get method id of <name>" when the method is missing.
    static engine::JavaMethod findStatic(const char* tag, const char* className, const char* name,
                                         const char* signature);
    // Makes an object of the class through its "<init>" "()V" constructor and finds the
    // method on it; the new object is reached under its class name. Without a VM the
    // environment cannot be had: logs "Failed to get the environment using GetEnv()".
    static engine::JavaMethod findOnNewInstance(const char* tag, const char* className, const char* name,
                                                const char* signature);
    static engine::JavaBridge& bridge() { return engine::JavaBridge::shared(); }
};
