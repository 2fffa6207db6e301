#include "service/mqtt/mqtt_bridge.h"

#include "common/worker/worker.h"
#include "editor/serial/port_address.h"
#include "service/mqtt/mqtt_topics.h"
#include "service/mqtt/retained_topics.h"
#include "service/runner/request_bodies.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <map>
#include <mosquitto.h>
#include <mutex>
#include <set>
#include <stdexcept>
#include <stop_token>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <variant>

namespace lum::service::mqtt {

namespace {

constexpr int kKeepAliveSeconds = 30;
constexpr int kQos = 1;
constexpr unsigned kFirstRetrySeconds = 1;
constexpr unsigned kLongestRetrySeconds = 60;
// How long a stop waits for the broker to take "offline".
constexpr std::chrono::seconds kOfflineWait{2};
// Bounds on what the bridge remembers of the broker's traffic, so a flood of
// odd topics cannot grow it without end.
constexpr std::size_t kMaxRemembered = 1000;
constexpr std::size_t kMaxReasonsPerTopic = 16;

void InitLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

} // namespace

std::string DefaultClientId() {
    std::array<char, 256> host{};
    if (gethostname(host.data(), host.size() - 1) != 0 || host[0] == '\0')
        host = {'h', 'o', 's', 't'};
    return "lumcraft8-" + std::string(host.data()) + "-" + std::to_string(getpid());
}

// What the threads share; the SignControl's subscription holds it too, as a
// change may still be told after the subscription is gone.
struct Shared {
    std::mutex mutex;
    std::condition_variable_any wake;
    bool dirty = true;                  // a round of publications is due
    bool connected = false;             // between a CONNACK and the loss of the connection
    bool reconnected = false;           // a new connection: publish everything again
    std::set<std::string> seenRetained; // own retained topics the broker sent us
    std::set<int> delivered;            // message ids the broker acknowledged

    void MarkDirty() {
        {
            std::lock_guard lock(mutex);
            dirty = true;
        }
        wake.notify_all();
    }
};

struct MqttBridge::Impl {
    BridgeSettings settings;
    SignControl& control;
    serial::PortAddress address;
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    std::mutex logMutex;
    // The network thread's alone: what it logged once per topic, and the
    // refusal it last logged while not connected.
    std::map<std::string, std::set<std::string>> loggedDrops;
    int loggedRefusal = 0;
    // The publishing worker's alone.
    RetainedTopics retained;
    bool loggedDataSign = false;

    mosquitto* mosq = nullptr;
    std::unique_ptr<Subscription> subscription;
    std::unique_ptr<worker::Worker> publisher;

    Impl(BridgeSettings s, SignControl& c) : settings(std::move(s)), control(c) {}

