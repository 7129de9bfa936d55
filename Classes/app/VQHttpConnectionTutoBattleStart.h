#pragma once

#include "app/VQHttpConnection.h"

// Tutorial battle start: "battle/tutobattle" with the token (tag "POST /battle/tutobattle").
class VQHttpConnectionTutoBattleStart : public VQHttpConnection {
public:
    template <class Owner>
    static VQHttpConnectionTutoBattleStart* createWithCallback(Owner* owner, Handler<Owner> callback) {
        return createFor<VQHttpConnectionTutoBattleStart>(owner, callback);
    }

    void httpConnectStart() override;
};
