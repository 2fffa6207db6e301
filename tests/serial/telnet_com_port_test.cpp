/*
 * Tests the Telnet layer that carries serial port settings over a network connection. The parser
 * tests split a byte stream into data and commands, and the spotter tests look for negotiation in
 * a stream. The negotiation tests join a client and a server in memory: each side's bytes pass
 * through a parser, and the commands found go to the other side's Handle, whose answer travels
 * back. Some of them change the server's commands on the way to see what the client makes of them.
 */
#include "editor/serial/telnet_com_port.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace lum::serial::telnet;
using lum::test::Named;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct ParseCase {
    Bytes input;
    Bytes data;
    std::vector<std::string> commands; // "DO 44", "SB 44 101 0 0 18 192"
};

// Turns a command into one line of text so that a failed comparison is readable. Numbers are
// decimal: option 44 with payload 101, 0, 0, 0x12, 0xC0 gives "SB 44 101 0 0 18 192". Any verb
// other than the four negotiation verbs is shown as SB.
std::string Describe(const Command& c) {
    std::string s = c.verb == WILL   ? "WILL"
                    : c.verb == WONT ? "WONT"
                    : c.verb == DO   ? "DO"
                    : c.verb == DONT ? "DONT"
                                     : "SB";
    s += " " + std::to_string(c.option);
    for (const std::uint8_t b : c.payload)
        s += " " + std::to_string(b);
    if (c.truncated)
        s += " (truncated)";
    return s;
}

class TelnetParsing : public testing::TestWithParam<Named<ParseCase>> {};

TEST_P(TelnetParsing, SplitsDataFromCommandsWhateverThePieces) {
    const ParseCase& c = GetParam().value;
    // Whole, and one byte at a time: a command may come in pieces.
    for (const std::size_t piece : {c.input.size(), std::size_t{1}}) {
        // A new parser for each piece size, since a parser keeps a half-read command between
        // calls. With single bytes, IAC, DO and the option arrive in three calls and must still
        // give one "DO 44".
        Parser parser;
        Bytes data;
        std::vector<Command> commands;
        // The last piece is cut to what is left. When the piece is the whole input, the loop runs
        // once.
        for (std::size_t at = 0; at < c.input.size(); at += piece)
            parser.Feed(std::span(c.input).subspan(at, std::min(piece, c.input.size() - at)), data,
                        commands);
        EXPECT_EQ(data, c.data) << "pieces of " << piece;
        std::vector<std::string> described;
        for (const Command& command : commands)
            described.push_back(Describe(command));
        EXPECT_EQ(described, c.commands) << "pieces of " << piece;
    }
}

// The baud rate travels as four bytes, high byte first: 0x12C0 is 18 * 256 + 192 = 4800. A 0xFF
// inside a subnegotiation is doubled just as in plain data, so the pair IAC, IAC comes out as a
// single 255 in the payload.
INSTANTIATE_TEST_SUITE_P(
    Telnet, TelnetParsing,
    testing::Values(
        Named<ParseCase>{"plain data", {{0x41, 0x00, 0x64}, {0x41, 0x00, 0x64}, {}}},
        Named<ParseCase>{"doubled 0xFF is one data byte",
                         {{0x01, IAC, IAC, 0x02}, {0x01, 0xFF, 0x02}, {}}},
        Named<ParseCase>{"negotiation between data",
                         {{0x41, IAC, DO, COM_PORT_OPTION, 0x42}, {0x41, 0x42}, {"DO 44"}}},
        Named<ParseCase>{
            "baud rate answer",
            {{IAC, SB, COM_PORT_OPTION, SERVER_OFFSET + SET_BAUDRATE, 0, 0, 0x12, 0xC0, IAC, SE},
             {},
             {"SB 44 101 0 0 18 192"}}},
        Named<ParseCase>{
            "doubled 0xFF inside a subnegotiation",
            {{IAC, SB, COM_PORT_OPTION, SERVER_OFFSET + SET_BAUDRATE, IAC, IAC, 0, 0, 1, IAC, SE},
             {},
             {"SB 44 101 255 0 0 1"}}},
        Named<ParseCase>{"no-operation is dropped", {{0x41, IAC, 241, 0x42}, {0x41, 0x42}, {}}}),
    lum::test::caseName);

