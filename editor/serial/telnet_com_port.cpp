/*
 * Speaks the Telnet side of a serial port over TCP, for the client that asks for line settings and
 * for the server that holds them. Parser splits the incoming stream into plain data and commands;
 * the commands go to Handle() of ComPortClient or ComPortServer, which returns the bytes to send
 * back. Neither class touches a socket, so the caller must send what Start() and Handle() return.
 * The client sends its settings once the server has taken the option and is ready when all five
 * have come back unchanged.
 */
#include "editor/serial/telnet_com_port.h"

namespace lum::serial::telnet {

namespace {

// One bit per setting, at the position of its command number; CheckAnswer() sets the same bits as
// the answers come in.
constexpr unsigned ALL_ANSWERED = (1u << SET_BAUDRATE) | (1u << SET_DATASIZE) | (1u << SET_PARITY) |
                                  (1u << SET_STOPSIZE) | (1u << SET_CONTROL);

std::vector<std::uint8_t> Negotiation(std::uint8_t verb, std::uint8_t option) {
    return {IAC, verb, option};
}

void AppendSubnegotiation(std::uint8_t command, std::span<const std::uint8_t> value,
                          std::vector<std::uint8_t>& out) {
    out.insert(out.end(), {IAC, SB, COM_PORT_OPTION, command});
    // Only the value is escaped: a 0xFF in it goes out twice, or the receiver would take it for
    // the start of the closing IAC SE.
    AppendEscaped(value, out);
    out.insert(out.end(), {IAC, SE});
}

// Highest byte first, whatever the byte order of the machine: 4800 is 0x12C0 and gives 00 00 12
// C0.
std::vector<std::uint8_t> BigEndian(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

// An empty value gives 0, which the server's query test relies on. With more than four bytes only
// the last four remain, so callers check the size before they use the number.
std::uint32_t FromBigEndian(std::span<const std::uint8_t> v) {
    std::uint32_t out = 0;
    for (const std::uint8_t b : v)
        out = (out << 8) | b;
    return out;
}

std::string ParityName(std::uint8_t p) {
    switch (p) {
    case 1:
        return "no parity";
    case 2:
        return "odd parity";
    case 3:
        return "even parity";
    case 4:
        return "mark parity";
    case 5:
        return "space parity";
    }
    // An unknown code keeps its number, so a message about a strange answer still shows what the
    // server sent.
    return "parity code " + std::to_string(p);
}

std::string StopsizeName(std::uint8_t s) {
    switch (s) {
    case 1:
        return "1 stop bit";
    case 2:
        return "2 stop bits";
    case 3:
        return "1.5 stop bits";
    }
    return "stop size code " + std::to_string(s);
}

std::string ControlName(std::uint8_t c) {
    switch (c) {
    case 1:
        return "no handshake";
    case 2:
        return "XON/XOFF handshake";
    case 3:
        return "hardware handshake";
    }
    return "flow control code " + std::to_string(c);
}

// Options both sides may switch on besides the COM port: 8-bit data and no
// go-ahead, which every device server offers.
bool Harmless(std::uint8_t option) {
    return option == BINARY || option == SUPPRESS_GO_AHEAD;
}

} // namespace

// The state and the half-read command live in the object, so a command may be split between two
// calls at any byte. Data and commands go to separate lists; their order relative to each other is
// not kept.
void Parser::Feed(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& data,
                  std::vector<Command>& commands) {
    for (const std::uint8_t b : bytes) {
        switch (state_) {
        case State::Data:
            if (b == IAC)
                state_ = State::Iac;
            else
                data.push_back(b);
            break;
        case State::Iac:
            if (b == IAC) {
                data.push_back(IAC);
                state_ = State::Data;
            } else if (b == WILL || b == WONT || b == DO || b == DONT) {
                // The whole command is set anew here and at SB, because the previous one was moved
                // into the list.
                current_ = Command{b, 0, {}, false};
                state_ = State::Verb;
            } else if (b == SB) {
                current_ = Command{SB, 0, {}, false};
                state_ = State::SbOption;
            } else {
                // NOP, go-ahead, break and the like carry nothing for a sign.
                state_ = State::Data;
            }
            break;
        case State::Verb:
            current_.option = b;
            commands.push_back(std::move(current_));
            state_ = State::Data;
            break;
        case State::SbOption:
            current_.option = b;
            // An IAC in the option's place may already belong to IAC SE. Going to SbIac lets the
            // subnegotiation end there, with no payload.
            state_ = b == IAC ? State::SbIac : State::Sb;
            break;
        case State::Sb:
            if (b == IAC) {
                state_ = State::SbIac;
            } else if (current_.payload.size() < MAX_SUBNEGOTIATION) {
                current_.payload.push_back(b);
            } else {
                // Bytes past the limit are dropped, but reading goes on to IAC SE so that the rest
                // does not spill into the data. Both Handle() methods ignore a COM port command
                // marked this way.
                current_.truncated = true;
            }
            break;
        case State::SbIac:
            if (b == SE) {
                commands.push_back(std::move(current_));
                state_ = State::Data;
            } else {
                // IAC IAC is a 0xFF of the payload; anything else after IAC
                // breaks the rule, and is taken as payload too, so one bad
                // byte does not swallow the stream.
                if (current_.payload.size() < MAX_SUBNEGOTIATION)
                    current_.payload.push_back(b);
                else
                    current_.truncated = true;
                state_ = State::Sb;
            }
            break;
        }
    }
}

// Looks only for IAC followed by one of the four negotiation verbs, and stays true once it has
// seen that. A pair split between two calls is found, since afterIac_ is kept.
bool NegotiationSpotter::Feed(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes) {
        if (seen_)
            break;
        if (afterIac_) {
            // Cleared for any byte after IAC, so an escaped 0xFF does not count as a new start: in
            // FF FF FB the last byte is plain data, not IAC WILL.
            afterIac_ = false;
            seen_ = b == WILL || b == WONT || b == DO || b == DONT;
        } else {
            afterIac_ = b == IAC;
        }
    }
    return seen_;
}

void AppendEscaped(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out) {
    for (const std::uint8_t b : data) {
        out.push_back(b);
        if (b == IAC)
            out.push_back(IAC);
    }
}

std::string DescribeSettings(const PortSettings& s) {
    // The codes 1, 2, 1 for parity, stop size and control at 4800 baud and 8 data bits read "4800
    // baud, 8 data bits, no parity, 2 stop bits, no handshake".
    return std::to_string(s.baudrate) + " baud, " + std::to_string(s.datasize) + " data bits, " +
           ParityName(s.parity) + ", " + StopsizeName(s.stopsize) + ", " + ControlName(s.control);
}

// May be called again for new settings: the answers are counted afresh, WILL is not repeated, and
// the settings go out at once if the server has already taken the option. A refusal is final;
// Start() does not leave that state.
std::vector<std::uint8_t> ComPortClient::Start(const PortSettings& wanted) {
    wanted_ = wanted;
    started_ = true;
    answered_ = 0;
    mismatch_.clear();
    if (state_ != State::Refused)
        state_ = State::Negotiating;
    std::vector<std::uint8_t> out;
    if (!willSent_) {
        willSent_ = true;
        out = Negotiation(WILL, COM_PORT_OPTION);
    }
    if (optionTaken_ && state_ == State::Negotiating) {
        const auto settings = SendSettings();
        out.insert(out.end(), settings.begin(), settings.end());
    }
    return out;
}

// All five settings go out in one block without waiting between them; CheckAnswer() takes the
// answers in any order.
std::vector<std::uint8_t> ComPortClient::SendSettings() {
    settingsSent_ = true;
    std::vector<std::uint8_t> out;
    AppendSubnegotiation(SET_BAUDRATE, BigEndian(wanted_.baudrate), out);
    AppendSubnegotiation(SET_DATASIZE, std::vector<std::uint8_t>{wanted_.datasize}, out);
    AppendSubnegotiation(SET_PARITY, std::vector<std::uint8_t>{wanted_.parity}, out);
    AppendSubnegotiation(SET_STOPSIZE, std::vector<std::uint8_t>{wanted_.stopsize}, out);
    AppendSubnegotiation(SET_CONTROL, std::vector<std::uint8_t>{wanted_.control}, out);
    return out;
}

std::vector<std::uint8_t> ComPortClient::Handle(const Command& c) {
    switch (c.verb) {
    case DO:
        if (c.option == COM_PORT_OPTION) {
            std::vector<std::uint8_t> out;
            // A repeated DO gets no reply, so the settings are not sent twice. A DO that comes
            // before Start() is only noted; Start() then sends WILL and the settings together.
            if (optionTaken_ || !started_) {
                optionTaken_ = true;
                return out;
            }
            optionTaken_ = true;
            if (!willSent_) {
                willSent_ = true;
                out = Negotiation(WILL, COM_PORT_OPTION);
            }
            if (state_ == State::Negotiating) {
                const auto settings = SendSettings();
                out.insert(out.end(), settings.begin(), settings.end());
            }
            return out;
        }
        // Other options are agreed to only if they are harmless; the rest are turned down, so the
        // server does not wait for something this side cannot do.
        return Negotiation(Harmless(c.option) ? WILL : WONT, c.option);
    case DONT:
        // Only a refusal during negotiation makes the state Refused. A later DONT just clears
        // optionTaken_ and leaves the state as it was.
        if (c.option == COM_PORT_OPTION && state_ == State::Negotiating)
            state_ = State::Refused;
        if (c.option == COM_PORT_OPTION)
            optionTaken_ = false;
        return {};
    case WILL:
        return Negotiation(Harmless(c.option) ? DO : DONT, c.option);
    case WONT:
        return {};
    case SB:
        if (c.option == COM_PORT_OPTION && !c.truncated && !c.payload.empty())
            CheckAnswer(c.payload[0], std::span(c.payload).subspan(1));
        return {};
    }
    return {};
}

// Compares one answer with the setting asked for. The first difference ends the negotiation and
// its text stays in mismatch_, since later answers no longer pass the state test below.
void ComPortClient::CheckAnswer(std::uint8_t command, std::span<const std::uint8_t> value) {
    if (state_ != State::Negotiating || !settingsSent_ || command <= SERVER_OFFSET ||
        command > SERVER_OFFSET + SET_CONTROL)
        return;
    // An answer carries the command number plus SERVER_OFFSET; the range test above keeps this
    // subtraction from wrapping and the shift further down within the five settings.
    const std::uint8_t asked = command - SERVER_OFFSET;
    std::string differs;
    if (asked == SET_BAUDRATE) {
        const std::uint32_t baud = FromBigEndian(value);
        // Wanting 4800 and getting 00 00 25 80 gives "9600 baud". An answer of another length is a
        // mismatch whatever its number, and is described by its size.
        if (value.size() != 4 || baud != wanted_.baudrate)
            differs = value.size() == 4
                          ? std::to_string(baud) + " baud"
                          : "a baud rate of " + std::to_string(value.size()) + " bytes";
    } else {
        // An answer that is not one byte long is read as 0 and counts as a mismatch through the
        // size test.
        const std::uint8_t v = value.size() == 1 ? value[0] : 0;
        const std::uint8_t want = asked == SET_DATASIZE   ? wanted_.datasize
                                  : asked == SET_PARITY   ? wanted_.parity
                                  : asked == SET_STOPSIZE ? wanted_.stopsize
                                                          : wanted_.control;
        if (value.size() != 1 || v != want) {
            differs = asked == SET_DATASIZE   ? std::to_string(v) + " data bits"
                      : asked == SET_PARITY   ? ParityName(v)
                      : asked == SET_STOPSIZE ? StopsizeName(v)
                                              : ControlName(v);
        }
    }
    if (!differs.empty()) {
        state_ = State::Mismatch;
        mismatch_ = differs;
        return;
    }
    // Setting a bit twice changes nothing, so a repeated answer cannot stand in for a missing one.
    answered_ |= 1u << asked;
    if (answered_ == ALL_ANSWERED)
        state_ = State::Ready;
}

std::vector<std::uint8_t> ComPortServer::Start() {
    return Negotiation(DO, COM_PORT_OPTION);
}

// Answers one command from the client and keeps the settings it asks for. An empty result means
// there is nothing to send.
std::vector<std::uint8_t> ComPortServer::Handle(const Command& c) {
    switch (c.verb) {
    case WILL:
        // Start() has already sent DO for this option, so the client's WILL is its answer and
        // needs no other.
        if (c.option == COM_PORT_OPTION)
            return {};
        return Negotiation(Harmless(c.option) ? DO : DONT, c.option);
    case DO:
        return Negotiation(Harmless(c.option) ? WILL : WONT, c.option);
    case SB:
        break;
    default:
        return {};
    }
    // Codes from SERVER_OFFSET up are a server's answers, not requests, and get no reply.
    if (c.option != COM_PORT_OPTION || c.truncated || c.payload.empty() ||
        c.payload[0] >= SERVER_OFFSET)
        return {};
    const std::uint8_t command = c.payload[0];
    const auto value = std::span(c.payload).subspan(1);
    // A value of 0 asks for the current setting without changing it.
    const bool query = value.empty() || FromBigEndian(value) == 0;
    std::vector<std::uint8_t> answer;
    switch (command) {
    case SET_BAUDRATE:
        // A value of the wrong length changes nothing. The answer is always the rate now in force,
        // so the client sees whether its wish was taken.
        if (!query && value.size() == 4)
            settings_.baudrate = FromBigEndian(value);
        answer = BigEndian(settings_.baudrate);
        break;
    case SET_CONTROL:
        // Values above 3 drive break, DTR and RTS: no line setting.
        if (!query && (value.size() != 1 || value[0] > 3)) {
            answer.assign(value.begin(), value.end());
            break;
        }
        // Queries and the values 1 to 3 are handled like the other one-byte settings. A value such
        // as 8 was sent back above and leaves the stored handshake alone.
        [[fallthrough]];
    case SET_DATASIZE:
    case SET_PARITY:
    case SET_STOPSIZE: {
        std::uint8_t& field = command == SET_DATASIZE   ? settings_.datasize
                              : command == SET_PARITY   ? settings_.parity
                              : command == SET_STOPSIZE ? settings_.stopsize
                                                        : settings_.control;
        // Asked for 2 stop bits, the field becomes 2 and the answer is 2; a query, or a value
        // longer than one byte, gets the old field back.
        if (!query && value.size() == 1)
            field = value[0];
        answer = {field};
        break;
    }
    default:
        // Masks, purges and flow control: taken as asked.
        answer.assign(value.begin(), value.end());
        break;
    }
    std::vector<std::uint8_t> out;
    // The sum fits a byte only because commands from SERVER_OFFSET up were turned away earlier, as
    // long as twice that offset stays within 256.
    AppendSubnegotiation(static_cast<std::uint8_t>(command + SERVER_OFFSET), answer, out);
    return out;
}

// The defaults of PortSettings are the link's settings, so changing them also changes what is
// accepted here. All five must match.
bool ComPortServer::LinkSettings() const {
    const PortSettings link;
    return settings_.baudrate == link.baudrate && settings_.datasize == link.datasize &&
           settings_.parity == link.parity && settings_.stopsize == link.stopsize &&
           settings_.control == link.control;
}

} // namespace lum::serial::telnet
