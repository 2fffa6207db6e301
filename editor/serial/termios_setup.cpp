/*
 * Translates the serial component's line settings into the bit fields of a termios record, and
 * tells afterwards whether a second record carries the same ones. ApplyLineSettings runs the
 * single setters in a fixed order and stops at the first error; they change only the caller's
 * record in memory and touch no device. SetReadReturnsAtOnce stands outside that sequence, so a
 * caller that wants such reads calls it as well.
 */
#include "editor/serial/termios_setup.h"

#include <cerrno>

namespace lum::serial::termios_setup {

namespace {

// The RTS/CTS handshake bit lives in c_cflag beside the character frame, so SameLineSettings
// compares it through this mask.
constexpr tcflag_t kFrameFlags = CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS;
// SetFlowControl clears this whole group for fcNone, INPCK included, and SameLineSettings compares
// it: a flag added here changes both.
constexpr tcflag_t kInputCheckFlags = INPCK | IGNPAR | PARMRK | IXON | IXOFF | IXANY;

speed_t SpeedCode(TBaudrate rate) {
    switch (rate) {
    case TBaudrate::br110:
        return B110;
    case TBaudrate::br300:
        return B300;
    case TBaudrate::br600:
        return B600;
    case TBaudrate::br1200:
        return B1200;
    case TBaudrate::br2400:
        return B2400;
    case TBaudrate::br4800:
        return B4800;
    case TBaudrate::br9600:
        return B9600;
    case TBaudrate::br19200:
        return B19200;
    case TBaudrate::br38400:
        return B38400;
    case TBaudrate::br57600:
        return B57600;
    case TBaudrate::br115200:
        return B115200;
    case TBaudrate::br14400:
    case TBaudrate::br56000:
    case TBaudrate::br128000:
    case TBaudrate::br256000:
        break;
    }
    // B0 can mean "no such speed" because no rate above maps to it. In termios it asks for a
    // hang-up, so SetBaudrate stops it before it reaches the record.
    return B0; // no standard termios speed
}

} // namespace

int SetBaudrate(termios& t, TBaudrate rate) {
    const speed_t code = SpeedCode(rate);
    if (code == B0)
        return EINVAL;
    if (cfsetispeed(&t, code) != 0 || cfsetospeed(&t, code) != 0)
        return EINVAL;
    return 0;
}

int SetDatabits(termios& t, TDatabits bits) {
    tcflag_t size = 0;
    switch (bits) {
    case TDatabits::da4:
        return EINVAL;
    case TDatabits::da5:
        size = CS5;
        break;
    case TDatabits::da6:
        size = CS6;
        break;
    case TDatabits::da7:
        size = CS7;
        break;
    case TDatabits::da8:
        size = CS8;
        break;
    }
    // CSIZE is a field of several bits, so the old size is cleared first; on Linux, CS7 put on top
    // of CS6 would read as CS8.
    t.c_cflag = (t.c_cflag & ~CSIZE) | size;
    return 0;
}

int SetParity(termios& t, TParity parity) {
    t.c_cflag &= ~(PARENB | PARODD | CMSPAR);
    switch (parity) {
    case TParity::paNone:
        break;
    case TParity::paOdd:
        t.c_cflag |= PARENB | PARODD;
        break;
    case TParity::paEven:
        t.c_cflag |= PARENB;
        break;
    // With CMSPAR the parity bit is constant and PARODD picks its value: set for mark (1), clear
    // for space (0).
    case TParity::paMark:
        t.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case TParity::paSpace:
        t.c_cflag |= PARENB | CMSPAR;
        break;
    }
    return 0;
}

int SetStopbits(termios& t, TStopbits stop, TDatabits bits) {
    const bool five = bits == TDatabits::da5;
    switch (stop) {
    case TStopbits::sb10:
        t.c_cflag &= ~CSTOPB;
        return 0;
    // One bit serves both lengths: sb15 with da5 and sb20 with da8 each set CSTOPB, while sb15
    // with da8 gives EINVAL and leaves the record as it was.
    case TStopbits::sb15:
        if (!five)
            return EINVAL;
        t.c_cflag |= CSTOPB;
        return 0;
    case TStopbits::sb20:
        if (five)
            return EINVAL;
        t.c_cflag |= CSTOPB;
        return 0;
    }
    return EINVAL;
}

void SetBinary(termios& t) {
    t.c_iflag &= ~(IGNBRK | BRKINT | ISTRIP | INLCR | IGNCR | ICRNL | IUCLC | IMAXBEL);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag |= CREAD | CLOCAL;
}

int SetFlowControl(termios& t, TFlowControl flow) {
    switch (flow) {
    case TFlowControl::fcNone:
        t.c_cflag &= ~CRTSCTS;
        t.c_iflag &= ~kInputCheckFlags;
        return 0;
    case TFlowControl::fcCTS:
        t.c_cflag |= CRTSCTS;
        return 0;
    case TFlowControl::fcDTR:
        // termios has no DSR/DTR handshake.
        return EINVAL;
    case TFlowControl::fcSoftware:
        t.c_iflag |= IXON | IXOFF;
        return 0;
    case TFlowControl::fcDefault:
        return 0;
    }
    return EINVAL;
}

int SetOptions(termios& t, TCommOptions options, std::uint8_t errorChar) {
    // termios has no switch for these three: asking for them is refused, and
    // leaving them out is what the line does anyway.
    if (options.contains(TCommOption::coDsrSensitivity) ||
        options.contains(TCommOption::coIgnoreXOff) || options.contains(TCommOption::coNullStrip))
        return EINVAL;
    if (options.contains(TCommOption::coParityCheck))
        t.c_iflag |= INPCK;
    else
        t.c_iflag &= ~INPCK;
    if (options.contains(TCommOption::coErrorChar)) {
        // A checked byte that arrives damaged reads as 0x00; no other
        // replacement character is possible.
        if (errorChar != 0x00)
            return EINVAL;
        t.c_iflag &= ~(IGNPAR | PARMRK);
    }
    return 0;
}

void SetFlowChars(termios& t, std::uint8_t xon, std::uint8_t xoff) {
    t.c_cc[VSTART] = static_cast<cc_t>(xon);
    t.c_cc[VSTOP] = static_cast<cc_t>(xoff);
}

// VMIN and VTIME have this meaning only with ICANON off, which SetBinary sees to. An empty queue
// then gives a read of 0 bytes, which is not an end of file.
void SetReadReturnsAtOnce(termios& t) {
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

int ApplyLineSettings(termios& t, const LineSettings& s) {
    SetBinary(t);
    if (int e = SetBaudrate(t, s.baudrate))
        return e;
    if (int e = SetParity(t, s.parity))
        return e;
    if (int e = SetStopbits(t, s.stopbits, s.databits))
        return e;
    if (int e = SetDatabits(t, s.databits))
        return e;
    SetFlowChars(t, s.xonChar, s.xoffChar);
    // Must come before SetOptions: fcNone clears INPCK, and coParityCheck sets it again there. In
    // the other order, no handshake would silently switch the parity check off.
    if (int e = SetFlowControl(t, s.flowControl))
        return e;
    return SetOptions(t, s.options, s.errorChar);
}

// Worth asking even after tcsetattr succeeds, since that call reports success when any of the
// changes could be made. The flow characters in c_cc are not compared.
bool SameLineSettings(const termios& wanted, const termios& actual) {
    return cfgetospeed(&wanted) == cfgetospeed(&actual) &&
           cfgetispeed(&wanted) == cfgetispeed(&actual) &&
           (wanted.c_cflag & kFrameFlags) == (actual.c_cflag & kFrameFlags) &&
           (wanted.c_iflag & kInputCheckFlags) == (actual.c_iflag & kInputCheckFlags);
}

} // namespace lum::serial::termios_setup
