#pragma once

#include "app/VQHttpConnection.h"

// Continue after a lost battle: "vvv/con" with the token; the continue screen adds
// "key" and "bid" with addPostParam.
class VQHttpConnectionBattleContinue : public VQHttpConnection {
public:
    template <class Owner>
    static VQHttpConnectionBattleContinue* createWithCallback(Owner* owner, Handler<Owner> callback) {
        return createFor<VQHttpConnectionBattleContinue>(owner, callback);
    }

    void httpConnectStart() override;
};
