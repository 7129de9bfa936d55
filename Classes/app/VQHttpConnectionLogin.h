/*
 * Declares the login request: createWithCallback() ties it to an owner and its handler, and
 * httpConnectStart() sends it.
 */
#pragma once

#include "app/VQHttpConnection.h"

// Member login: "entry/login_member" with the token.
class VQHttpConnectionLogin : public VQHttpConnection {
public:
    template <class Owner>
    static VQHttpConnectionLogin* createWithCallback(Owner* owner, Handler<Owner> callback) {
        return createFor<VQHttpConnectionLogin>(owner, callback);
    }

    void httpConnectStart() override;
};
