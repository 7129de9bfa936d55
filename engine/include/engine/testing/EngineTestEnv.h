#pragma once

#include <functional>
#include <string>

namespace engine {

// Singletons register their reset here the first time they are created, so one
// call puts every one of them back to its initial state.
void registerTestReset(const char* name, std::function<void()> reset);
void runTestResets();

// The environment every engine and game test runs in: all singletons reset, the
// writable path and the packaged-asset root pointed at fresh temporary folders,
// the manual clock at its fixed start and the random generator at seed 0.
class EngineTestEnv {
public:
    void setUp();
    void tearDown();  // resets again and removes the temporary folders

    const std::string& writableRoot() const { return writable_; }  // ends in "/"
    const std::string& assetRoot() const { return assets_; }       // ends in "/"

    // Writes a file below the asset root or the writable root (folders created).
    std::string writeAsset(const std::string& relative, const std::string& bytes) const;
    std::string writeWritable(const std::string& relative, const std::string& bytes) const;

    // Hooks run after the reset in setUp, for modules that need the roots (files).
    static void addRootsHook(std::function<void(const std::string& writable, const std::string& assets)> hook);

private:
    std::string base_;
    std::string writable_;
    std::string assets_;
};

}  // namespace engine
