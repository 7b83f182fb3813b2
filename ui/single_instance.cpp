/*
 * Lets a second launch hand over to the instance already running through a named local socket. The
 * name is built from the instance key and the user id. When XOLDUDI_DATA_DIR is set, it also
 * carries a hash of that path, so runs with different data folders do not meet. A new process
 * first tries ForwardToRunning. If nobody answers, it calls Listen and becomes the running
 * instance. That instance answers "ok" to each message containing "activate" and emits activated.
 */
#include "ui/single_instance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#include <cstdlib>
#include <unistd.h>

namespace XOL_DUDI {

namespace {
constexpr char kActivate[] = "activate\n";
}

QString InstanceSocketName() {
    // Including the user id keeps one user's instance from answering another user's launch.
    QString name = QStringLiteral("xolDudi-%1-%2").arg(QString::fromLatin1(kInstanceKey)).arg(::getuid());
    // Only the first 12 hex characters of the SHA-1 are appended; an unset or empty variable adds
    // nothing.
    if (const char* dir = std::getenv("XOLDUDI_DATA_DIR"); dir && *dir)
        name += QLatin1Char('-') + QString::fromLatin1(
                    QCryptographicHash::hash(QByteArray(dir), QCryptographicHash::Sha1).toHex().left(12));
    return name;
}

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

// Returns false when no server accepts within timeoutMs or the message cannot be written. The
// running instance's answer is awaited but not checked, so a write that succeeds counts as handed
// over.
bool SingleInstance::ForwardToRunning(int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(kActivate);
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    // the running instance answers once it has taken the activation
    socket.waitForReadyRead(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::Listen() {
    server_ = std::make_unique<QLocalServer>();
    // UserAccessOption limits the socket to the current user.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // a stale socket file from a crashed run: nobody answered ForwardToRunning
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_)) return false;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        // Drains every pending connection. Each socket deletes itself on disconnect, and the
        // server stays its parent until then.
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // Looks at whatever bytes have arrived so far and ignores any chunk that lacks the
                // word.
                if (!socket->readAll().contains("activate")) return;
                socket->write("ok\n");
                socket->flush();
                Q_EMIT activated();
            });
        }
    });
    return true;
}

} // namespace XOL_DUDI
