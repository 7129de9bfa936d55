#pragma once

#include <cstdint>
#include <typeinfo>
#include <vector>

#include "engine/node/Node.h"

// What a node is, asked once per dynamic type: a cast chain answers the same for every
// node of one type, and the autoplay scans the scene tree after most frames (a chain of
// dynamic_casts per node cost more than the frame itself). Kind() is the answer "none".
template <class Kind>
class NodeKind {
public:
    using Classify = Kind (*)(engine::Node*);
    explicit NodeKind(Classify classify) : classify_(classify), slots_(64) {}

    Kind operator()(engine::Node* node) {
        const std::type_info* type = &typeid(*node);
        size_t mask = slots_.size() - 1;
        for (size_t i = hash(type) & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.type == type) return slot.kind;
            if (!slot.type) break;
        }
        const Kind kind = classify_(node);
        if (2 * (used_ + 1) > slots_.size()) grow();
        insert(type, kind);
        return kind;
    }

private:
    struct Slot {
        const std::type_info* type = nullptr;
        Kind kind = Kind();
    };

    static size_t hash(const std::type_info* type) {
        return static_cast<size_t>((reinterpret_cast<std::uintptr_t>(type) >> 3) * 0x9E3779B97F4A7C15ull >> 40);
    }
    void insert(const std::type_info* type, Kind kind) {
        const size_t mask = slots_.size() - 1;
        size_t i = hash(type) & mask;
        while (slots_[i].type) i = (i + 1) & mask;
        slots_[i].type = type;
        slots_[i].kind = kind;
        ++used_;
    }
    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        used_ = 0;
        for (const Slot& slot : old)
            if (slot.type) insert(slot.type, slot.kind);
    }

    Classify classify_;
    std::vector<Slot> slots_;  // open addressing; a power of two, at most half full
    size_t used_ = 0;
};
