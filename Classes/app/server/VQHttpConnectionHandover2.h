#pragma once

#include <string>

#include "app/server/VQHttpConnection.h"

// Account hand-over, step 2: "xxx/hand2/" + the hand key, with the token. A key that is
// not made of letters, digits, "-" and "_" is not sent; the owner gets a failed transfer.
class VQHttpConnectionHandover2 : public VQHttpConnectionOf<VQHttpConnectionHandover2> {
public:
    const std::string& getHandKey() const { return handKey_; }
    void setHandKey(const std::string& key) { handKey_ = key; }

    void httpConnectStart() override;

private:
    std::string handKey_;
};
