#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>

// The settings and events of a serial port, named as the component's
// properties name them. The numeric values of the system-facing tables
// (event mask bits, parity codes) are the ones the port's users already
// know from the component's message and mask values.
namespace lum::serial {

enum class TBaudrate : std::uint8_t {
    br110,
    br300,
    br600,
    br1200,
    br2400,
    br4800,
    br9600,
    br14400,
    br19200,
    br38400,
    br56000,
    br57600,
    br115200,
    br128000,
    br256000,
};

// Bits per second of each rate.
std::uint32_t BaudrateValue(TBaudrate rate);

enum class TParity : std::uint8_t { paNone, paOdd, paEven, paMark, paSpace };

enum class TStopbits : std::uint8_t { sb10, sb15, sb20 };

enum class TDatabits : std::uint8_t { da4, da5, da6, da7, da8 };

// Bits of a data byte: 4 to 8.
int DatabitsValue(TDatabits bits);

enum class TFlowControl : std::uint8_t { fcNone, fcCTS, fcDTR, fcSoftware, fcDefault };

enum class TCommOption : std::uint8_t {
    coParityCheck,
    coDsrSensitivity,
    coIgnoreXOff,
    coErrorChar,
    coNullStrip,
};

// A set of enumeration values, one bit per value.
template <typename E> class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> values) {
        for (E v : values)
            bits_ |= bit(v);
    }
    constexpr bool contains(E v) const { return (bits_ & bit(v)) != 0; }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr std::uint32_t bits() const { return bits_; }
    constexpr bool operator==(const TSet&) const = default;

private:
    static constexpr std::uint32_t bit(E v) { return 1u << static_cast<unsigned>(v); }
    std::uint32_t bits_ = 0;
};

using TCommOptions = TSet<TCommOption>;

enum class TCommEventType : std::uint8_t {
    evBreak,
    evCts,
    evDsr,
    evError,
    evRing,
    evRlsd,
    evRxChar,
    evRxFlag,
    evTxEmpty,
};

using TCommEventTypes = TSet<TCommEventType>;

inline constexpr TCommEventTypes ALL_COMM_EVENTS{
    TCommEventType::evBreak,  TCommEventType::evCts,    TCommEventType::evDsr,
    TCommEventType::evError,  TCommEventType::evRing,   TCommEventType::evRlsd,
    TCommEventType::evRxChar, TCommEventType::evRxFlag, TCommEventType::evTxEmpty,
};

// Event mask bits, as the event thread reports them to HandleEvents.
inline constexpr std::uint32_t EV_RXCHAR = 0x01;
inline constexpr std::uint32_t EV_RXFLAG = 0x02;
inline constexpr std::uint32_t EV_TXEMPTY = 0x04;
inline constexpr std::uint32_t EV_CTS = 0x08;
inline constexpr std::uint32_t EV_DSR = 0x10;
inline constexpr std::uint32_t EV_RLSD = 0x20;
inline constexpr std::uint32_t EV_BREAK = 0x40;
inline constexpr std::uint32_t EV_ERR = 0x80;
inline constexpr std::uint32_t EV_RING = 0x100;

std::uint32_t EventMaskBit(TCommEventType type);
std::uint32_t EventMask(TCommEventTypes types);

// The control lines that SetSignal drives.
enum class TCommSignal : std::uint8_t { csDTR, csRTS, csBreak, csXonXoff };

// Index of the five characters of the indexed character property.
enum class TCommChar : std::uint8_t {
    XonChar = 1,
    XoffChar = 2,
    ErrorChar = 3,
    EofChar = 4,
    EvtChar = 5,
};

// Everything ApplySettings writes into an open port.
struct LineSettings {
    TBaudrate baudrate = TBaudrate::br9600;
    TParity parity = TParity::paNone;
    TStopbits stopbits = TStopbits::sb10;
    TDatabits databits = TDatabits::da8;
    TCommOptions options;
    TFlowControl flowControl = TFlowControl::fcDefault;
    std::uint8_t xonChar = 0x11;
    std::uint8_t xoffChar = 0x13;
    std::uint8_t errorChar = 0x00;
    std::uint8_t eofChar = 0x00;
    std::uint8_t evtChar = 0x00;
    int readBufSize = 4096;
};

// Time one character takes on a line of `bitsPerSecond` with these settings
// (start bit, data bits, parity, stop bits).
std::chrono::nanoseconds CharacterTime(const LineSettings& settings, std::uint32_t bitsPerSecond);

} // namespace lum::serial
