/*
 * Puts a checked key into the path; a bad one is marked refused but still started, so that update
 * can report the failure.
 */
#include "app/server/VQHttpConnectionHandover.h"


void VQHttpConnectionHandover::httpConnectStart() {
    if (!VQHttpConnectionHandover::isValidHandKey(handKey_)) refuse("hand key is not letters, digits, - and _");
    // The tag leaves the key out, since update writes tags to the log.
    startWith("xxx/hand/" + handKey_, "POST xxx/hand", tokenBody());
}

bool VQHttpConnectionHandover::isValidHandKey(const std::string& key) {
    if (key.empty()) return false;
    for (unsigned char c : key)
        if (!(('a' <= c && c <= 'z') || ('A' <= c && c <= 'Z') || ('0' <= c && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}
