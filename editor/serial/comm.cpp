/*
 * Picks a network or system device by the form of the port name and leaves the rest of opening and
 * closing to TCommHandle.
 */
#include "editor/serial/comm.h"

#include "editor/serial/comm_device.h"
#include "editor/serial/port_address.h"

namespace lum::serial {

TComm::~TComm() {
    // Has to happen here: once the base destructor runs, virtual calls no longer reach this
    // class's overrides.
    CloseForDestruction();
}

void TComm::SetDeviceName(const std::string& name) {
    CheckInactive();
    deviceName_ = name;
}

void TComm::OpenConnection() {
    if (IsNetworkPort(deviceName_))
        device_ = OpenNetDevice(ParsePortAddress(deviceName_), netOptions_);
    else
        device_ = OpenCommDevice(CommDevicePath(deviceName_));
    TCommHandle::OpenConnection();
}

void TComm::CloseConnection() {
    TCommHandle::CloseConnection();
}

} // namespace lum::serial
