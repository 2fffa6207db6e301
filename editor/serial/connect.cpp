#include "editor/serial/connect.h"

namespace lum::serial {

namespace {

// Marks the opening or closing of the channel proper as under way.
class Changing {
public:
    explicit Changing(bool& flag) : flag_(flag) { flag_ = true; }
    ~Changing() { flag_ = false; }
    Changing(const Changing&) = delete;
    Changing& operator=(const Changing&) = delete;

private:
    bool& flag_;
};

} // namespace

void TConnection::SetActive(bool value) {
    if (loading_) {
        streamedActive_ = value;
        return;
    }
    // Closing runs the event handlers already handed over, and a failed open
    // may too: a handler that asks for a change then does nothing, as a
    // second change nested in the first would release what the first is
    // still using.
    if (value == active_ || changing_)
        return;
    if (value) {
        DoBeforeOpen();
        {
            const Changing changing(changing_);
            try {
                OpenConnection();
            } catch (...) {
                CloseConnection();
                throw;
            }
        }
        active_ = true;
        DoAfterOpen();
    } else {
        if (!destroying_)
            DoBeforeClose();
        try {
            const Changing changing(changing_);
            CloseConnection();
        } catch (...) {
            // Nothing is left to use even when releasing the port failed.
            active_ = false;
            throw;
        }
        active_ = false;
        if (!destroying_)
            DoAfterClose();
    }
}

void TConnection::EndLoading() {
    if (!loading_)
        return;
    loading_ = false;
    if (streamedActive_)
        SetActive(true);
}

void TConnection::DoBeforeOpen() {
    if (BeforeOpen)
        BeforeOpen(*this);
}

void TConnection::DoBeforeClose() {
    if (BeforeClose)
        BeforeClose(*this);
}

void TConnection::DoAfterOpen() {
    if (AfterOpen)
        AfterOpen(*this);
}

void TConnection::DoAfterClose() {
    if (AfterClose)
        AfterClose(*this);
}

void TConnection::CheckInactive() const {
    if (active_)
        throw EConnectError("Connection is active");
}

void TConnection::CheckActive() const {
    if (!active_)
        throw EConnectError("Connection is inactive");
}

void TConnection::CloseForDestruction() noexcept {
    destroying_ = true;
    try {
        SetActive(false);
    } catch (...) {
        // A destructor has nobody to report to; the channel is released anyway.
    }
}

std::size_t TLogConnection::WriteString(const std::string& text) {
    return Write(text.data(), text.size());
}

std::string TLogConnection::ReadString(std::size_t count) {
    std::string text(count, '\0');
    text.resize(Read(text.data(), count));
    return text;
}

void TCommunicationConnection::DoRxChar(int count) {
    if (OnRxChar)
        OnRxChar(*this, count);
}

} // namespace lum::serial
