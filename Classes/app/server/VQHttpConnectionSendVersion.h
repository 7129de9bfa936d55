#pragma once

#include <string>

#include "app/server/VQHttpConnection.h"

// The version report after a finished download: "ver/vdu" with the token, the app version,
// the three versions and the size pair. The versions are the ones set on the request, or
// the stored ones when no data version is set, or "0.0.0" while the downloaded data is
// absent. A data version holding "01.30." or "01.40." is reported as "01.19.01".
class VQHttpConnectionSendVersion : public VQHttpConnectionOf<VQHttpConnectionSendVersion> {
public:
    void setDataVersion(const std::string& version) { dataVersion_ = version; }
    void setGachaVersion(const std::string& version) { gachaVersion_ = version; }
    void setEventVersion(const std::string& version) { eventVersion_ = version; }

    void httpConnectStart() override;

private:
    std::string dataVersion_;
    std::string gachaVersion_;
    std::string eventVersion_;
};
