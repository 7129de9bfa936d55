/*
 * Checks what call-backs receive, how long they keep it alive, and what they may do to the node
 * that is running them. Receiver and MortalNode report their own destruction, through a log and a
 * flag, so the tests can observe lifetimes as well as calls. Each test builds a sequence, steps
 * the director, and then compares the record. The later tests stop actions or remove the node from
 * inside a running sequence, which the runner has to survive in mid-pass.
 */
#include "ActionFixture.h"
#include "engine/action/ActionRunner.h"
#include "engine/action/Place.h"
#include "engine/action/CallBack.h"
#include "engine/action/Delay.h"
#include "engine/action/Loop.h"
#include "engine/action/Move.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Rotate.h"
#include "engine/action/Sequence.h"
#include "engine/core/Values.h"

using namespace engine;
using Log = std::vector<std::string>;

namespace {

// Says what it was called with, and when it dies.
class Receiver : public RefObject {
public:
    static Receiver* create(Log* log) {
        auto* r = new Receiver();
        r->log_ = log;
        return autoreleased(r);
    }
    // Writes to the log during destruction, so the log must outlive the receiver. The entry's
    // place in the log shows when the last reference went.
    ~Receiver() override { log_->push_back("receiver gone"); }

    void ping() { log_->push_back("ping"); }
    void withNode(Node* node) { log_->push_back("node " + std::to_string(node->getTag())); }
    void withInt(int n) { log_->push_back("int " + std::to_string(n)); }
    void withNodeAndInt(Node* node, int n) { log_->push_back("node " + std::to_string(node->getTag()) + " int " + std::to_string(n)); }
    // Takes the base type, so the cast tells whether the IntValue arrived. A null or an object of
    // another type logs "object ?".
    void withObject(RefObject* object) {
        auto* value = dynamic_cast<IntValue*>(object);
        log_->push_back(value ? "object " + std::to_string(value->value()) : "object ?");
    }
    // Unlike withObject, this names the concrete type, so the call-back has to deliver the data as
    // an IntValue.
    void withNodeAndValue(Node* node, IntValue* value) {
        log_->push_back("node " + std::to_string(node->getTag()) + " object " + std::to_string(value->value()));
    }

private:
    Log* log_ = nullptr;
};

// A node that notes its own deletion.
class MortalNode : public Node {
public:
    // The flag is borrowed from the test and is written again by the destructor. The returned node
    // is autoreleased, so it must be added to a parent to stay alive.
    static MortalNode* create(bool* alive) {
        auto* n = new MortalNode();
        n->init();
        n->alive_ = alive;
        *alive = true;
        return autoreleased(n);
    }
    ~MortalNode() override { *alive_ = false; }

private:
    bool* alive_ = nullptr;
};

}  // namespace

TEST_F(ActionTest, CallBacksReachTheirReceiverWithNodeAndData) {
    Log log;
    Receiver* r = Receiver::create(&log);
    node->setTag(9);
    // All eight steps take no time, so one pass runs them in order. The receiver's end comes last
    // because the sequence holds it until it finishes; r must not be used after that pass.
    node->runAction(Sequence::create({
        CallBack::create(r, &Receiver::ping),
        CallBack::create(r, &Receiver::withNode),
        CallBack::create(r, &Receiver::withInt, 12),
        CallBack::create(r, &Receiver::withNodeAndInt, 24),
        CallBack::create(r, &Receiver::withObject, IntValue::create(3)),
        CallBack::create(r, &Receiver::withNodeAndValue, IntValue::create(4)),
        CallBack::create([&log] { log.push_back("closure"); }),
        CallBack::createWithNode([&log](Node* n) { log.push_back("closure node " + std::to_string(n->getTag())); }),
    }));
    EXPECT_TRUE(log.empty());
    frames(1, 1.0f / 30);
    EXPECT_EQ(log, (Log{"ping", "node 9", "int 12", "node 9 int 24", "object 3", "node 9 object 4", "closure",
                        "closure node 9", "receiver gone"}));
}

