#include "service/http/http_server.h"

#include "common/worker/worker.h"
#include "service/http/api_json.h"
#include "service/http/bearer_token.h"
#include "service/http/gzip.h"
#include "service/http/listen_socket.h"
#include "service/http/page_html.h"
#include "service/http/preview_gifs.h"
#include "service/runner/program_hash.h"
#include "service/runner/request_bodies.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <httplib.h>
#include <mutex>
#include <thread>
#include <variant>

namespace lum::service::http {
namespace {

constexpr const char* kJson = "application/json";

void answerError(httplib::Response& res, int status, const std::string& message) {
    res.status = status;
    res.set_content(errorJson(message), kJson);
}

int statusOf(ControlError error) {
    switch (error) {
    case ControlError::UnknownSign:
    case ControlError::UnknownField:
        return 404;
    case ControlError::BadValue:
        return 400;
    case ControlError::TooManyNotices:
        return 429;
    case ControlError::Unavailable:
        return 503;
    case ControlError::None:
        break;
    }
    return 500;
}

// The host part of a Host header: "127.0.0.1:8080", "[::1]:8080", "localhost".
std::string hostOfHeader(const std::string& header) {
    if (!header.empty() && header.front() == '[') {
        const auto close = header.find(']');
        return close == std::string::npos ? header : header.substr(1, close - 1);
    }
    const auto colon = header.find(':');
    return colon == std::string::npos ? header : header.substr(0, colon);
}

std::string defaultMessage(int status) {
    switch (status) {
    case 400:
        return "bad request";
    case 404:
        return "no such resource";
    case 405:
        return "method not allowed";
    case 413:
        return "the body is larger than " + std::to_string(kMaxBodyBytes / 1024) + " KiB";
    default:
        return "HTTP status " + std::to_string(status);
    }
}

// Bytes answered as they are, or gzip-compressed for a client that takes
// that; both made once.
struct Answer {
    std::string plain;
    std::string compressed;
};

Answer answerOf(std::string plain) {
    Answer a{std::move(plain), {}};
    a.compressed = gzip(a.plain);
    return a;
}

bool takesGzip(const httplib::Request& req) {
    // "gzip" among the encodings; a client refusing it with q=0 is rare
    // enough to be sent it anyway, as browsers never do that.
    return req.get_header_value("Accept-Encoding").find("gzip") != std::string::npos;
}

// Sends the bytes through a content provider: cpp-httplib neither copies nor
// compresses them again.
void send(const httplib::Request& req, httplib::Response& res, std::shared_ptr<const Answer> answer,
          const char* type) {
    res.set_header("Vary", "Accept-Encoding");
    const bool compressed = takesGzip(req);
    if (compressed)
        res.set_header("Content-Encoding", "gzip");
    const std::string* bytes = compressed ? &answer->compressed : &answer->plain;
    res.set_content_provider(
        bytes->size(), type,
        [answer, bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return sink.write(bytes->data() + offset, length);
        });
}

// An answer made from what SignControl reports, made again only after the
// service said something may have changed.
class CachedAnswer {
public:
    explicit CachedAnswer(std::function<std::string()> make) : make_(std::move(make)) {}
    void invalidate() { stale_.store(true, std::memory_order_release); }
    std::shared_ptr<const Answer> get() {
        std::lock_guard lock(mutex_);
        // Cleared before reading, so a change told during the reading makes
        // the next request read again.
        if (stale_.exchange(false, std::memory_order_acq_rel) || !answer_)
            answer_ = std::make_shared<const Answer>(answerOf(make_()));
        return answer_;
    }

private:
    std::function<std::string()> make_;
    std::atomic<bool> stale_{true};
    std::mutex mutex_;
    std::shared_ptr<const Answer> answer_;
};

// cpp-httplib's server with its listening socket in reach.
class ListeningServer : public httplib::Server {
public:
    int listeningSocket() const { return svr_sock_; }
};

} // namespace

class HttpServer::Impl {
public:
    Impl(SignControl& control, ServerOptions options)
        : control_(control), options_(std::move(options)),
          signs_([this] { return signsJson(control_.Signs(), control_.ReloadProblem()); }),
          values_([this] { return valuesJson(control_.Values(), control_.ReloadProblem()); }) {
        if (options_.token && options_.token->empty())
            throw ServerError("[http] token is empty; set a token or leave the key out");
        if (!options_.token && !isLoopbackHost(options_.address.host))
            throw ServerError("will not serve the HTTP API on " + options_.address.host +
                              " without a token: set [http] token in the schedule file, "
                              "or listen on 127.0.0.1 or ::1");
        // "localhost" is bound as its address, so no name is looked up.
        host_ = options_.address.host == "localhost" ? "127.0.0.1" : options_.address.host;
        setUp();
        bind();
        subscription_ = control_.Subscribe([this] {
            signs_.invalidate();
            values_.invalidate();
        });
        worker_ = std::make_unique<worker::Worker>([this](std::stop_token stop) {
            std::stop_callback stopping(stop, [this] { server_.stop(); });
            server_.listen_after_bind();
        });
        // stop() only reaches a server that runs: wait until it does, so
        // that the destructor's stop is never lost.
        while (!server_.is_running() && !worker_->finished())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!server_.is_running())
            throw ServerError("the HTTP server on " + host_ + ":" + std::to_string(port_) +
                              " stopped as it started");
    }

