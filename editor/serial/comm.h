#pragma once

#include "editor/serial/comm_handle.h"

#include <string>

namespace lum::serial {

// A serial port of the system, named by DeviceName ("ttyUSB0" or a path
// such as "/dev/ttyUSB0"), opened exclusively.
class TComm : public TCommHandle {
public:
    TComm() = default;
    ~TComm() override;

    const std::string& DeviceName() const { return deviceName_; }
    // Fixed while open: raises "Connection is active".
    void SetDeviceName(const std::string& name);

protected:
    void OpenConnection() override;
    void CloseConnection() override;

private:
    std::string deviceName_ = "Com2";
};

} // namespace lum::serial
