#pragma once

#include <functional>
#include <type_traits>

#include "engine/action/Action.h"

namespace engine {

// Calls back at once: a closure, or a method of a receiver with no argument, with the
// node, or with data (an integer, or an object). The receiver and the data object are
// retained for the whole life of the action, and the receiver, the node and this action
// also for the length of the call, so the call may stop every action of the node or
// remove it.
class CallBack : public InstantAction {
public:
    using Fn = std::function<void(Node* node)>;

    static CallBack* create(std::function<void()> fn);
    static CallBack* createWithNode(Fn fn);
    // A closure over a receiver and data kept alive as long as the action.
    static CallBack* create(RefObject* receiver, Fn fn, RefObject* data = nullptr);

    template <class T, class C>
    static CallBack* create(T* receiver, void (C::*method)()) {
        static_assert(std::is_base_of<C, T>::value, "method of another class");
        if (!receiver) return refuseNullReceiver();
        return create(receiver, [receiver, method](Node*) { (receiver->*method)(); });
    }
    template <class T, class C>
    static CallBack* create(T* receiver, void (C::*method)(Node*)) {
        static_assert(std::is_base_of<C, T>::value, "method of another class");
        if (!receiver) return refuseNullReceiver();
        return create(receiver, [receiver, method](Node* node) { (receiver->*method)(node); });
    }
    template <class T, class C>
    static CallBack* create(T* receiver, void (C::*method)(int), int data) {
        static_assert(std::is_base_of<C, T>::value, "method of another class");
        if (!receiver) return refuseNullReceiver();
        return create(receiver, [receiver, method, data](Node*) { (receiver->*method)(data); });
    }
    template <class T, class C>
    static CallBack* create(T* receiver, void (C::*method)(Node*, int), int data) {
        static_assert(std::is_base_of<C, T>::value, "method of another class");
        if (!receiver) return refuseNullReceiver();
        return create(receiver, [receiver, method, data](Node* node) { (receiver->*method)(node, data); });
    }
    template <class T, class C, class D, class A>
    static CallBack* create(T* receiver, void (C::*method)(D*), A* data) {
        static_assert(std::is_base_of<C, T>::value, "method of another class");
        if (!receiver) return refuseNullReceiver();
        static_assert(std::is_convertible<A*, D*>::value && std::is_base_of<RefObject, A>::value,
                      "data must be a RefObject the method takes");
        D* arg = data;
        return create(receiver, [receiver, method, arg](Node*) { (receiver->*method)(arg); }, data);
    }
    template <class T, class C, class D, class A>
    static CallBack* create(T* receiver, void (C::*method)(Node*, D*), A* data) {
        static_assert(std::is_base_of<C, T>::value, "method of another class");
        if (!receiver) return refuseNullReceiver();
        static_assert(std::is_convertible<A*, D*>::value && std::is_base_of<RefObject, A>::value,
                      "data must be a RefObject the method takes");
        D* arg = data;
        return create(receiver, [receiver, method, arg](Node* node) { (receiver->*method)(node, arg); }, data);
    }

    CallBack() = default;
    ~CallBack() override;
    bool init(RefObject* receiver, Fn fn, RefObject* data);

    RefObject* receiver() const { return receiver_; }
    RefObject* data() const { return data_; }

    void update(float t) override;
    std::string kind() const override { return "CallBack"; }

private:
    static CallBack* refuseNullReceiver();

    Fn fn_;
    RefObject* receiver_ = nullptr;  // retained
    RefObject* data_ = nullptr;      // retained
};

}  // namespace engine