    ~Impl() {
        server_.stop();
        worker_.reset();
        subscription_.reset();
    }

    const std::string& host() const { return host_; }
    int port() const { return port_; }

private:
    void setUp() {
        const std::size_t threads = options_.threads;
        server_.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
        server_.set_payload_max_length(kMaxBodyBytes);
        // The headers and the body go out in two writes: without this, a
        // small body waits for the client's delayed acknowledgement (40 ms).
        server_.set_tcp_nodelay(true);
        // cpp-httplib's own options share the port with another process
        // (SO_REUSEPORT); a second service on a busy port must fail instead.
        server_.set_socket_options([](int sock) { allowRebinding(sock); });
        // A page polls every 2 s: its connection stays open between polls.
        server_.set_keep_alive_max_count(1000);
        server_.set_keep_alive_timeout(10);
        server_.set_default_headers(
            {{"X-Content-Type-Options", "nosniff"}, {"Referrer-Policy", "no-referrer"}});
        // Answers change with the service: none is kept but the previews,
        // which say so themselves.
        server_.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
            if (!res.has_header("Cache-Control"))
                res.set_header("Cache-Control", "no-store");
        });
        server_.set_pre_routing_handler(
            [this](const httplib::Request& req, httplib::Response& res) {
                return admit(req, res) && bodyFits(req, res)
                           ? httplib::Server::HandlerResponse::Unhandled
                           : httplib::Server::HandlerResponse::Handled;
            });
        server_.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            // The page of a 401 comes from a content provider.
            if (res.body.empty() && res.content_length_ == 0)
                answerError(res, res.status, defaultMessage(res.status));
        });
        server_.set_exception_handler(
            [](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
                std::string what = "unknown error";
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception& e) {
                    what = e.what();
                } catch (...) {
                }
                answerError(res, 500, "internal error: " + what);
            });

        server_.Get(
            "/", [this](const httplib::Request& req, httplib::Response& res) { page(req, res); });
        server_.Get("/api/signs", [this](const httplib::Request& req, httplib::Response& res) {
            send(req, res, signs_.get(), kJson);
        });
        server_.Get("/api/data", [this](const httplib::Request& req, httplib::Response& res) {
            send(req, res, values_.get(), kJson);
        });
        server_.Get("/api/effects", [this](const httplib::Request& req, httplib::Response& res) {
            send(req, res, effects_, kJson);
        });
        server_.Post(
            "/api/signs/([^/]+)/message",
            [this](const httplib::Request& req, httplib::Response& res) { postNotice(req, res); });
        server_.Put("/api/data/([^/]+)", [this](const httplib::Request& req,
                                                httplib::Response& res) { putValue(req, res); });
        server_.Get(
            "/signs/([^/]+)/preview.gif",
            [this](const httplib::Request& req, httplib::Response& res) { preview(req, res); });
    }

    void bind() {
        errno = 0;
        if (options_.address.port == 0) {
            port_ = server_.bind_to_any_port(host_);
        } else {
            port_ = server_.bind_to_port(host_, options_.address.port) ? options_.address.port : -1;
        }
        if (port_ > 0)
            widenBacklog(server_.listeningSocket());
        if (port_ <= 0) {
            const int error = errno;
            throw ServerError("cannot listen on " + host_ + ":" +
                              std::to_string(options_.address.port) + ": " +
                              (error != 0 ? std::strerror(error)
                                          : "not an address of this machine, or the port is busy"));
        }
    }

    void page(const httplib::Request& req, httplib::Response& res) const {
        send(req, res, page_, "text/html; charset=utf-8");
        // Everything the page uses is in it or comes from this server.
        res.set_header("Content-Security-Policy",
                       "default-src 'none'; script-src 'unsafe-inline'; "
                       "style-src 'unsafe-inline'; img-src 'self' blob: data:; "
                       "connect-src 'self'; form-action 'none'; frame-ancestors 'none'; "
                       "base-uri 'none'");
    }

    // The checks every request passes before its route: the token, or
    // without one the Host header (a page of another site that a name of its
    // own points at 127.0.0.1 must not reach the service).
    bool admit(const httplib::Request& req, httplib::Response& res) {
        if (options_.token) {
            // get_header_value hands back a copy: kept here while it is read.
            const std::string authorization = req.get_header_value("Authorization");
            std::optional<std::string_view> header;
            if (req.has_header("Authorization"))
                header = authorization;
            const TokenCheck check = checkBearer(header, *options_.token);
            if (check == TokenCheck::Accepted)
                return true;
            if (req.method == "GET" && req.path == "/") {
                // The page holds no data, only the script that asks for the
                // token and sends it with every request it makes.
                page(req, res);
                res.status = 401;
                res.set_header("WWW-Authenticate", "Bearer");
                return false;
            }
            if (check == TokenCheck::Missing) {
                res.set_header("WWW-Authenticate", "Bearer");
                answerError(res, 401, "this service needs \"Authorization: Bearer TOKEN\"");
            } else {
                answerError(res, 403, "wrong token");
            }
            return false;
        }
        if (req.has_header("Host") && !isLoopbackHost(hostOfHeader(req.get_header_value("Host")))) {
            answerError(res, 403,
                        "without a token this service answers only requests to a loopback address");
            return false;
        }
        return true;
    }

    // A body declared longer than kMaxBodyBytes is refused before a byte of
    // it is read (cpp-httplib's own limit would read it all to skip it), and
    // the client told to close the connection, as the body's bytes are still
    // on their way (cpp-httplib reads them as the next request, refuses it
    // and closes). A chunked body meets cpp-httplib's limit as it is read.
    static bool bodyFits(const httplib::Request& req, httplib::Response& res) {
        if (!req.has_header("Content-Length"))
            return true;
        const std::string declared = req.get_header_value("Content-Length");
        std::size_t length = 0;
        const auto [end, ec] =
            std::from_chars(declared.data(), declared.data() + declared.size(), length);
        if (ec == std::errc() && end == declared.data() + declared.size() &&
            length <= kMaxBodyBytes)
            return true;
        res.set_header("Connection", "close");
        answerError(res, 413, defaultMessage(413));
        return false;
    }

    // A write's common checks; false when it was answered already.
    bool writable(const httplib::Request& req, httplib::Response& res) {
        // Only JSON: a form of another site cannot send it without asking first.
        const std::string type = req.get_header_value("Content-Type");
        if (type.substr(0, type.find(';')) != kJson) {
            answerError(res, 415, "the body must be sent as application/json");
            return false;
        }
        if (const std::string problem = control_.ReloadProblem(); !problem.empty()) {
            answerError(res, 503, "changes wait until the schedule file reads again: " + problem);
            return false;
        }
        return true;
    }

    static void answerResult(httplib::Response& res, const ControlResult& result, int okStatus) {
        if (result) {
            res.status = okStatus;
            res.set_content(R"({"ok":true})", kJson);
            return;
        }
        if (result.error == ControlError::TooManyNotices)
            res.set_header("Retry-After", "60");
        answerError(res, statusOf(result.error),
                    result.message.empty() ? "refused" : result.message);
    }

    void postNotice(const httplib::Request& req, httplib::Response& res) {
        if (!writable(req, res))
            return;
        auto body = ParseNoticeBody(req.body);
        if (auto* e = std::get_if<BodyError>(&body))
            return answerError(res, 400, e->message);
        answerResult(res, control_.PostNotice(req.matches[1], std::get<NoticeRequest>(body)), 202);
    }

    void putValue(const httplib::Request& req, httplib::Response& res) {
        if (!writable(req, res))
            return;
        auto body = ParseValueBody(req.body);
        if (auto* e = std::get_if<BodyError>(&body))
            return answerError(res, 400, e->message);
        answerResult(res, control_.SetValue(req.matches[1], std::get<std::string>(body)), 200);
    }

    void preview(const httplib::Request& req, httplib::Response& res) {
        const std::string sign = req.matches[1];
        const auto program = control_.Program(sign);
        if (!program)
            return answerError(res, 404,
                               "sign " + sign + " holds no program, or there is no such sign");
        // Keyed by the bytes drawn, so a program that returns (the schedule's
        // after a notice) finds its picture again.
        const std::string key = ProgramSha256(*program);
        const std::string etag = "\"" + key + "\"";
        res.set_header("ETag", etag);
        res.set_header("Cache-Control", "private, no-cache");
        if (req.get_header_value("If-None-Match") == etag) {
            res.status = 304;
            return;
        }
        const auto gif = previews_.get(key, *program);
        res.set_content(*gif, "image/gif");
    }

    SignControl& control_;
    ServerOptions options_;
    std::string host_;
    int port_ = 0;
    CachedAnswer signs_;
    CachedAnswer values_;
    const std::shared_ptr<const Answer> page_ =
        std::make_shared<const Answer>(answerOf(std::string(pageHtml())));
    const std::shared_ptr<const Answer> effects_ =
        std::make_shared<const Answer>(answerOf(effectsJson()));
    PreviewGifs previews_;
    ListeningServer server_;
    std::unique_ptr<Subscription> subscription_;
    std::unique_ptr<worker::Worker> worker_;
};

HttpServer::HttpServer(SignControl& control, ServerOptions options)
    : impl_(std::make_unique<Impl>(control, std::move(options))) {}

HttpServer::~HttpServer() = default;

const std::string& HttpServer::host() const {
    return impl_->host();
}

int HttpServer::port() const {
    return impl_->port();
}

std::string HttpServer::url() const {
    const std::string& h = host();
    const bool v6 = h.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + h + "]" : h) + ":" + std::to_string(port()) + "/";
}

} // namespace lum::service::http
