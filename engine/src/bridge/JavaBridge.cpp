/*
 * Looks up and calls Java methods through a replaceable backend, a FakeJavaBackend unless another
 * is set, and journals each lookup and call. The find methods return a JavaMethod that holds the
 * backend's id and the names used to look it up. The typed call methods pass it to call() and
 * convert the resulting JavaValue to a C++ type.
 */
#include "engine/bridge/JavaBridge.h"

#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/FakeJavaBackend.h"
#include "engine/testing/Journal.h"

namespace engine {

namespace {
const char* kCategory = "java";

// Joins the type codes with commas: an int and a string give "I,String", and no arguments give an
// empty string. The journal thus shows what kinds were passed, not their values.
std::string argumentKinds(const JavaArgs& args) {
    std::string kinds;
    for (const auto& a : args) {
        if (!kinds.empty()) kinds += ",";
        kinds += a.typeName();
    }
    return kinds;
}
}  // namespace

JavaBridge& JavaBridge::shared() {
    static JavaBridge* bridge = [] {
        auto* b = new JavaBridge();
        registerTestReset("JavaBridge", [] { JavaBridge::shared().resetForTests(); });
        return b;
    }();
    return *bridge;
}

JavaBridge::JavaBridge() : backend_(std::make_shared<FakeJavaBackend>()) {}

int JavaBridge::onLoad(void* vm) {
    vm_ = vm;
    Journal::shared().record(kCategory, "load", {{"version", std::to_string(kJavaVersion)}});
    return kJavaVersion;
}

void JavaBridge::setBackend(std::shared_ptr<JavaBackend> backend) {
    // Null installs a new fake, so backend_ is never null and the lookups and calls use it without
    // a check. Methods found earlier carry ids from the backend being replaced.
    backend_ = backend ? std::move(backend) : std::make_shared<FakeJavaBackend>();
}

JavaMethod JavaBridge::findStaticMethod(const std::string& className, const std::string& name,
                                        const std::string& signature) {
    // The names are kept whether or not the lookup succeeds, so call() can still journal which
    // method was meant. The instance stays empty here, as the class name does for instance
    // methods; call() leaves the empty one out of its record.
    JavaMethod m{backend_->lookupStatic(className, name, signature), className, "", name, signature};
    Journal::shared().record(kCategory, "lookup",
                             {{"class", className},
                              {"name", name},
                              {"signature", signature},
                              {"found", m.valid() ? "true" : "false"}});
    return m;
}

JavaMethod JavaBridge::findInstanceMethod(const std::string& instance, const std::string& name,
                                          const std::string& signature) {
    JavaMethod m{backend_->lookupInstance(instance, name, signature), "", instance, name, signature};
    Journal::shared().record(kCategory, "lookup",
                             {{"instance", instance},
                              {"name", name},
                              {"signature", signature},
                              {"found", m.valid() ? "true" : "false"}});
    return m;
}

// resultKind goes to the journal only; the conversion is done by the typed method that called
// this.
JavaValue JavaBridge::call(const JavaMethod& method, const JavaArgs& args, const char* resultKind) {
    Journal::Fields fields;
    if (!method.className.empty()) fields.emplace_back("class", method.className);
    if (!method.instance.empty()) fields.emplace_back("instance", method.instance);
    fields.emplace_back("name", method.name);
    fields.emplace_back("signature", method.signature);
    fields.emplace_back("args", argumentKinds(args));
    fields.emplace_back("result", resultKind);
    fields.emplace_back("valid", method.valid() ? "true" : "false");
    Journal::shared().record(kCategory, "call", std::move(fields));
    // Checked after the record is written, so a call on a method that was not found shows up with
    // valid=false. The backend is not reached and the caller converts a default JavaValue.
    if (!method.valid()) return JavaValue();
    return backend_->invoke(method.id, args);
}

void JavaBridge::callVoid(const JavaMethod& method, const JavaArgs& args) { call(method, args, "V"); }

bool JavaBridge::callBool(const JavaMethod& method, const JavaArgs& args) {
    return call(method, args, "Z").asBool();
}

int JavaBridge::callInt(const JavaMethod& method, const JavaArgs& args) { return call(method, args, "I").asInt(); }

long long JavaBridge::callLong(const JavaMethod& method, const JavaArgs& args) {
    return call(method, args, "J").asLong();
}

std::string JavaBridge::callString(const JavaMethod& method, const JavaArgs& args) {
    return call(method, args, "String").asString();
}

void JavaBridge::resetForTests() {
    vm_ = nullptr;
    backend_ = std::make_shared<FakeJavaBackend>();
}

}  // namespace engine
