/*
 * An action that sets its target's visibility to a value fixed at creation, on each update;
 * without a target it does nothing.
 */
#include "engine/action/Visibility.h"

#include "engine/node/Node.h"

namespace engine {

Visibility* Visibility::createShow() {
    return createWith<Visibility>(true);
}

Visibility* Visibility::createHide() {
    return createWith<Visibility>(false);
}

bool Visibility::init(bool visible) {
    visible_ = visible;
    return true;
}

void Visibility::update(float) {
    if (Node* node = target()) node->setVisible(visible_);
}

}  // namespace engine
