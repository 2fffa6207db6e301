/*
 * Turns one-line text requests arriving on a local socket into Qt signals: after listen(), new
 * connections go to accept(), whose readyRead handler parses the line, answers and then emits.
 */
#include "emulator/window/instance_server.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::accept);
}

bool InstanceServer::listen(const std::filesystem::path& socket) {
    const QString name = QString::fromStdString(socket.string());
    // This would also unlink the socket of a running server, so the caller must first find that
    // none answers.
    QLocalServer::removeServer(name);
    return server_->listen(name);
}

QString InstanceServer::errorString() const {
    return server_->errorString();
}

// One request a connection: a line "raise" or "close", answered "ok".
void InstanceServer::accept() {
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            if (!client->canReadLine()) {
                // A partial line waits for the next readyRead, but more than 64 bytes without a
                // newline drops the client.
                if (client->bytesAvailable() > 64)
                    client->abort();
                return;
            }
            const QByteArray line = client->readLine(64).trimmed();
            const bool raise = line == "raise";
            const bool close = line == "close";
            // The answer is sent before the signal, since a connected slot may close the program.
            client->write(raise || close ? "ok\n" : "unknown\n");
            client->flush();
            client->disconnectFromServer();
            if (raise)
                emit raiseRequested();
            else if (close)
                emit closeRequested();
        });
    }
}
