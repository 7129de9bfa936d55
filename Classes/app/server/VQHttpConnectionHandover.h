#pragma once

#include <string>

#include "app/server/VQHttpConnection.h"

// Account hand-over, step 1: "xxx/hand/" + the hand key, with the token. A key that is
// not made of letters, digits, "-" and "_" is not sent; the owner gets a failed transfer.
class VQHttpConnectionHandover : public VQHttpConnectionOf<VQHttpConnectionHandover> {
public:
    // Letters, digits, "-" and "_", at least one.
    static bool isValidHandKey(const std::string& key);

    const std::string& getHandKey() const { return handKey_; }
    void setHandKey(const std::string& key) { handKey_ = key; }

    void httpConnectStart() override;

private:
    std::string handKey_;
};
