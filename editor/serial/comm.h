#pragma once

#include "editor/serial/comm_handle.h"
#include "editor/serial/net_device.h"

#include <string>

namespace lum::serial {

// A serial port of the system, named by DeviceName ("ttyUSB0" or a path
// such as "/dev/ttyUSB0"), opened exclusively; or a serial device server on
// the network ("socket://HOST:PORT", "rfc2217://HOST:PORT").
class TComm : public TCommHandle {
public:
    TComm() = default;
    ~TComm() override;

    const std::string& DeviceName() const { return deviceName_; }
    // Fixed while open: raises "Connection is active".
    void SetDeviceName(const std::string& name);

    // How a network port is reached and paced; used by the next open.
    const NetOptions& GetNetOptions() const { return netOptions_; }
    void SetNetOptions(NetOptions options) { netOptions_ = std::move(options); }

protected:
    void OpenConnection() override;
    void CloseConnection() override;

private:
    std::string deviceName_ = "Com2";
    NetOptions netOptions_ = DefaultNetOptions();
};

} // namespace lum::serial
