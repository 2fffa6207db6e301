// Feeds arbitrary bytes, as a serial device server might send them, to the
// Telnet parser and the client's side of the COM port option, in pieces
// whose sizes the input chooses. Pieces must not change what is parsed; no
// subnegotiation may hold more than the limit; the client must never come
// back from a refusal or mismatch; the server's side must take the same
// commands without failing; and the spotter of a Telnet server's
// announcement on a raw port must find the same in pieces as whole.
#include "editor/serial/telnet_com_port.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

namespace telnet = lum::serial::telnet;

struct Parsed {
    std::vector<std::uint8_t> data;
    std::vector<telnet::Command> commands;
};

bool Same(const telnet::Command& a, const telnet::Command& b) {
    return a.verb == b.verb && a.option == b.option && a.payload == b.payload &&
           a.truncated == b.truncated;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte sets the piece size; the rest is the stream.
    const std::size_t piece = bytes[0] % 16 + 1;
    const std::span<const std::uint8_t> stream(bytes + 1, size - 1);

    Parsed whole;
    telnet::Parser().Feed(stream, whole.data, whole.commands);

    telnet::Parser parser;
    telnet::ComPortClient client;
    telnet::ComPortServer server;
    client.Start(telnet::PortSettings{});
    Parsed pieces;
    bool ended = false;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        const std::size_t before = pieces.commands.size();
        parser.Feed(stream.subspan(at, std::min(piece, stream.size() - at)), pieces.data,
                    pieces.commands);
        for (std::size_t i = before; i < pieces.commands.size(); ++i) {
            const telnet::Command& c = pieces.commands[i];
            if (c.payload.size() > telnet::MAX_SUBNEGOTIATION)
                std::abort();
            client.Handle(c);
            server.Handle(c);
            const auto state = client.GetState();
            const bool failed = state == telnet::ComPortClient::State::Refused ||
                                state == telnet::ComPortClient::State::Mismatch;
            if (ended && !failed)
                std::abort();
            ended = ended || failed;
        }
    }
    if (pieces.data != whole.data || pieces.commands.size() != whole.commands.size())
        std::abort();
    for (std::size_t i = 0; i < whole.commands.size(); ++i)
        if (!Same(pieces.commands[i], whole.commands[i]))
            std::abort();
    if (whole.data.size() > stream.size())
        std::abort();
    telnet::NegotiationSpotter spotWhole;
    telnet::NegotiationSpotter spotPieces;
    spotWhole.Feed(stream);
    for (std::size_t at = 0; at < stream.size(); at += piece)
        spotPieces.Feed(stream.subspan(at, std::min(piece, stream.size() - at)));
    if (spotWhole.Seen() != spotPieces.Seen())
        std::abort();
    return 0;
}
