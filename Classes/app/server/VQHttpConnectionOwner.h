#pragma once

#include <cstddef>
#include <vector>

class VQHttpConnection;

// Base of every object that receives game API replies. It keeps the requests started for
// it that have not called back yet, and its destructor detaches them, so a reply that
// arrives after the owner has gone (a scene change during a request) calls nobody.
class VQHttpConnectionOwner {
public:
    VQHttpConnectionOwner(const VQHttpConnectionOwner&) = delete;
    VQHttpConnectionOwner& operator=(const VQHttpConnectionOwner&) = delete;

    // Requests that will still call this owner back.
    size_t pendingHttpConnectionCount() const { return pending_.size(); }

protected:
    VQHttpConnectionOwner() = default;
    virtual ~VQHttpConnectionOwner();

private:
    friend class VQHttpConnection;
    std::vector<VQHttpConnection*> pending_;  // not retained; each request removes itself
};
