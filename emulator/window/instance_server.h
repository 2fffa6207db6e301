#pragma once

#include <QObject>
#include <filesystem>

class QLocalServer;

// The listening side of the rendezvous: other emulators and the editor
// connect to ask this one to come to the top or to close. The socket lies in
// a folder only this user may enter and is made for this user alone.
class InstanceServer : public QObject {
    Q_OBJECT

public:
    explicit InstanceServer(QObject* parent = nullptr);

    // Listens on `socket`, replacing a socket file left behind by an emulator
    // that ended without removing it. Call under lum::instance::StartLock.
    bool listen(const std::filesystem::path& socket);
    QString errorString() const;

signals:
    void raiseRequested();
    void closeRequested();

private:
    void accept();

    QLocalServer* server_;
};
