/*
 * Gives each test fresh directories and puts the engine's shared services back to their starting
 * state. Services register resets by name and may add hooks that learn the test's paths. setUp()
 * makes the directories, runs the resets, sets the roots and then calls the hooks; tearDown()
 * resets again before it deletes the files.
 */
#include "engine/testing/EngineTestEnv.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random48.h"
#include "engine/platform/Threads.h"
#include "engine/sched/Clock.h"
#include "engine/sched/MainThreadQueue.h"
#include "engine/testing/Journal.h"

namespace engine {

namespace {
struct Hooks {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::function<void()>>> resets;
    std::vector<std::function<void(const std::string&, const std::string&)>> roots;
};
Hooks& hooks() {
    // Never deleted, so code that runs during static destruction can still reach it.
    static Hooks* h = new Hooks();
    return *h;
}

std::string writeUnder(const std::string& root, const std::string& relative, const std::string& bytes) {
    std::filesystem::path p = std::filesystem::path(root) / relative;
    // Missing parent directories are created, and an existing file is replaced.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p.string();
}
}  // namespace

void registerTestReset(const char* name, std::function<void()> reset) {
    std::lock_guard<std::mutex> lock(hooks().mutex);
    // The first reset under a name stays; registering the name again does nothing, so repeated
    // calls do not make it run twice.
    for (auto& r : hooks().resets)
        if (r.first == name) return;
    hooks().resets.emplace_back(name, std::move(reset));
}

void runTestResets() {
    // Workers of the last test may still use the services about to be reset.
    Threads::resetForTests();
    // The resets run from a copy, outside the lock, because one that registers another reset would
    // otherwise lock the same mutex twice.
    std::vector<std::function<void()>> copy;
    {
        std::lock_guard<std::mutex> lock(hooks().mutex);
        // Reset in reverse order of creation: later singletons may hold earlier ones' objects.
        for (auto it = hooks().resets.rbegin(); it != hooks().resets.rend(); ++it) copy.push_back(it->second);
    }
    for (auto& r : copy) r();
    MainThreadQueue::shared().resetForTests();
    // Drained after the resets and the queue, so objects they autoreleased go now and not in the
    // next test.
    AutoreleasePool::drainMain();
    Random48::shared().resetForTests();
    SystemRandom::shared().resetForTests();
    Clock::resetForTests();
    Log::resetForTests();
    // Last, so entries recorded by the steps above do not show up in the next test.
    Journal::shared().resetForTests();
}

void EngineTestEnv::addRootsHook(std::function<void(const std::string&, const std::string&)> hook) {
    std::lock_guard<std::mutex> lock(hooks().mutex);
    hooks().roots.push_back(std::move(hook));
}

void EngineTestEnv::setUp() {
    // mkdtemp() writes the final name into this array, so it cannot be a string constant.
    char tmpl[] = "/tmp/vqtest-XXXXXX";
    char* dir = mkdtemp(tmpl);
    // mkdtemp() returns null on failure; the fixed directory is then used.
    base_ = dir ? dir : "/tmp/vqtest-fallback";
    writable_ = base_ + "/writable/";
    assets_ = base_ + "/assets/";
    std::filesystem::create_directories(writable_);
    std::filesystem::create_directories(assets_);
    // Before the roots are set, so that no reset can undo them.
    runTestResets();
    Files::shared().setWritablePath(writable_);
    Files::shared().setAssetRoot(assets_);
    std::vector<std::function<void(const std::string&, const std::string&)>> roots;
    {
        std::lock_guard<std::mutex> lock(hooks().mutex);
        roots = hooks().roots;
    }
    for (auto& h : roots) h(writable_, assets_);
}

void EngineTestEnv::tearDown() {
    runTestResets();
    std::error_code ec;
    // Nothing is deleted if setUp() never chose a directory. The error code overload reports a
    // failed delete without throwing.
    if (!base_.empty()) std::filesystem::remove_all(base_, ec);
}

std::string EngineTestEnv::writeAsset(const std::string& relative, const std::string& bytes) const {
    return writeUnder(assets_, relative, bytes);
}

std::string EngineTestEnv::writeWritable(const std::string& relative, const std::string& bytes) const {
    return writeUnder(writable_, relative, bytes);
}

}  // namespace engine