TEST(TelnetParsing, AnEndlessSubnegotiationCostsBoundedMemory) {
    Parser parser;
    Bytes data;
    std::vector<Command> commands;
    const Bytes start{IAC, SB, COM_PORT_OPTION};
    parser.Feed(start, data, commands);
    // The subnegotiation is left open while 100000 bytes stream in. The parser must stop storing
    // at MAX_SUBNEGOTIATION but go on looking for the end mark.
    const Bytes junk(100000, 0x07);
    parser.Feed(junk, data, commands);
    // After IAC, SE the parser has to be back in plain data, so 0x41 must arrive as data. The cut
    // command is still delivered, marked as truncated.
    parser.Feed(Bytes{IAC, SE, 0x41}, data, commands);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_TRUE(commands[0].truncated);
    EXPECT_EQ(commands[0].payload.size(), MAX_SUBNEGOTIATION);
    EXPECT_EQ(data, Bytes{0x41});
}

TEST(TelnetEscaping, DoublesEveryFF) {
    Bytes out;
    AppendEscaped(Bytes{0xFF, 0x00, 0xFF, 0xFF}, out);
    EXPECT_EQ(out, (Bytes{0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}));
}

struct SpotCase {
    Bytes stream;
    bool negotiation;
};

class NegotiationSpotting : public testing::TestWithParam<Named<SpotCase>> {};

// Feeds the stream whole and then byte by byte. The second pass asks Seen() at the end, because
// the verb may be recognised several calls before the last byte; a find must therefore stick.
TEST_P(NegotiationSpotting, FindsATelnetServersAnnouncementWhateverThePieces) {
    const SpotCase& c = GetParam().value;
    NegotiationSpotter whole;
    EXPECT_EQ(whole.Feed(c.stream), c.negotiation);
    NegotiationSpotter bytewise;
    for (const std::uint8_t b : c.stream)
        bytewise.Feed(Bytes{b});
    EXPECT_EQ(bytewise.Seen(), c.negotiation);
}

// In the doubled FF row, the second IAC completes an escaped data byte, so the WILL code after it
// is data and no verb. IAC followed by 241 or SB is a command, but not one of the four verbs that
// count as negotiation.
INSTANTIATE_TEST_SUITE_P(
    Stream, NegotiationSpotting,
    testing::Values(
        Named<SpotCase>{"an RFC 2217 server's first words", {{IAC, DO, COM_PORT_OPTION}, true}},
        Named<SpotCase>{"each verb", {{0x41, IAC, WONT, 1, IAC, DONT, 1}, true}},
        Named<SpotCase>{"after other data", {{'l', 'o', 'g', 'i', 'n', IAC, WILL, 1}, true}},
        Named<SpotCase>{"plain data", {{0x41, 0x42, 0x00, 0xFE, 0xFD}, false}},
        Named<SpotCase>{"a doubled FF before a verb's code", {{IAC, IAC, WILL, 1}, false}},
        Named<SpotCase>{"a lone FF at the end", {{0x41, IAC}, false}},
        Named<SpotCase>{"a command that negotiates nothing", {{IAC, 241, IAC, SB, 1}, false}}),
    lum::test::caseName);

// Carries bytes between a client and a server until neither has more to
// say, with the server's answers changed by `tamper` first.
void Converse(ComPortClient& client, ComPortServer& server, Bytes toServer, Bytes toClient,
              const std::function<void(std::vector<Command>&)>& tamper = {}) {
    // Each direction needs its own parser, as a command split in one stream must not mix with
    // bytes of the other.
    Parser serverParser;
    Parser clientParser;
    // The conversation ends when both queues are empty. The limit of ten rounds stops two sides
    // that keep answering each other, so a negotiation loop shows up as a failed check and not as
    // a hanging test.
    for (int round = 0; round < 10 && !(toServer.empty() && toClient.empty()); ++round) {
        Bytes data;
        std::vector<Command> commands;
        serverParser.Feed(toServer, data, commands);
        toServer.clear();
        for (const Command& c : commands) {
            const Bytes answer = server.Handle(c);
            toClient.insert(toClient.end(), answer.begin(), answer.end());
        }
        // The list is used for both directions. Without this clear the client would be handed its
        // own commands as well.
        commands.clear();
        clientParser.Feed(toClient, data, commands);
        toClient.clear();
        // Runs once a round on the whole batch bound for the client, including the server's
        // opening words, and before the client sees any of it.
        if (tamper)
            tamper(commands);
        for (const Command& c : commands) {
            const Bytes answer = client.Handle(c);
            toServer.insert(toServer.end(), answer.begin(), answer.end());
        }
    }
}

TEST(ComPortNegotiation, ClientAndServerAgreeOnTheLinkSettings) {
    ComPortClient client;
    ComPortServer server;
    Converse(client, server, client.Start(PortSettings{}), server.Start());
    EXPECT_EQ(client.GetState(), ComPortClient::State::Ready);
    EXPECT_TRUE(server.LinkSettings());
}

