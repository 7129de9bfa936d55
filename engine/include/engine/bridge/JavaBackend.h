#pragma once

#include <string>

#include "engine/bridge/JavaValue.h"

namespace engine {

// What the bridge needs of a Java runtime. The device build supplies one over JNI;
// here the fake registry (engine/testing/FakeJavaBackend.h) is the only one.
class JavaBackend {
public:
    virtual ~JavaBackend() = default;

    // Method ids are above 0; 0 means the class, instance or method is unknown.
    virtual int lookupStatic(const std::string& className, const std::string& name, const std::string& signature) = 0;
    virtual int lookupInstance(const std::string& instance, const std::string& name, const std::string& signature) = 0;
    virtual JavaValue invoke(int methodId, const JavaArgs& args) = 0;
};

}  // namespace engine
