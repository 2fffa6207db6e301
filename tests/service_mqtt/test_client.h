#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct mosquitto;
struct mosquitto_message;

// A client of the broker as a home automation system is one (libmosquitto):
// publishes requests and collects what the bridge publishes, with the
// broker's retain flag.
namespace lum::test {

class TestClient {
public:
    struct Received {
        std::string topic;
        std::string payload;
        bool retained = false;
    };

    // Connects to 127.0.0.1:port and waits for the broker's answer.
    explicit TestClient(int port, const std::string& id = "lumcraft8-test");
    ~TestClient();
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    // Subscribes and waits until the broker confirms it.
    void Subscribe(const std::string& filter);
    // Publishes at QoS 1 and waits until the broker has it.
    void Publish(const std::string& topic, const std::string& payload, bool retain = false);

    std::vector<Received> All() const;
    // The last payload seen on the topic, or nothing.
    std::optional<std::string> Last(const std::string& topic) const;

private:
    void Arrived(const mosquitto_message& message);
    void Done(int mid);
    void WaitFor(int mid);

    mosquitto* mosq_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<Received> received_;
    std::vector<int> done_;
    bool connected_ = false;
};

} // namespace lum::test