TEST_F(ActionTest, CallBackKeepsReceiverAndDataForItsWholeLife) {
    Log log;
    // Nothing but the delayed call-back owns the receiver or the value.
    node->runAction(Sequence::create({Delay::create(0.5f),
                                      CallBack::create(Receiver::create(&log), &Receiver::withObject, IntValue::create(7))}));
    // The first pass only applies t = 0, so the 0.5 s delay ends around the sixth of these ten
    // passes. By then the receiver and value have outlived several frames on the call-back's
    // references alone.
    frames(10, 0.1f);
    EXPECT_EQ(log, (Log{"object 7", "receiver gone"}));
}

TEST_F(ActionTest, CallBackMayStopEveryActionOfItsNode) {
    node->runAction(Rotate::createBy(1, 90));
    node->runAction(Sequence::create({Delay::create(0.1f), CallBack::createWithNode([](Node* n) { n->stopAllActions(); }),
                                      Move::createBy(1, {50, 0})}));
    // Passes 1 and 2 reach 0 s and 0.05 s, so the delay and the rotation are both still running.
    // The third pass reaches 0.1 s and fires the call-back.
    frames(2, 0.05f);
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    frames(1, 0.05f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // Wherever the rotation stood when it was stopped, ten more passes must not change it. The
    // unchanged position shows that the move after the call-back never took effect.
    const float rotation = node->getRotation();
    frames(10, 0.05f);
    EXPECT_EQ(node->getRotation(), rotation);
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));
    EXPECT_EQ(ActionRunner::shared().targetCount(), 0u);
}

TEST_F(ActionTest, StepsAfterAStoppingCallBackNeverRun) {
    int later = 0;
    // Instant steps normally run together in one pass, so the sequence has to notice the stop
    // between two steps, not just at the next frame.
    node->runAction(Sequence::create({CallBack::createWithNode([](Node* n) { n->stopAllActions(); }),
                                      CallBack::create([&later] { ++later; }), Place::create({7, 7})}));
    frames(3, 0.05f);
    EXPECT_EQ(later, 0);
    EXPECT_NE(node->getPosition(), Vec2(7, 7));
}

TEST_F(ActionTest, CallBackMayRemoveItsOwnNodeWithCleanup) {
    bool alive = false;
    Node* mortal = MortalNode::create(&alive);
    scene->addChild(mortal);
    mortal->runAction(Rotate::createBy(1, 90));
    mortal->runAction(Sequence::create({CallBack::createWithNode([](Node* n) { n->removeFromParent(true); }),
                                        Move::createBy(1, {50, 0})}));
    // The node is destroyed while its own sequence is executing, so mortal dangles from here on
    // and only the flag is read. The one child left is the fixture's node.
    frames(1, 1.0f / 30);
    EXPECT_FALSE(alive);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(ActionRunner::shared().targetCount(), 0u);
    // Further passes would touch the dead node if the runner still kept an entry for it.
    frames(3, 1.0f / 30);
}

TEST_F(ActionTest, RemoveSelfEndsTheSequenceAndTheNode) {
    bool alive = false;
    Node* mortal = MortalNode::create(&alive);
    scene->addChild(mortal);
    // A loop does not finish by itself, so only the removal of the node can bring the number of
    // running actions to zero.
    mortal->runAction(Loop::create(Rotate::createBy(1, 360)));
    mortal->runAction(Sequence::create({Move::createBy(0.1f, {10, 0}), RemoveSelf::create()}));
    // Three passes reach 2/30 s, short of the 0.1 s move. The fourth completes the move and runs
    // the removal in the same pass.
    frames(3, 1.0f / 30);
    EXPECT_EQ(mortal->getParent(), scene);
    EXPECT_EQ(mortal->numberOfRunningActions(), 2u);
    frames(1, 1.0f / 30);
    EXPECT_FALSE(alive);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(ActionRunner::shared().targetCount(), 0u);
}
