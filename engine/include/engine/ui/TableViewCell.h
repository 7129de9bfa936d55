#pragma once

#include "engine/node/Node.h"

namespace engine {

// One row (or column) of a TableView; game code subclasses it for its own content.
class TableViewCell : public Node {
public:
    static constexpr unsigned kNoIndex = 0xFFFFFFFFu;

    static TableViewCell* create();

    unsigned index() const { return index_; }
    void setIndex(unsigned index) { index_ = index; }
    // Called when the cell leaves the table for reuse.
    virtual void reset() { index_ = kNoIndex; }

private:
    unsigned index_ = kNoIndex;
};

}  // namespace engine
