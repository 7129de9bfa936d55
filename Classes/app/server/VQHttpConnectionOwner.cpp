#include "app/server/VQHttpConnectionOwner.h"

#include "app/server/VQHttpConnection.h"

VQHttpConnectionOwner::~VQHttpConnectionOwner() {
    // detachOwner() edits pending_, so work on a copy.
    std::vector<VQHttpConnection*> requests;
    requests.swap(pending_);
    for (VQHttpConnection* request : requests) request->detachOwner();
}
