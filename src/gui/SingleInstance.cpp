/*
 * Keeps one copy per user through a local socket. askRunningCopy connects and sends a raise line.
 * anotherIsRunning either finds a copy that answers or starts listening itself. The listening copy
 * reads each connection and calls onRaiseRequest when the data starts with the line's text, then
 * disconnects.
 */
#include "gui/SingleInstance.h"

#include <unistd.h>

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace corvena {
namespace {

// Both the connect and the write wait up to this many milliseconds.
constexpr int kTimeoutMs = 1000;
const QByteArray kRaise = "raise\n";

}  // namespace

QString SingleInstance::defaultName() {
    // Uses the runtime folder when set and present, otherwise the temp folder.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = QDir::tempPath();
    }
    // The user's id makes the name per user: uid 1000 gives ".../corvena-1000.socket".
    return folder + QStringLiteral("/corvena-%1.socket").arg(::getuid());
}

SingleInstance::SingleInstance(QString name) : m_name(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::askRunningCopy() {
    QLocalSocket socket;
    socket.connectToServer(m_name);
    // No server accepting within the timeout counts as no running copy.
    if (!socket.waitForConnected(kTimeoutMs)) {
        return false;
    }
    socket.write(kRaise);
    socket.waitForBytesWritten(kTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::anotherIsRunning() {
    if (askRunningCopy()) {
        return true;
    }
    m_server = new QLocalServer(this);
    // UserAccessOption restricts the socket to the same user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // Nobody answered: what is there was left by a copy that ended
        // without cleaning up, unless one started meanwhile.
        if (askRunningCopy()) {
            return true;
        }
        // Removes the leftover socket so the second listen can bind the name; that listen's result
        // is not checked.
        QLocalServer::removeServer(m_name);
        m_server->listen(m_name);
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        // Several connections can be pending at once, so all of them are taken in one go.
        while (QLocalSocket* peer = m_server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (peer->readAll().startsWith(kRaise.trimmed()) && onRaiseRequest) {
                    onRaiseRequest();
                }
                peer->disconnectFromServer();
            });
            // Each peer is deleted once it disconnects.
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
    return false;
}

}  // namespace corvena
