/*
 * Checks how a text is read as a port address and how a text that cannot be one is refused.
 * Accepted texts go through one parameterised test, which also asks IsNetworkPort, so the two ways
 * of telling a device from a network port must agree. Refused texts must raise ENetError with an
 * exact message. The last test calls the host-and-port parser directly.
 */
#include "editor/serial/net_error.h"
#include "editor/serial/port_address.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>
#include <string>

using namespace lum::serial;
using lum::test::Named;

namespace {

struct AddressCase {
    std::string text;
    PortKind kind;
    std::string hostAndPort; // as messages show it; empty for a device
};

class PortAddresses : public testing::TestWithParam<Named<AddressCase>> {};

TEST_P(PortAddresses, AreRead) {
    const AddressCase& c = GetParam().value;
    const PortAddress a = ParsePortAddress(c.text);
    EXPECT_EQ(a.kind, c.kind);
    EXPECT_EQ(IsNetworkPort(c.text), c.kind != PortKind::Device);
    // A device has no host or port to show, so the text is compared for network kinds alone. The
    // IPv6 row must come back as "[::1]:7000", with the brackets that set the port apart from the
    // address.
    if (c.kind != PortKind::Device) {
        EXPECT_EQ(HostAndPort(a), c.hostAndPort);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Port, PortAddresses,
    testing::Values(
        Named<AddressCase>{"device path", {"/dev/ttyUSB0", PortKind::Device, ""}},
        Named<AddressCase>{"bare device name", {"ttyS0", PortKind::Device, ""}},
        Named<AddressCase>{"raw TCP to an IPv4 address",
                           {"socket://10.0.0.5:4001", PortKind::Socket, "10.0.0.5:4001"}},
        Named<AddressCase>{"raw TCP to a host name",
                           {"socket://sign-hall:4001", PortKind::Socket, "sign-hall:4001"}},
        Named<AddressCase>{"RFC 2217 to an IPv6 address",
                           {"rfc2217://[::1]:7000", PortKind::Rfc2217, "[::1]:7000"}}),
    lum::test::caseName);

struct BadCase {
    std::string text;
    std::string message;
};

class BadPortAddresses : public testing::TestWithParam<Named<BadCase>> {};

TEST_P(BadPortAddresses, AreRefusedInPlainWords) {
    const BadCase& c = GetParam().value;
    try {
        ParsePortAddress(c.text);
        // Reached when the parser returns without throwing. An exception of another type passes
        // the handler below and fails the test through GoogleTest.
        FAIL() << "taken";
    } catch (const ENetError& e) {
        EXPECT_EQ(e.Problem(), NetProblem::BadAddress);
        EXPECT_EQ(std::string(e.what()), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Port, BadPortAddresses,
    testing::Values(
        Named<BadCase>{"no port",
                       {"socket://sign-hall", "socket://sign-hall is no network port address (the "
                                              "port number is missing: HOST:PORT)"}},
        Named<BadCase>{"port out of range",
                       {"socket://sign:70000", "socket://sign:70000 is no network port address "
                                               "(the port is a number from 1 to 65535)"}},
        Named<BadCase>{"IPv6 without brackets",
                       {"rfc2217://::1:7000", "rfc2217://::1:7000 is no network port address (an "
                                              "IPv6 address goes in brackets: [::1]:7000)"}},
        Named<BadCase>{"a path as host",
                       {"socket://a/b:1", "socket://a/b:1 is no network port address (the host "
                                          "holds \"/\")"}}),
    lum::test::caseName);

TEST(ListenAddress, TakesPortZero) {
    // Port 0 lies outside the 1 to 65535 named in the refusals above, yet passes here with true as
    // the second argument. For a listening socket it asks the system to pick a free port.
    const PortAddress a = ParseHostPort("127.0.0.1:0", true, "127.0.0.1:0");
    EXPECT_EQ(a.host, "127.0.0.1");
    EXPECT_EQ(a.port, 0);
}

} // namespace
