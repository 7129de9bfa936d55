#pragma once

#include "app/VQHttpConnection.h"

// Registration: "entry/pre_entry" with the app version, device id and account mail
// address, and no token.
class VQHttpConnectionPreMember : public VQHttpConnection {
public:
    template <class Owner>
    static VQHttpConnectionPreMember* createWithCallback(Owner* owner, Handler<Owner> callback) {
        return createFor<VQHttpConnectionPreMember>(owner, callback);
    }

    void httpConnectStart() override;
};
