/*
 * Creates cells through the engine's shared factory and adds no behaviour.
 */
#include "devtools/CustomTableViewCell.h"

CustomTableViewCell* CustomTableViewCell::create() { return engine::createWith<CustomTableViewCell>(); }
