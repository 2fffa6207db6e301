#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Telnet with the COM-PORT-OPTION (RFC 2217), as a serial device server
// speaks it: the byte stream split into data and commands, 0xFF data bytes
// doubled, and the two sides of the option's negotiation. Plain code with no
// system calls: the network port and the virtual sign drive it.
namespace lum::serial::telnet {

inline constexpr std::uint8_t IAC = 255;
inline constexpr std::uint8_t DONT = 254;
inline constexpr std::uint8_t DO = 253;
inline constexpr std::uint8_t WONT = 252;
inline constexpr std::uint8_t WILL = 251;
inline constexpr std::uint8_t SB = 250;
inline constexpr std::uint8_t SE = 240;

inline constexpr std::uint8_t BINARY = 0;
inline constexpr std::uint8_t SUPPRESS_GO_AHEAD = 3;
inline constexpr std::uint8_t COM_PORT_OPTION = 44;

// Commands of the option, client to server; the server answers each with
// the same command plus SERVER_OFFSET.
inline constexpr std::uint8_t SET_BAUDRATE = 1;
inline constexpr std::uint8_t SET_DATASIZE = 2;
inline constexpr std::uint8_t SET_PARITY = 3;
inline constexpr std::uint8_t SET_STOPSIZE = 4;
inline constexpr std::uint8_t SET_CONTROL = 5;
inline constexpr std::uint8_t SERVER_OFFSET = 100;

inline constexpr std::uint8_t PARITY_NONE = 1;
inline constexpr std::uint8_t STOPSIZE_TWO = 2;
inline constexpr std::uint8_t CONTROL_NONE = 1;

// A subnegotiation longer than this is no command of the option: its rest
// is dropped, so a server sending garbage costs bounded memory.
inline constexpr std::size_t MAX_SUBNEGOTIATION = 64;

// One command found in the stream.
struct Command {
    std::uint8_t verb = 0;             // WILL, WONT, DO, DONT or SB
    std::uint8_t option = 0;           // the option it is about
    std::vector<std::uint8_t> payload; // SB only: the bytes after the option, undoubled
    bool truncated = false;            // SB only: longer than MAX_SUBNEGOTIATION
};

// Splits received bytes into data and commands; keeps its place between
// calls, so a command may arrive in pieces.
class Parser {
public:
    void Feed(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& data,
              std::vector<Command>& commands);

private:
    enum class State { Data, Iac, Verb, SbOption, Sb, SbIac };
    State state_ = State::Data;
    Command current_;
};

// Watches a stream that should carry no Telnet for the option negotiation
// (IAC WILL, WONT, DO or DONT) with which a Telnet server announces itself
// as it accepts a connection. A doubled 0xFF is data, not a command; the
// stream may arrive in pieces.
class NegotiationSpotter {
public:
    // Returns whether negotiation has been seen, in these bytes or before.
    bool Feed(std::span<const std::uint8_t> bytes);
    bool Seen() const { return seen_; }

private:
    bool afterIac_ = false;
    bool seen_ = false;
};

// Data bytes as Telnet sends them: every 0xFF doubled.
void AppendEscaped(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out);

// The line settings the link asks for, in the option's codes.
struct PortSettings {
    std::uint32_t baudrate = 4800;
    std::uint8_t datasize = 8;
    std::uint8_t parity = PARITY_NONE;
    std::uint8_t stopsize = STOPSIZE_TWO;
    std::uint8_t control = CONTROL_NONE;
};

// "4800 baud, 8 data bits, no parity, 2 stop bits, no handshake".
std::string DescribeSettings(const PortSettings& s);

// The client's side: offers the option, sets the five line settings once
// the server takes it, and checks every answer. Commands may come before
// Start (a server that asks first): they are remembered.
class ComPortClient {
public:
    enum class State { Negotiating, Ready, Refused, Mismatch };

    // What to send to ask for `wanted`: the offer of the option, or the
    // settings alone when the server has taken it already.
    std::vector<std::uint8_t> Start(const PortSettings& wanted);
    // One command from the server; returns what to answer.
    std::vector<std::uint8_t> Handle(const Command& command);

    State GetState() const { return state_; }
    // Mismatch: what the server answered instead ("9600 baud").
    const std::string& Mismatch() const { return mismatch_; }

private:
    std::vector<std::uint8_t> SendSettings();
    void CheckAnswer(std::uint8_t command, std::span<const std::uint8_t> value);

    PortSettings wanted_;
    State state_ = State::Negotiating;
    bool started_ = false;
    bool optionTaken_ = false; // the server said DO
    bool settingsSent_ = false;
    bool willSent_ = false;
    unsigned answered_ = 0; // one bit per SET_* command answered
    std::string mismatch_;
};

// The server's side, for the virtual sign: asks for the option, takes every
// setting the client asks for and answers it.
class ComPortServer {
public:
    std::vector<std::uint8_t> Start();
    // One command from the client; returns what to answer.
    std::vector<std::uint8_t> Handle(const Command& command);

    const PortSettings& Settings() const { return settings_; }
    // Whether every setting is the link's (4800 8N2, no handshake).
    bool LinkSettings() const;

private:
    PortSettings settings_;
};

} // namespace lum::serial::telnet
