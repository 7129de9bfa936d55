/*
 * Creates table cells through the shared createWith() helper.
 */
#include "engine/ui/TableViewCell.h"

namespace engine {

TableViewCell* TableViewCell::create() { return createWith<TableViewCell>(); }

}  // namespace engine
