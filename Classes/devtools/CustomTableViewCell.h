#pragma once

#include "engine/ui/TableViewCell.h"

// The developer tables' cell: a plain table cell whose content its data source adds and
// finds again by child tag.
class CustomTableViewCell : public engine::TableViewCell {
public:
    static CustomTableViewCell* create();
};
