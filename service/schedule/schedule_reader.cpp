/*
 * Turns the TOML text of a schedule into a Schedule and a list of faults, going on past faults in
 * keys and values so that one run reports many. readSchedule loads the bytes for parseSchedule,
 * which parses the TOML, lets one Reader walk the tree, then sorts and cuts the faults. The
 * Reader's methods share the schedule being built and the fault list; they signal trouble by
 * adding a fault, not by throwing. Signs must be read before shows, because a show stores indices
 * into the list of signs.
 */
#include "service/schedule/schedule_reader.h"

#include "common/fileio/read_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <map>
#include <set>
#include <toml++/toml.h>

namespace lum::schedule {

namespace {

namespace fs = std::filesystem;

// Counts bytes of the input: 64 control bytes come out as 256 characters, and with the three dots
// 259 is the longest result.
constexpr std::size_t kMaxShownText = 64;
constexpr std::size_t kMaxTokenLength = 1024;

// A text from the file as a message shows it: control bytes escaped, cut
// when long, so that no message grows with the file or breaks a terminal.
std::string shown(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < kMaxShownText; ++i) {
        // With a signed char, bytes from 0x80 up would be negative, fall below 0x20 and be
        // escaped; this way UTF-8 text passes unescaped.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > kMaxShownText)
        out += "...";
    return out;
}

std::string inQuotes(std::string_view text) {
    return "\"" + shown(text) + "\"";
}

// toml++ counts lines from 1, which leaves 0 free for faults that concern no line.
int lineOf(const toml::source_region& where) {
    return static_cast<int>(where.begin.line);
}

// The words complete the sentence built in expect(): `port = 5` gives "must be a text, not a whole
// number".
std::string typeName(toml::node_type type) {
    switch (type) {
    case toml::node_type::string:
        return "a text";
    case toml::node_type::integer:
        return "a whole number";
    case toml::node_type::floating_point:
        return "a decimal number";
    case toml::node_type::boolean:
        return "true or false";
    case toml::node_type::array:
        return "a list";
    case toml::node_type::table:
        return "a table";
    case toml::node_type::date:
        return "a date";
    case toml::node_type::time:
        return "a time";
    case toml::node_type::date_time:
        return "a date and time";
    default:
        return "nothing";
    }
}

// The position of a name is its bit in Show::days, so the order must stay: "wed" at 2 gives 1 << 2
// = 4.
constexpr std::string_view kDayNames[7] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};

// Two names of one port: a device path written two ways, or one serial
// device server's address, whichever scheme reaches it.
std::string portIdentity(const serial::PortAddress& address, const std::string& port) {
    // The path is normalized as text, without a look at the disk: "/dev/./ttyS0" and "/dev//ttyS0"
    // both become "/dev/ttyS0".
    if (address.kind == serial::PortKind::Device)
        return "device " + fs::path(port).lexically_normal().string();
    std::string host = address.host;
    // Host names ignore case, so "Hall" and "hall" must give one identity. tolower() needs the
    // unsigned char, as other negative arguments than EOF are undefined.
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "server " + host + ":" + std::to_string(address.port);
}

// Walks one parsed file. It serves for a single read(), which moves the schedule out. The caller
// owns the fault list, which must outlive the Reader.
class Reader {
public:
    Reader(const fs::path& file, std::vector<Fault>& faults) : file_(file), faults_(faults) {
        schedule_.file = file;
    }

    Schedule read(const toml::table& root) {
        // Comes first, wherever the file puts the table: readShowSigns() looks names up in the
        // list filled here.
        if (const toml::node* signs = root.get("signs"))
            readSigns(*signs);
        for (auto&& [key, node] : root) {
            const std::string name(key.str());
            if (name == "signs" || name == "show")
                continue;
            if (name == "data")
                readData(node);
            else if (name == "http")
                readHttp(node);
            else if (name == "mqtt")
                readMqtt(node);
            else
                fault(lineOf(key.source()), shown(name), "unknown key");
        }
        if (const toml::node* shows = root.get("show"))
            readShows(*shows);
        if (schedule_.signs.empty() && !root.get("signs"))
            fault(1, "signs", "no sign defined: add a [signs.NAME] table with a port");
        if (schedule_.shows.empty() && !root.get("show"))
            fault(1, "show", "no [[show]] entry: nothing would play");
        return std::move(schedule_);
    }

private:
    void fault(int line, std::string key, std::string message) {
        faults_.push_back({file_, line, std::move(key), std::move(message)});
    }

