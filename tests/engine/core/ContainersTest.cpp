/*
 * Exercises the insertion-ordered dictionary, the array and the random number sources through
 * their public calls. Container tests build their objects inside a PoolScope, so whatever no
 * container or explicit retain holds is released when the scope closes, and two of them compare
 * the live-object count around it to catch leaks. Dictionary tests keep a plain vector of the
 * expected keys beside the dictionary and compare the two. The shared random sources carry state
 * from call to call, so tests script or seed them before drawing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random48.h"
#include "support/EngineTest.h"

using namespace engine;

class Containers : public EngineTest {};

struct KeyOrderCase {
    const char* name;
    std::vector<std::string> ops;  // "+k" set, "-k" remove
    std::vector<std::string> expected;
};

TEST_F(Containers, DictionaryKeepsInsertionOrder) {
    const KeyOrderCase cases[] = {
        {"plain", {"+b", "+a", "+c"}, {"b", "a", "c"}},
        {"overwrite keeps place", {"+b", "+a", "+b"}, {"b", "a"}},
        {"remove", {"+b", "+a", "+c", "-a"}, {"b", "c"}},
        {"re-add moves to end", {"+b", "+a", "+c", "-b", "+b"}, {"a", "c", "b"}},
        {"remove missing", {"+a", "-z"}, {"a"}},
    };
    for (const auto& c : cases) {
        PoolScope pool;
        RefDict* d = RefDict::create();
        for (const auto& op : c.ops) {
            // The whole op, sign included, becomes the value, and only the key drops the sign:
            // "+b" is stored under "b".
            if (op[0] == '+') d->set(op.substr(1), StringValue::create(op));
            else d->remove(op.substr(1));
        }
        EXPECT_EQ(d->keys(), c.expected) << c.name;
        RefArray* keys = d->allKeys();
        // The sizes must match before the loop, which uses the same index on both lists.
        ASSERT_EQ(keys->count(), c.expected.size()) << c.name;
        for (size_t i = 0; i < keys->count(); ++i)
            EXPECT_EQ(keys->atAs<StringValue>(i)->value(), c.expected[i]) << c.name;
    }
}

TEST_F(Containers, DictionaryRefusesNullAndRetainsValues) {
    long before = RefObject::liveObjects();
    RefDict* d = nullptr;
    {
        PoolScope pool;
        d = RefDict::create();
        // The pool gives up its reference when the scope closes; this one keeps the dictionary
        // usable for the checks below it.
        d->retain();
        d->set("x", nullptr);
        d->set("v", IntValue::create(3));
    }
    EXPECT_EQ(d->count(), 1u);
    EXPECT_TRUE(Log::contains("null value refused"));
    EXPECT_EQ(d->getAs<IntValue>("v")->value(), 3);  // kept alive by the dictionary alone
    // Dropping the last reference frees the dictionary and with it the value 3, which brings the
    // count back to where it began.
    d->release();
    EXPECT_EQ(RefObject::liveObjects(), before);
}


// Keys given as literals, kept strings and moved strings, past the size where a table indexes
// them: every form finds and replaces the same entry, and a replaced value is released.
TEST_F(Containers, DictionaryKeyFormsMeetInOneEntry) {
    long before = RefObject::liveObjects();
    {
        PoolScope pool;
        RefDict* d = RefDict::create();
        d->reserve(4);  // less than it will hold: growth past a reserve still works
        std::vector<std::string> expected;
        for (int i = 0; i < 40; ++i) {
            std::string key = "a key long enough to live on the heap " + std::to_string(i);
            expected.push_back(key);
            if (i % 3 == 0) d->set(key.c_str(), IntValue::create(i));
            else if (i % 3 == 1) d->set(key, IntValue::create(i));
            else d->set(std::string(key), IntValue::create(i));
        }
        // The first pass picked the key form by i % 3 and this one picks it by i % 2, so over six
        // keys each way of inserting meets each way of replacing. Key 1, for example, goes in as a
        // kept string and is replaced through a C string.
        for (int i = 0; i < 40; ++i) {
            // A copy, since the move below may empty it while expected is still needed for the
            // comparisons.
            std::string key = expected[static_cast<size_t>(i)];
            if (i % 2 == 0) d->set(std::move(key), IntValue::create(100 + i));
            else d->set(key.c_str(), IntValue::create(100 + i));
        }
        EXPECT_EQ(d->keys(), expected);
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(d->getAs<IntValue>(expected[static_cast<size_t>(i)])->value(), 100 + i) << i;
        EXPECT_EQ(d->shallowCopy()->keys(), expected);
    }
    EXPECT_EQ(RefObject::liveObjects(), before);
}
// A reserve sizes the look-up table ahead of the keys, also over keys already set: lookups,
// replacements and removals agree with the insertion order whatever the count.
TEST_F(Containers, DictionaryReservedAheadFindsEveryKey) {
    struct ReserveCase { size_t setBefore; size_t reserved; size_t setAfter; };
    // In order: a roomy reserve nearly filled, one left almost empty, one made over five existing
    // keys, one smaller than the 20 keys already set, and one filled exactly.
    const ReserveCase cases[] = {{0, 96, 90}, {0, 96, 3}, {5, 40, 30}, {20, 9, 10}, {0, 9, 9}};
    for (const auto& c : cases) {
        PoolScope pool;
        RefDict* d = RefDict::create();
        std::vector<std::string> expected;
        // Numbering follows expected.size(), so a second call continues where the first stopped.
        // The value is read after the push: key_0 holds 1, and in general expected[i] holds i + 1.
        auto add = [&](size_t n) {
            for (size_t i = 0; i < n; ++i) {
                expected.push_back("key_" + std::to_string(expected.size()));
                d->set(expected.back().c_str(), IntValue::create(static_cast<long long>(expected.size())));
            }
        };
        add(c.setBefore);
        d->reserve(c.reserved);
        add(c.setAfter);
        const std::string where = std::to_string(c.setBefore) + "/" + std::to_string(c.reserved);
        EXPECT_EQ(d->keys(), expected) << where;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(d->getAs<IntValue>(expected[i])->value(), static_cast<long long>(i + 1)) << where << " " << i;
        EXPECT_FALSE(d->has("key_missing")) << where;
        d->set(expected.front(), IntValue::create(-1));  // replaced in place
        EXPECT_EQ(d->count(), expected.size()) << where;
        EXPECT_EQ(d->getAs<IntValue>(expected.front())->value(), -1) << where;
        // Taking out the second key moves all later ones up a place, so stale positions in a
        // look-up table would show in the order or in the search for the last key.
        while (expected.size() > 2) {
            d->remove(expected[1]);
            expected.erase(expected.begin() + 1);
            ASSERT_EQ(d->keys(), expected) << where;
            EXPECT_TRUE(d->has(expected.back())) << where;
        }
    }
}

TEST_F(Containers, RandomObjectDrawsOncePerCallAndStaysInRange) {
    PoolScope pool;
    RefArray* a = RefArray::create();
    EXPECT_EQ(a->randomObject(), nullptr);
    for (int i = 0; i < 3; ++i) a->append(IntValue::create(i));
    // The draws are scaled to the count, not reduced by a remainder: 0 gives index 0, the largest
    // 31-bit value gives 2, and 2^30 is half the range, so 1.5 cut down to 1. A remainder by 3
    // would turn 0x7FFFFFFF into 1. The call on the empty array comes before the scripting, so it
    // cannot use up one of these.
    Random48::shared().script(0);
    Random48::shared().script(0x7FFFFFFF);
    Random48::shared().script(1 << 30);
    uint64_t draws = Random48::shared().drawCount();
    EXPECT_EQ(a->randomObject(), a->at(0));
    EXPECT_EQ(a->randomObject(), a->at(2));
    EXPECT_EQ(a->randomObject(), a->at(1));
    EXPECT_EQ(Random48::shared().drawCount(), draws + 3);
}

TEST_F(Containers, ArrayRemovesFirstIdenticalObject) {
    PoolScope pool;
    RefArray* a = RefArray::create();
    auto* x = IntValue::create(1);
    auto* y = IntValue::create(1);
    a->append(x);
    a->append(y);
    a->append(x);
    // [x, y, x] becomes [y, x]: the later x stays. y holds the same number but is another object,
    // so the checks compare pointers.
    a->removeObject(x);
    ASSERT_EQ(a->count(), 2u);
    EXPECT_EQ(a->at(0), y);
    EXPECT_EQ(a->at(1), x);
    int n = 0;
    // A null array has to act as an empty range, so the body never runs.
    for (RefObject* o : each(nullptr)) { (void)o; ++n; }
    EXPECT_EQ(n, 0);
}

TEST(Random48Generator, AgreesWithGlibc) {
    Random48 rng;
    for (long seed : {0L, 1L, 12345L, 1700000000L}) {
        rng.seed(seed);
        // srand48 sets state global to the process, so both generators restart together for each
        // seed before their streams are compared.
        srand48(seed);
        for (int i = 0; i < 100; ++i) ASSERT_EQ(rng.nextRaw31(), lrand48()) << "seed " << seed << " draw " << i;
    }
}

TEST(SystemRandomSource, SeededSourceRepeatsForTheSameSeed) {
    SystemRandom& system = SystemRandom::shared();
    std::vector<uint32_t> first;
    system.seed(42);
    for (int i = 0; i < 64; ++i) first.push_back(system.next());
    system.seed(42);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(system.next(), first[static_cast<size_t>(i)]) << "draw " << i;
    system.seed(43);
    EXPECT_NE(system.next(), first[0]);
    // The source is shared by the whole process; left seeded, it would hand later tests a fixed
    // sequence.
    system.useSystemSource();
}

TEST(SystemRandomSource, ScriptedValuesComeFirstEvenWhenSeeded) {
    SystemRandom& system = SystemRandom::shared();
    system.seed(42);
    system.script(7);
    system.script(8);
    EXPECT_EQ(system.next(), 7u);
    EXPECT_EQ(system.next(), 8u);
    EXPECT_EQ(system.scriptedPending(), 0u);
    system.useSystemSource();
}

TEST(SystemRandomSourceDeathTest, DrawPastTheScriptFailsInsteadOfDrawingForReal) {
    // The statement runs in a child process, so its script and its abort do not reach this one.
    // The first next() takes the 5 and the second finds nothing scripted.
    EXPECT_DEATH(
        {
            SystemRandom& system = SystemRandom::shared();
            system.script(5);
            system.next();
            system.next();
        },
        "past the scripted values");
}