TEST(ComPortNegotiation, AServerThatAsksFirstIsAnsweredOnceTheClientStarts) {
    ComPortClient client;
    ComPortServer server;
    Parser parser;
    Bytes data;
    std::vector<Command> commands;
    parser.Feed(server.Start(), data, commands);
    // Before Start the client must stay silent. The conversation below then begins with nothing
    // queued for the client, so Ready has to be reached without the server repeating its opening.
    for (const Command& c : commands)
        EXPECT_TRUE(client.Handle(c).empty());
    Converse(client, server, client.Start(PortSettings{}), {});
    EXPECT_EQ(client.GetState(), ComPortClient::State::Ready);
}

TEST(ComPortNegotiation, TheServerTakesOtherSettingsAndSaysSo) {
    ComPortClient client;
    ComPortServer server;
    PortSettings fast;
    // Only the rate differs from the defaults; the other values in the expected text come from
    // PortSettings itself. The client is still Ready because the server confirms what was asked,
    // while LinkSettings() tells that it is not the usual set.
    fast.baudrate = 9600;
    Converse(client, server, client.Start(fast), server.Start());
    EXPECT_EQ(client.GetState(), ComPortClient::State::Ready);
    EXPECT_FALSE(server.LinkSettings());
    EXPECT_EQ(DescribeSettings(server.Settings()),
              "9600 baud, 8 data bits, no parity, 2 stop bits, no handshake");
}

// A changed server answer, the state the client must end in, and the text it must give for the
// difference. The text is empty for a refusal, since no setting was compared.
struct AnswerCase {
    std::function<void(std::vector<Command>&)> tamper;
    ComPortClient::State state;
    std::string mismatch;
};

class ComPortAnswers : public testing::TestWithParam<Named<AnswerCase>> {};

TEST_P(ComPortAnswers, AreChecked) {
    const AnswerCase& c = GetParam().value;
    ComPortClient client;
    ComPortServer server;
    Converse(client, server, client.Start(PortSettings{}), server.Start(), c.tamper);
    EXPECT_EQ(client.GetState(), c.state);
    EXPECT_EQ(client.Mismatch(), c.mismatch);
}

// Puts another value into each subnegotiation whose first payload byte is the given command. That
// byte is kept by the resize and the rest is replaced, so the new value may be shorter or longer
// than the old one. Other commands stay as they are.
void Answer(std::vector<Command>& commands, std::uint8_t command, Bytes value) {
    for (Command& c : commands)
        if (c.verb == SB && !c.payload.empty() && c.payload[0] == command) {
            c.payload.resize(1);
            c.payload.insert(c.payload.end(), value.begin(), value.end());
        }
}

INSTANTIATE_TEST_SUITE_P(
    Server, ComPortAnswers,
    testing::Values(
        Named<AnswerCase>{"refusing the option",
                          {[](std::vector<Command>& cs) {
                               // Turning DO into DONT makes the client see a server that declines
                               // the option, which must end as Refused and not as Mismatch.
                               for (Command& c : cs)
                                   if (c.verb == DO)
                                       c.verb = DONT;
                           },
                           ComPortClient::State::Refused, ""}},
        Named<AnswerCase>{"answering 9600 baud",
                          {[](std::vector<Command>& cs) {
                               // 0x2580 is 37 * 256 + 128 = 9600. The short answer in the last row
                               // has one byte where a rate takes four, and must be reported by its
                               // length instead of being read as a number.
                               Answer(cs, SERVER_OFFSET + SET_BAUDRATE, {0, 0, 0x25, 0x80});
                           },
                           ComPortClient::State::Mismatch, "9600 baud"}},
        Named<AnswerCase>{
            "answering odd parity",
            {[](std::vector<Command>& cs) { Answer(cs, SERVER_OFFSET + SET_PARITY, {2}); },
             ComPortClient::State::Mismatch, "odd parity"}},
        Named<AnswerCase>{
            "answering hardware handshake",
            {[](std::vector<Command>& cs) { Answer(cs, SERVER_OFFSET + SET_CONTROL, {3}); },
             ComPortClient::State::Mismatch, "hardware handshake"}},
        Named<AnswerCase>{
            "answering a short baud rate",
            {[](std::vector<Command>& cs) { Answer(cs, SERVER_OFFSET + SET_BAUDRATE, {0x12}); },
             ComPortClient::State::Mismatch, "a baud rate of 1 bytes"}}),
    lum::test::caseName);

} // namespace