    // Stands in front of the as_...() calls, which return a null pointer for another type: callers
    // dereference only after a true here. On false the fault is already recorded.
    bool expect(const toml::node& node, toml::node_type type, const std::string& key) {
        if (node.type() == type)
            return true;
        fault(lineOf(node.source()), key,
              "must be " + typeName(type) + ", not " + typeName(node.type()));
        return false;
    }

    // A text that may not be empty.
    std::optional<std::string> text(const toml::node& node, const std::string& key) {
        if (!expect(node, toml::node_type::string, key))
            return std::nullopt;
        std::string value = node.as_string()->get();
        if (value.empty()) {
            fault(lineOf(node.source()), key, "must not be empty");
            return std::nullopt;
        }
        // Ports, paths and tokens are printed and logged: no line breaks or
        // terminal controls in them.
        if (std::any_of(value.begin(), value.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) {
            fault(lineOf(node.source()), key, "must not hold control characters");
            return std::nullopt;
        }
        return value;
    }

    void readSigns(const toml::node& node) {
        if (!expect(node, toml::node_type::table, "signs"))
            return;
        const toml::table& signs = *node.as_table();
        // Too many signs are refused before the loop, so not one of them is stored; shows that
        // name them are then reported as well.
        if (signs.size() > kMaxSigns) {
            fault(lineOf(node.source()), "signs",
                  "more than " + std::to_string(kMaxSigns) + " signs");
            return;
        }
        if (signs.empty())
            fault(lineOf(node.source()), "signs", "no sign defined");
        std::map<std::string, std::size_t> ports; // identity -> sign
        for (auto&& [key, value] : signs) {
            const std::string name(key.str());
            const std::string where = "signs." + shown(name);
            const int line = lineOf(key.source());
            if (!isSignName(name)) {
                fault(line, where,
                      "a sign's name is 1 to " + std::to_string(kMaxSignNameLength) +
                          " characters of a-z, 0-9, \"_\" and \"-\"");
                continue;
            }
            if (!expect(value, toml::node_type::table, where))
                continue;
            Sign sign{name, {}, {}, line};
            // Records that the key is there, not that its value is good: a port that does not
            // parse is reported without "no port" on top.
            bool hasPort = false;
            for (auto&& [k, v] : *value.as_table()) {
                const std::string keyName(k.str());
                if (keyName != "port") {
                    fault(lineOf(k.source()), where + "." + shown(keyName), "unknown key");
                    continue;
                }
                hasPort = true;
                const auto port = text(v, where + ".port");
                if (!port)
                    continue;
                // The parser throws on a port it cannot read, and its text becomes the message.
                // The `continue` leaves sign.port empty but still lets the sign be stored below.
                try {
                    sign.address = serial::ParsePortAddress(*port);
                } catch (const std::exception& e) {
                    fault(lineOf(v.source()), where + ".port", e.what());
                    continue;
                }
                sign.port = *port;
                // The size is the index this sign will get when pushed below. emplace() keeps the
                // first entry of an identity, so a third sign on one port is also reported against
                // the first.
                const auto [at, fresh] =
                    ports.emplace(portIdentity(sign.address, sign.port), schedule_.signs.size());
                if (!fresh) {
                    const Sign& other = schedule_.signs[at->second];
                    fault(lineOf(v.source()), where + ".port",
                          "the same port as sign " + other.name + " (line " +
                              std::to_string(other.line) + ")");
                }
            }
            if (!hasPort)
                fault(line, where, "no port");
            // Pushed even with a faulty port: shows that name the sign still resolve, so one
            // mistake does not bring a row of "no sign" faults. The index put into `ports` above
            // also counts on this push.
            schedule_.signs.push_back(std::move(sign));
        }
    }

    void readData(const toml::node& node) {
        if (!expect(node, toml::node_type::table, "data"))
            return;
        for (auto&& [k, v] : *node.as_table()) {
            const std::string name(k.str());
            if (name != "file") {
                fault(lineOf(k.source()), "data." + shown(name), "unknown key");
                continue;
            }
            if (auto file = text(v, "data.file")) {
                // Must come before the move on the next line. An absolute path replaces the
                // folder: beside "/etc/lum/plan.toml", "a.csv" gives "/etc/lum/a.csv", while
                // "/srv/a.csv" stays as it is.
                schedule_.dataPath = file_.parent_path() / *file;
                schedule_.dataFile = std::move(*file);
                schedule_.dataLine = lineOf(v.source());
            }
        }
    }

    void readHttp(const toml::node& node) {
        if (!expect(node, toml::node_type::table, "http"))
            return;
        for (auto&& [k, v] : *node.as_table()) {
            const std::string name(k.str());
            if (name == "token")
                readToken(v);
            else if (name == "listen")
                readListen(v);
            else
                fault(lineOf(k.source()), "http." + shown(name), "unknown key");
        }
    }

    void readToken(const toml::node& v) {
        auto token = text(v, "http.token");
        if (!token)
            return;
        // Accepts "!" to "~". Bytes of UTF-8 fail whether char is signed or not, being negative or
        // at least 0x80. The lower bound of 1 comes from text(), which refuses an empty value.
        const bool printable =
            std::all_of(token->begin(), token->end(), [](char c) { return c > 0x20 && c < 0x7f; });
        if (!printable || token->size() > kMaxTokenLength)
            fault(lineOf(v.source()), "http.token",
                  "a token is 1 to " + std::to_string(kMaxTokenLength) +
                      " printable ASCII characters without spaces");
        else
            schedule_.httpToken = std::move(*token);
    }

    void readListen(const toml::node& v) {
        auto listen = text(v, "http.listen");
        if (!listen)
            return;
        try {
            serial::ParseHostPort(*listen, false, *listen);
            schedule_.httpListen = std::move(*listen);
        } catch (const std::exception& e) {
            fault(lineOf(v.source()), "http.listen", e.what());
        }
    }

    void readMqtt(const toml::node& node) {
        if (!expect(node, toml::node_type::table, "mqtt"))
            return;
        // The password may turn up before the user, so whether the two fit together is checked
        // after the loop.
        for (auto&& [k, v] : *node.as_table()) {
            const std::string name(k.str());
            if (name == "broker") {
                readBroker(v);
            } else if (name == "user" || name == "password") {
                // Never part of a message: text() and fault() name the key,
                // not the value.
                auto login = text(v, "mqtt." + name);
                if (!login)
                    continue;
                if (login->empty() || login->size() > kMaxTokenLength)
                    fault(lineOf(v.source()), "mqtt." + name,
                          "1 to " + std::to_string(kMaxTokenLength) + " characters");
                else
                    (name == "user" ? schedule_.mqttUser : schedule_.mqttPassword) =
                        std::move(*login);
            } else {
                fault(lineOf(k.source()), "mqtt." + shown(name), "unknown key");
            }
        }
        // MQTT carries a password only with a user name.
        if (schedule_.mqttPassword && !schedule_.mqttUser)
            fault(lineOf(node.source()), "mqtt.password", "a password needs a user");
    }

    void readBroker(const toml::node& v) {
        auto broker = text(v, "mqtt.broker");
        if (!broker)
            return;
        constexpr std::string_view kScheme = "mqtt://";
        try {
            if (!broker->starts_with(kScheme))
                throw std::runtime_error("not mqtt://HOST:PORT: " + inQuotes(*broker));
            serial::ParseHostPort(broker->substr(kScheme.size()), false, *broker);
            schedule_.mqttBroker = std::move(*broker);
        } catch (const std::exception& e) {
            fault(lineOf(v.source()), "mqtt.broker", e.what());
        }
    }

    void readShows(const toml::node& node) {
        // [[show]] makes a list of tables; a plain [show] makes one table and fails here with
        // "must be a list, not a table".
        if (!expect(node, toml::node_type::array, "show"))
            return;
        const toml::array& shows = *node.as_array();
        if (shows.size() > kMaxShows) {
            fault(lineOf(node.source()), "show",
                  "more than " + std::to_string(kMaxShows) + " [[show]] entries");
            return;
        }
        if (shows.empty())
            fault(lineOf(node.source()), "show", "no [[show]] entry: nothing would play");
        for (std::size_t i = 0; i < shows.size(); ++i) {
            const std::string where = "show[" + std::to_string(i + 1) + "]";
            if (expect(shows[i], toml::node_type::table, where))
                readShow(*shows[i].as_table(), where);
        }
    }

    // Gives seconds after midnight, or nothing after a fault. The time has to be quoted: a bare
    // 08:30:00 is a TOML time, not a string, and expect() refuses it.
    std::optional<int> timeOfDay(const toml::node& node, const std::string& key) {
        if (!expect(node, toml::node_type::string, key))
            return std::nullopt;
        const std::string& value = node.as_string()->get();
        // "HH:MM" is read as "HH:MM:00".
        const auto parsed = datetime::parseTime(value.size() == 5 ? value + ":00" : value);
        if (!parsed.ok()) {
            fault(lineOf(node.source()), key,
                  "not a time: " + inQuotes(value) + " (write HH:MM or HH:MM:SS)");
            return std::nullopt;
        }
        // "08:30" gives 8 * 3600 + 30 * 60 + 0 = 30600.
        return parsed.value.hour * 3600 + parsed.value.minute * 60 + parsed.value.second;
    }

    std::optional<datetime::Date> date(const toml::node& node, const std::string& key) {
        if (!expect(node, toml::node_type::string, key))
            return std::nullopt;
        const std::string& value = node.as_string()->get();
        const auto parsed = datetime::parseDate(value);
        // Asked before the general test, so that a day the calendar lacks, such as 2023-02-30,
        // gets its own message rather than advice on how to write a date.
        if (parsed.problem == datetime::Problem::NoSuchDate) {
            fault(lineOf(node.source()), key, "no such date: " + inQuotes(value));
            return std::nullopt;
        }
        if (!parsed.ok()) {
            fault(lineOf(node.source()), key,
                  "not a date: " + inQuotes(value) + " (write YYYY-MM-DD)");
            return std::nullopt;
        }
        return parsed.value;
    }

    void readShowSigns(const toml::node& node, const std::string& key, Show& show) {
        if (!expect(node, toml::node_type::array, key))
            return;
        const toml::array& names = *node.as_array();
        if (names.empty()) {
            fault(lineOf(node.source()), key, "empty: name at least one sign");
            return;
        }
        // A bad name is reported and skipped, so the rest of the list is still checked.
        for (const toml::node& n : names) {
            if (!expect(n, toml::node_type::string, key))
                continue;
            const std::string& name = n.as_string()->get();
            const auto sign = findSign(schedule_, name);
            if (!sign) {
                fault(lineOf(n.source()), key, "no sign " + inQuotes(name) + " is defined");
                continue;
            }
            if (std::find(show.signs.begin(), show.signs.end(), *sign) != show.signs.end()) {
                fault(lineOf(n.source()), key, "sign " + name + " named twice");
                continue;
            }
            show.signs.push_back(*sign);
        }
    }

    void readDays(const toml::node& node, const std::string& key, Show& show) {
        if (!expect(node, toml::node_type::array, key))
            return;
        const toml::array& days = *node.as_array();
        if (days.empty()) {
            fault(lineOf(node.source()), key, "empty: the entry would never play");
            return;
        }
        // Clears the default of all seven days, so that from here the list alone decides. If no
        // name in it is valid the mask stays 0, but the faults then keep the show out of the
        // schedule.
        show.days = 0;
        for (const toml::node& n : days) {
            if (!expect(n, toml::node_type::string, key))
                continue;
            const std::string& name = n.as_string()->get();
            const auto* at = std::find(std::begin(kDayNames), std::end(kDayNames), name);
            if (at == std::end(kDayNames)) {
                fault(lineOf(n.source()), key,
                      "no such day: " + inQuotes(name) + " (mon, tue, wed, thu, fri, sat, sun)");
                continue;
            }
            // "mon" and "wed" give 1 and 4, together 5.
            const auto bit = static_cast<std::uint8_t>(1u << (at - std::begin(kDayNames)));
            if (show.days & bit)
                fault(lineOf(n.source()), key, "day " + name + " named twice");
            show.days |= bit;
        }
    }

    void readDates(const toml::node& node, const std::string& key, Show& show) {
        if (!expect(node, toml::node_type::table, key))
            return;
        const toml::table& dates = *node.as_table();
        for (auto&& [k, v] : dates) {
            const std::string name(k.str());
            if (name == "from")
                show.firstDate = date(v, key + ".from");
            else if (name == "to")
                show.lastDate = date(v, key + ".to");
            else
                fault(lineOf(k.source()), key + "." + shown(name), "unknown key");
        }
        if (dates.empty())
            fault(lineOf(node.source()), key, "empty: give from, to or both");
        // Compared by year, then month, then day: 2025-01-01 comes after 2024-12-31 although its
        // month and day are smaller. Equal dates pass and make a range of one day. An end that is
        // missing or was refused skips the test.
        if (show.firstDate && show.lastDate &&
            std::tie(show.lastDate->year, show.lastDate->month, show.lastDate->day) <
                std::tie(show.firstDate->year, show.firstDate->month, show.firstDate->day))
            fault(lineOf(node.source()), key,
                  "the range ends (" + datetime::formatDate(*show.lastDate) +
                      ") before it starts (" + datetime::formatDate(*show.firstDate) + ")");
    }

    // Builds one show from its table and stores it only if the table brought no fault. Keys may
    // come in any order, so rules that join two keys wait until the loop is over.
    void readShow(const toml::table& table, const std::string& where) {
        Show show;
        show.line = lineOf(table.source());
        bool hasDocument = false, hasSigns = false;
        // These tell that a key is there, while show.from and show.to also need a readable value.
        // A `to` that is not a time thus gets its own fault without "from without to" as well.
        const toml::node* from = nullptr;
        const toml::node* to = nullptr;
        // Faults of signs and earlier shows may already be in the list, so its growth is tested,
        // not whether it is empty.
        const std::size_t faultsBefore = faults_.size();
        for (auto&& [k, v] : table) {
            const std::string name(k.str());
            const std::string key = where + "." + shown(name);
            if (name == "document") {
                hasDocument = true;
                if (auto document = text(v, key)) {
                    show.documentPath = file_.parent_path() / *document;
                    show.document = std::move(*document);
                    show.documentLine = lineOf(v.source());
                }
            } else if (name == "signs") {
                hasSigns = true;
                readShowSigns(v, key, show);
            } else if (name == "days") {
                readDays(v, key, show);
            } else if (name == "from") {
                from = &v;
                show.from = timeOfDay(v, key);
            } else if (name == "to") {
                to = &v;
                show.to = timeOfDay(v, key);
            } else if (name == "dates") {
                readDates(v, key, show);
            } else if (name == "priority") {
                if (expect(v, toml::node_type::integer, key))
                    show.priority = v.as_integer()->get();
            } else {
                fault(lineOf(k.source()), key, "unknown key");
            }
        }
        if (!hasDocument)
            fault(show.line, where, "no document");
        if (!hasSigns)
            fault(show.line, where, "no signs: name at least one sign");
        if (from && !to)
            fault(lineOf(from->source()), where + ".from", "from without to");
        if (to && !from)
            fault(lineOf(to->source()), where + ".to", "to without from");
        // `to` cannot be null here, as show.to is filled only in the branch that sets it. A `from`
        // later than `to` passes, being a range over midnight: 22:00 to 06:00 is 79200 to 21600.
        if (show.from && show.to && *show.from == *show.to)
            fault(lineOf(to->source()), where + ".to",
                  "the same time as from: the entry would never play");
        if (faults_.size() == faultsBefore)
            schedule_.shows.push_back(std::move(show));
    }

    fs::path file_;
    std::vector<Fault>& faults_;
    Schedule schedule_;
};

// Puts the faults in line order, then cuts. The Reader takes signs first and shows last, so its
// own order need not be that of the file; the stable sort keeps faults of one line as found. Of
// 103 faults, 100 stay and an added one says "and 3 faults more".
void capFaults(std::vector<Fault>& faults) {
    std::stable_sort(faults.begin(), faults.end(),
                     [](const Fault& a, const Fault& b) { return a.line < b.line; });
    if (faults.size() <= kMaxFaults)
        return;
    const std::size_t more = faults.size() - kMaxFaults;
    const fs::path file = faults.front().file;
    faults.resize(kMaxFaults);
    faults.push_back({file, 0, "", "and " + std::to_string(more) + " faults more"});
}

} // namespace

std::string format(const Fault& fault) {
    std::string out = fault.file.string();
    if (fault.line > 0)
        out += ":" + std::to_string(fault.line);
    out += ": ";
    if (!fault.key.empty())
        out += fault.key + ": ";
    return out + fault.message;
}

// Compares character ranges directly, so the result does not depend on the locale: "hall-2"
// passes, "Hall" and "" do not.
bool isSignName(std::string_view name) {
    if (name.empty() || name.size() > kMaxSignNameLength)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

ReadOutcome parseSchedule(std::string_view text, const fs::path& file) {
    ReadOutcome out;
    toml::table root;
    try {
        // toml++ throws at the first syntax error, so such a file yields a single fault and a
        // default Schedule; the Reader does not run.
        root = toml::parse(text, file.string());
    } catch (const toml::parse_error& e) {
        out.faults.push_back({file, lineOf(e.source()), "", std::string(e.description())});
        return out;
    }
    // The Reader fills out.faults by reference while it builds the schedule, so the list is
    // complete, and ready to be sorted and cut, only after this statement.
    out.schedule = Reader(file, out.faults).read(root);
    capFaults(out.faults);
    return out;
}

ReadOutcome readSchedule(const fs::path& file) {
    const fileio::ReadResult read = fileio::readWholeFile(file, kMaxScheduleFileSize);
    if (!read.ok()) {
        ReadOutcome out;
        out.faults.push_back({file, 0, "", fileio::describe(read, kMaxScheduleFileSize)});
        return out;
    }
    return parseSchedule(read.bytes, file);
}

} // namespace lum::schedule
