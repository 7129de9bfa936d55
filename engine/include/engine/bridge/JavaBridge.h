#pragma once

#include <memory>
#include <string>

#include "engine/bridge/JavaBackend.h"
#include "engine/bridge/JavaValue.h"

namespace engine {

// A looked-up method; invalid when the lookup failed.
struct JavaMethod {
    int id = 0;
    std::string className;  // empty for a method found on a named instance
    std::string instance;   // empty for a static method
    std::string name;
    std::string signature;

    bool valid() const { return id > 0; }
};

// The native side's way into the activity's Java code. Every lookup and call is recorded
// in the journal (category "java") by class, name, signature and argument kinds; values
// stay out of it, since some are account data.
class JavaBridge {
public:
    // What the library's load hook answers: JNI 1.4.
    static constexpr int kJavaVersion = 0x10004;
    // The instance name under which the activity object is reached.
    static constexpr const char* kActivityInstance = "activity";

    static JavaBridge& shared();

    // The load hook's work: keeps the VM for every later call and answers kJavaVersion.
    int onLoad(void* vm);
    void* vm() const { return vm_; }
    JavaBackend& backend() const { return *backend_; }

    void setVM(void* vm) { vm_ = vm; }
    void setBackend(std::shared_ptr<JavaBackend> backend);

    // An invalid method when the class or method is missing; callers then answer their default.
    JavaMethod findStaticMethod(const std::string& className, const std::string& name, const std::string& signature);
    // A method of a named object, such as kActivityInstance.
    JavaMethod findInstanceMethod(const std::string& instance, const std::string& name, const std::string& signature);

    // Calling an invalid method does nothing and answers false, 0 or "".
    void callVoid(const JavaMethod& method, const JavaArgs& args = {});
    bool callBool(const JavaMethod& method, const JavaArgs& args = {});
    int callInt(const JavaMethod& method, const JavaArgs& args = {});
    long long callLong(const JavaMethod& method, const JavaArgs& args = {});
    std::string callString(const JavaMethod& method, const JavaArgs& args = {});

    // Forgets the VM and installs an empty fake registry, so every lookup fails.
    void resetForTests();

private:
    JavaBridge();
    JavaValue call(const JavaMethod& method, const JavaArgs& args, const char* resultKind);

    void* vm_ = nullptr;
    std::shared_ptr<JavaBackend> backend_;
};

}  // namespace engine
