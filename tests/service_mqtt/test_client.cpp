/*
 * Wraps libmosquitto's callbacks in calls that block until the broker has answered. The library
 * runs its network loop on a thread of its own, and the callbacks there record the connection,
 * arrived messages and acknowledged message ids. The test's thread polls these records, so both
 * sides take mutex_ for each access. A request that gets no answer in time ends in an exception,
 * which fails the test at that point.
 */
#include "tests/service_mqtt/test_client.h"

#include "tests/support/wait_until.h"

#include <algorithm>
#include <mosquitto.h>
#include <stdexcept>

namespace lum::test {

TestClient::TestClient(int port, const std::string& id) {
    mosquitto_lib_init();
    // `true` asks for a clean session, so the broker keeps no subscriptions from an earlier client
    // with this id. `this` comes back as `obj` in each callback.
    mosq_ = mosquitto_new(id.c_str(), true, this);
    mosquitto_connect_callback_set(mosq_, [](mosquitto*, void* obj, int rc) {
        auto* self = static_cast<TestClient*>(obj);
        std::lock_guard lock(self->mutex_);
        self->connected_ = rc == 0;
    });
    mosquitto_message_callback_set(mosq_, [](mosquitto*, void* obj, const mosquitto_message* m) {
        static_cast<TestClient*>(obj)->Arrived(*m);
    });
    mosquitto_subscribe_callback_set(mosq_, [](mosquitto*, void* obj, int mid, int, const int*) {
        static_cast<TestClient*>(obj)->Done(mid);
    });
    mosquitto_publish_callback_set(
        mosq_, [](mosquitto*, void* obj, int mid) { static_cast<TestClient*>(obj)->Done(mid); });
    if (mosquitto_connect(mosq_, "127.0.0.1", port, 30) != MOSQ_ERR_SUCCESS ||
        mosquitto_loop_start(mosq_) != MOSQ_ERR_SUCCESS)
        throw std::runtime_error("the test client cannot connect");
    // mosquitto_connect returns before the broker has accepted the client. The answer arrives on
    // the network thread, and only code 0 sets connected_.
    if (!WaitUntil(
            [&] {
                std::lock_guard lock(mutex_);
                return connected_;
            },
            [] {}))
        throw std::runtime_error("the broker did not accept the test client");
}

TestClient::~TestClient() {
    // The order matters: without force, loop_stop waits for the thread to finish, and the thread
    // finishes because of the disconnect. Only then may the handle it was using be destroyed.
    mosquitto_disconnect(mosq_);
    mosquitto_loop_stop(mosq_, false);
    mosquitto_destroy(mosq_);
}

void TestClient::Subscribe(const std::string& filter) {
    int mid = 0;
    mosquitto_subscribe(mosq_, &mid, filter.c_str(), 1);
    WaitFor(mid);
}

void TestClient::Publish(const std::string& topic, const std::string& payload, bool retain) {
    int mid = 0;
    mosquitto_publish(mosq_, &mid, topic.c_str(), static_cast<int>(payload.size()), payload.data(),
                      1, retain);
    // At QoS 1 the publish callback runs when the broker's acknowledgement is in, not when the
    // message has merely been sent.
    WaitFor(mid);
}

std::vector<TestClient::Received> TestClient::All() const {
    std::lock_guard lock(mutex_);
    // A copy, so the caller can go through it without the lock while further messages arrive.
    return received_;
}

std::optional<std::string> TestClient::Last(const std::string& topic) const {
    std::lock_guard lock(mutex_);
    // Messages are appended as they come, so the first match from the back is the newest. A
    // cleared topic gives an empty string, while a topic not seen gives nothing.
    for (auto it = received_.rbegin(); it != received_.rend(); ++it)
        if (it->topic == topic)
            return it->payload;
    return std::nullopt;
}

void TestClient::Arrived(const mosquitto_message& message) {
    std::lock_guard lock(mutex_);
    // The library frees the message after the callback, so topic and payload are copied. The
    // payload is taken by its length, since MQTT does not end it with a zero.
    received_.push_back({message.topic,
                         std::string(static_cast<const char*>(message.payload),
                                     static_cast<std::size_t>(message.payloadlen)),
                         message.retain});
}

void TestClient::Done(int mid) {
    std::lock_guard lock(mutex_);
    done_.push_back(mid);
}

void TestClient::WaitFor(int mid) {
    // The acknowledgement may come before the wait begins. The ids are therefore kept in done_ and
    // looked up, and an early one is not missed.
    if (!WaitUntil(
            [&] {
                std::lock_guard lock(mutex_);
                return std::find(done_.begin(), done_.end(), mid) != done_.end();
            },
            [] {}))
        throw std::runtime_error("the broker did not acknowledge");
}

} // namespace lum::test