    // Topics and names come from any client of the broker: their control
    // characters are shown escaped, so none starts a line of its own
    // (mosquitto refuses such topics; other brokers may pass them on).
    void Log(const std::string& line) {
        if (!settings.log)
            return;
        std::string shown = "MQTT: ";
        for (const char c : line) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7f) {
                constexpr char kHex[] = "0123456789abcdef";
                shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
            } else {
                shown += c;
            }
        }
        std::lock_guard lock(logMutex);
        settings.log(shown);
    }

    // A dropped request is logged once per topic and reason, until a request
    // on that topic goes through: a client repeating a fault fills no log.
    void LogDrop(const std::string& topic, const std::string& reason) {
        if (loggedDrops.size() >= kMaxRemembered && !loggedDrops.contains(topic))
            loggedDrops.clear();
        std::set<std::string>& reasons = loggedDrops[topic];
        if (reasons.size() >= kMaxReasonsPerTopic)
            reasons.clear();
        if (reasons.insert(reason).second)
            Log("dropped a message on " + topic + ": " + reason);
    }

    void OnConnect(int rc) {
        if (rc != 0) {
            if (rc != loggedRefusal)
                Log(settings.broker + " refused the connection: " + mosquitto_connack_string(rc) +
                    "; trying again");
            loggedRefusal = rc;
            return;
        }
        loggedRefusal = 0;
        for (const std::string_view filter :
             {kMessageFilter, kValueFilter, kStateFilter, kValueStateFilter, kDiscoveryFilter})
            mosquitto_subscribe(mosq, nullptr, std::string(filter).c_str(), kQos);
        {
            std::lock_guard lock(shared->mutex);
            shared->connected = true;
            shared->reconnected = true;
            shared->dirty = true;
        }
        shared->wake.notify_all();
        Log("connected to " + settings.broker);
    }

    void OnDisconnect(int rc) {
        bool was = false;
        {
            std::lock_guard lock(shared->mutex);
            was = std::exchange(shared->connected, false);
        }
        shared->wake.notify_all();
        if (was && rc != 0)
            Log("disconnected from " + settings.broker + ": " + mosquitto_strerror(rc) +
                "; trying again");
    }

    void OnPublish(int mid) {
        {
            std::lock_guard lock(shared->mutex);
            if (shared->delivered.size() >= kMaxRemembered)
                shared->delivered.clear();
            shared->delivered.insert(mid);
        }
        shared->wake.notify_all();
    }

    void OnMessage(const mosquitto_message& message) {
        const std::string topic = message.topic ? message.topic : "";
        const std::size_t size = message.payloadlen > 0 ? std::size_t(message.payloadlen) : 0;
        if (IsOwnRetainedTopic(topic)) {
            // Only what the broker kept from before (our own publications
            // come back without the flag), and not what is cleared already.
            if (message.retain && size > 0) {
                std::lock_guard lock(shared->mutex);
                if (shared->seenRetained.size() < kMaxRemembered)
                    shared->seenRetained.insert(topic);
                shared->dirty = true;
            }
            shared->wake.notify_all();
            return;
        }
        const auto request = RequestOfTopic(topic);
        if (!request)
            return;
        if (size > kMaxPayload) {
            LogDrop(topic, "more than 64 KiB");
            return;
        }
        const std::string payload(static_cast<const char*>(message.payload), size);
        ControlResult result;
        if (request->kind == TopicRequest::Kind::Notice) {
            // A notice left retained on the broker would come back at every
            // reconnection and every start of the service: an alarm of the
            // past shown again.
            if (message.retain) {
                LogDrop(topic, "a retained notice, left on the broker from before");
                return;
            }
            const auto notice = ParseNoticeBody(payload);
            if (const auto* refused = std::get_if<BodyError>(&notice)) {
                LogDrop(topic, refused->message);
                return;
            }
            result = control.PostNotice(request->name, std::get<NoticeRequest>(notice));
        } else {
            // A retained value is the field's latest value: taken.
            result = control.SetValue(request->name, payload);
        }
        if (result)
            loggedDrops.erase(topic);
        else
            LogDrop(topic, result.message);
    }

    void Publish(const std::string& topic, const std::string& payload, int* mid = nullptr) {
        mosquitto_publish(mosq, mid, topic.c_str(), static_cast<int>(payload.size()),
                          payload.data(), kQos, true);
    }

    void Round(bool fresh, const std::set<std::string>& seen) {
        if (fresh) {
            retained.Forget();
            Publish(std::string(kStatusTopic), std::string(kOnline));
        }
        const std::vector<SignState> signs = control.Signs();
        if (!loggedDataSign)
            for (const SignState& sign : signs)
                if (!SignHasTopics(sign.name)) {
                    Log("sign " + sign.name +
                        " has no topics: lumcraft8/data/ holds the fields' values");
                    loggedDataSign = true;
                }
        for (const auto& [topic, payload] :
             retained.Update(WantedRetained(signs, control.Values())))
            Publish(topic, payload);
        for (const auto& [topic, payload] : retained.Sweep(seen))
            Publish(topic, payload);
    }

    // libmosquitto's loop tries again a connection it has begun, but not a
    // first attempt that failed at once (a refusal, a name that does not
    // resolve yet at boot): it would wait for nothing. Those are tried again
    // here, after 1 s doubling to 60 s, until one is under way.
    void Connect(const std::stop_token& stop) {
        std::chrono::seconds wait{kFirstRetrySeconds};
        int rc =
            mosquitto_connect_async(mosq, address.host.c_str(), address.port, kKeepAliveSeconds);
        bool logged = false;
        while (rc != MOSQ_ERR_SUCCESS) {
            const int error = errno;
            if (!logged)
                Log("cannot reach " + settings.broker + ": " +
                    (rc == MOSQ_ERR_ERRNO ? std::system_category().message(error)
                                          : std::string(mosquitto_strerror(rc))) +
                    "; trying again");
            logged = true;
            std::unique_lock lock(shared->mutex);
            shared->wake.wait_for(lock, stop, wait, [] { return false; });
            if (stop.stop_requested())
                return;
            lock.unlock();
            wait = std::min(wait * 2, std::chrono::seconds(kLongestRetrySeconds));
            rc = mosquitto_reconnect_async(mosq);
        }
    }

    void RunPublisher(const std::stop_token& stop) {
        Connect(stop);
        std::unique_lock lock(shared->mutex);
        for (;;) {
            if (!shared->wake.wait(lock, stop, [&] { return shared->dirty && shared->connected; }))
                return;
            shared->dirty = false;
            const bool fresh = std::exchange(shared->reconnected, false);
            const std::set<std::string> seen = std::exchange(shared->seenRetained, {});
            lock.unlock();
            Round(fresh, seen);
            lock.lock();
            shared->wake.wait_for(lock, stop, settings.throttle, [] { return false; });
        }
    }

    void SayOffline() {
        std::unique_lock lock(shared->mutex);
        if (!shared->connected)
            return;
        lock.unlock();
        int mid = 0;
        if (mosquitto_publish(mosq, &mid, std::string(kStatusTopic).c_str(),
                              static_cast<int>(kOffline.size()), kOffline.data(), kQos,
                              true) != MOSQ_ERR_SUCCESS)
            return;
        lock.lock();
        shared->wake.wait_for(lock, kOfflineWait, [&] {
            return shared->delivered.contains(mid) || !shared->connected;
        });
    }
};

