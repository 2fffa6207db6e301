#pragma once

#include "editor/serial/comm_types.h"

#include <termios.h>

// The line settings written into a termios record. Each helper works on a
// plain record, so it is testable without a device, and returns 0 or the
// error code (EINVAL) of a setting the system cannot carry out: such a
// setting is refused, never replaced by a near one.
namespace lum::serial::termios_setup {

int SetBaudrate(termios& t, TBaudrate rate);
int SetDatabits(termios& t, TDatabits bits);
int SetParity(termios& t, TParity parity);
// 1.5 stop bits exist only with 5 data bits (the UART's CSTOPB then means
// 1.5); 2 stop bits are refused with 5 data bits for the same reason.
int SetStopbits(termios& t, TStopbits stop, TDatabits bits);
// Bytes pass unchanged in both directions: no line editing, echo, signals or
// output processing; the receiver is on and the modem status lines do not
// gate it.
void SetBinary(termios& t);
int SetFlowControl(termios& t, TFlowControl flow);
int SetOptions(termios& t, TCommOptions options, std::uint8_t errorChar);
void SetFlowChars(termios& t, std::uint8_t xon, std::uint8_t xoff);
// A read returns at once with what the input queue holds.
void SetReadReturnsAtOnce(termios& t);

// All of the above in the component's order; on an error the record is left
// partly changed and must not be written.
int ApplyLineSettings(termios& t, const LineSettings& s);

// True when the device took what was asked: the speed, the character frame,
// the flow control and the input checks of `wanted` are all in `actual`.
bool SameLineSettings(const termios& wanted, const termios& actual);

} // namespace lum::serial::termios_setup
