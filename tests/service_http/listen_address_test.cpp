/*
 * Checks two functions that work on text alone, with no server started: parseListenAddress, which
 * splits an address into host and port, and isLoopbackHost, which tells whether a host is this
 * machine only. The server tests rely on that distinction, as a host beyond loopback is refused
 * there without a token. Each table feeds one parameterized body.
 */
#include "service/http/listen_address.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace lum::service::http;
using lum::test::caseName;

struct AddressCase {
    std::string name;
    std::string text;
    // Empty when the text must be refused with an AddressError.
    std::optional<ListenAddress> expected;
};
LUM_TEST_NAMED_ROWS(AddressCase)

class Addresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(Addresses, ReadOrRefused) {
    const auto& c = GetParam();
    if (!c.expected) {
        EXPECT_THROW(parseListenAddress(c.text), AddressError);
        // Leaves before the lines below, which read the expected address and need it to be there.
        return;
    }
    const auto a = parseListenAddress(c.text);
    EXPECT_EQ(a.host, c.expected->host);
    EXPECT_EQ(a.port, c.expected->port);
}

// Without brackets "::1:80" could be an address with a port or an address alone, so it is refused.
// Port 0 is valid, while 65536 is one above the largest port. "80a" must not pass as 80.
INSTANTIATE_TEST_SUITE_P(
    Listen, Addresses,
    ::testing::Values(AddressCase{"IPv4", "127.0.0.1:8080", ListenAddress{"127.0.0.1", 8080}},
                      AddressCase{"IPv6 in brackets", "[::1]:80", ListenAddress{"::1", 80}},
                      AddressCase{"a name", "localhost:0", ListenAddress{"localhost", 0}},
                      AddressCase{"IPv6 without brackets", "::1:80", std::nullopt},
                      AddressCase{"no port", "127.0.0.1", std::nullopt},
                      AddressCase{"an empty port", "127.0.0.1:", std::nullopt},
                      AddressCase{"a port too large", "127.0.0.1:65536", std::nullopt},
                      AddressCase{"a negative port", "127.0.0.1:-1", std::nullopt},
                      AddressCase{"letters in the port", "127.0.0.1:80a", std::nullopt},
                      AddressCase{"no host", ":8080", std::nullopt}),
    caseName);

struct LoopbackCase {
    std::string name;
    std::string host;
    bool loopback;
};
LUM_TEST_NAMED_ROWS(LoopbackCase)

class Loopback : public ::testing::TestWithParam<LoopbackCase> {};

TEST_P(Loopback, IsToldWithoutALookup) {
    EXPECT_EQ(isLoopbackHost(GetParam().host), GetParam().loopback);
}

INSTANTIATE_TEST_SUITE_P(Hosts, Loopback,
                         ::testing::Values(LoopbackCase{"127.0.0.1", "127.0.0.1", true},
                                           LoopbackCase{"another of 127/8", "127.1.2.3", true},
                                           LoopbackCase{"::1", "::1", true},
                                           LoopbackCase{"IPv4-mapped loopback", "::ffff:127.0.0.1",
                                                        true},
                                           LoopbackCase{"localhost", "localhost", true},
                                           LoopbackCase{"every address", "0.0.0.0", false},
                                           LoopbackCase{"every IPv6 address", "::", false},
                                           LoopbackCase{"a LAN address", "192.168.0.2", false},
                                           LoopbackCase{"a name", "sign-host", false},
                                           LoopbackCase{"a name ending like localhost",
                                                        "evil.localhost.example", false}),
                         caseName);

} // namespace
