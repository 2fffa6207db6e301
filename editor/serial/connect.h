#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

// The Connect module: a channel that is opened and closed, and the byte
// channel built on it. The serial port (comm_connect.h) is its one concrete
// descendant.
namespace lum::serial {

// A call that the channel's state does not allow ("Connection is active",
// "Connection is inactive").
class EConnectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TConnection;
using TNotifyEvent = std::function<void(TConnection& sender)>;

class TConnection {
public:
    TConnection() = default;
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;
    virtual ~TConnection() = default;

    bool Active() const { return active_; }
    // Opens or closes. Opening an open channel and closing a closed one do
    // nothing. A failed open leaves the channel closed and everything
    // released, and raises the error again. A request made while an open or
    // close is under way (from a handler it runs) does nothing.
    void SetActive(bool value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }

    // While the channel is being set up from a stored description, a request
    // to open is only remembered; EndLoading() carries it out.
    void BeginLoading() { loading_ = true; }
    void EndLoading();
    bool Loading() const { return loading_; }

    TNotifyEvent BeforeOpen;
    TNotifyEvent AfterOpen;
    TNotifyEvent BeforeClose;
    TNotifyEvent AfterClose;

protected:
    virtual void OpenConnection() = 0;
    virtual void CloseConnection() = 0;
    virtual void DoBeforeOpen();
    virtual void DoBeforeClose();
    virtual void DoAfterOpen();
    virtual void DoAfterClose();

    // "Connection is active" while open.
    void CheckInactive() const;
    // "Connection is inactive" while closed.
    void CheckActive() const;

    // Called by the destructor of the most derived class that can still
    // close: closes without firing BeforeClose and AfterClose.
    void CloseForDestruction() noexcept;

private:
    bool active_ = false;
    bool loading_ = false;
    bool streamedActive_ = false;
    bool destroying_ = false;
    bool changing_ = false;
};

// Adds text reads and writes on top of the byte channel.
class TLogConnection : public TConnection {
public:
    // The string's bytes, as Write sends them; returns the bytes written.
    std::size_t WriteString(const std::string& text);
    // Up to count bytes, as Read gives them; the string holds only the bytes
    // read.
    std::string ReadString(std::size_t count);

    virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
};

class TCommunicationConnection;
using TCommRxCharEvent = std::function<void(TCommunicationConnection& sender, int count)>;

// The abstract byte channel.
class TCommunicationConnection : public TLogConnection {
public:
    // Bytes waiting in the input queue; -1 while closed.
    virtual int InQueCount() = 0;
    // Discard pending input / output; nothing happens while closed.
    virtual void PurgeIn() = 0;
    virtual void PurgeOut() = 0;

    TCommRxCharEvent OnRxChar;

protected:
    // Runs OnRxChar; a port waits for received characters only while
    // OnRxChar is assigned.
    virtual void DoRxChar(int count);
};

} // namespace lum::serial
