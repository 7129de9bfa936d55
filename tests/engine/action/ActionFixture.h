/*
 * Gives action tests a running scene, a node to act on and a probe that records the calls it
 * receives. A test runs actions on the node and then moves time forward with frames(), each call
 * being one or more director steps of a chosen length. Probes write into a log owned by the test,
 * so that log has to outlive them.
 */
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/director/Director.h"
#include "engine/node/RgbaNode.h"
#include "engine/node/Scene.h"
#include "support/EngineTest.h"

// %g keeps six significant digits and drops trailing zeros: 22.5 gives "22.5" and 90 gives "90".
inline std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// A running scene with one colour node at (100, 50), stepped frame by frame.
class ActionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        // Spends a zero-length step before the node exists, so the passes a test counts begin with
        // its own frames() calls.
        engine::Director::shared().step(0);
        node = engine::RgbaNode::create();
        node->setPosition(100, 50);
        scene->addChild(node);
    }

    static void frames(int count, float dt) {
        for (int i = 0; i < count; ++i) engine::Director::shared().step(dt);
    }

    engine::Scene* scene = nullptr;
    engine::RgbaNode* node = nullptr;  // owned by the scene
};

// An interval action that records what is done to it: "a start", "a 0.5", "a stop".
class ProbeAction : public engine::IntervalAction {
public:
    static ProbeAction* create(const char* name, float duration, std::vector<std::string>* log) {
        auto* probe = new ProbeAction();
        probe->initWithDuration(duration);
        probe->name_ = name;
        probe->log_ = log;
        // The pool takes over the creating reference; the probe then lives only as long as
        // something retains it.
        probe->autorelease();
        return probe;
    }
    void startWithTarget(engine::Node* target) override {
        IntervalAction::startWithTarget(target);
        log_->push_back(name_ + " start");
    }
    void update(float t) override {
        char buf[32];
        std::snprintf(buf, sizeof buf, " %g", static_cast<double>(t));
        log_->push_back(name_ + buf);
    }
    void stop() override {
        log_->push_back(name_ + " stop");
        IntervalAction::stop();
    }

private:
    std::string name_;
    std::vector<std::string>* log_ = nullptr;
};