MqttBridge::MqttBridge(BridgeSettings settings, SignControl& control)
    : impl_(std::make_unique<Impl>(std::move(settings), control)) {
    Impl& d = *impl_;
    constexpr std::string_view kScheme = "mqtt://";
    if (!d.settings.broker.starts_with(kScheme))
        throw std::invalid_argument("not mqtt://HOST:PORT: " + d.settings.broker);
    try {
        d.address = serial::ParseHostPort(d.settings.broker.substr(kScheme.size()), false,
                                          d.settings.broker);
    } catch (const std::exception& e) {
        throw std::invalid_argument(e.what());
    }
    if (d.settings.password && !d.settings.user)
        throw std::invalid_argument("an MQTT password needs a user");
    if (d.settings.clientId.empty())
        d.settings.clientId = DefaultClientId();

    InitLibrary();
    d.mosq = mosquitto_new(d.settings.clientId.c_str(), true, &d);
    if (!d.mosq)
        throw std::runtime_error("cannot make an MQTT client");
    mosquitto_connect_callback_set(
        d.mosq, [](mosquitto*, void* obj, int rc) { static_cast<Impl*>(obj)->OnConnect(rc); });
    mosquitto_disconnect_callback_set(
        d.mosq, [](mosquitto*, void* obj, int rc) { static_cast<Impl*>(obj)->OnDisconnect(rc); });
    mosquitto_publish_callback_set(
        d.mosq, [](mosquitto*, void* obj, int mid) { static_cast<Impl*>(obj)->OnPublish(mid); });
    mosquitto_message_callback_set(d.mosq, [](mosquitto*, void* obj, const mosquitto_message* m) {
        if (m)
            static_cast<Impl*>(obj)->OnMessage(*m);
    });
    if (d.settings.user)
        mosquitto_username_pw_set(d.mosq, d.settings.user->c_str(),
                                  d.settings.password ? d.settings.password->c_str() : nullptr);
    mosquitto_will_set(d.mosq, std::string(kStatusTopic).c_str(), static_cast<int>(kOffline.size()),
                       kOffline.data(), kQos, true);
    mosquitto_reconnect_delay_set(d.mosq, kFirstRetrySeconds, kLongestRetrySeconds, true);

    if (mosquitto_loop_start(d.mosq) != MOSQ_ERR_SUCCESS) {
        mosquitto_destroy(d.mosq);
        throw std::runtime_error("cannot start the MQTT client's thread");
    }
    // The first attempt only once the loop runs (see Connect).
    d.publisher =
        std::make_unique<worker::Worker>([&d](std::stop_token stop) { d.RunPublisher(stop); });
    d.subscription = control.Subscribe([shared = d.shared] { shared->MarkDirty(); });
}

MqttBridge::~MqttBridge() {
    Impl& d = *impl_;
    d.subscription.reset();
    d.publisher.reset();
    bool connected = false;
    {
        std::lock_guard lock(d.shared->mutex);
        connected = d.shared->connected;
    }
    d.SayOffline();
    mosquitto_disconnect(d.mosq);
    mosquitto_loop_stop(d.mosq, false);
    mosquitto_destroy(d.mosq);
    if (connected)
        d.Log("disconnected from " + d.settings.broker);
}

} // namespace lum::service::mqtt
