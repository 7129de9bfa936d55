/*
 * Puts the hand key into the request path itself, so its characters are checked before the path is
 * built.
 */
#include "app/server/VQHttpConnectionHandover2.h"

#include "app/server/VQHttpConnectionHandover.h"

void VQHttpConnectionHandover2::httpConnectStart() {
    if (!VQHttpConnectionHandover::isValidHandKey(handKey_)) refuse("hand key is not letters, digits, - and _");
    startWith("xxx/hand2/" + handKey_, "POST xxx/hand2", tokenBody());
}
