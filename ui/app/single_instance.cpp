/*
 * Keeps one running copy per user over a named local socket. A new start first calls
 * ForwardToRunning, which sends each argument as an "arg " line, then the activation line, and
 * waits for the answer. When nobody answers, Listen takes the name. For each connection it
 * collects bytes until they end with the activation line, replies "ok", then emits arguments and
 * activated.
 */
#include "ui/app/single_instance.h"

#include <memory>

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#include <cstdlib>
#include <unistd.h>

namespace xol::ui {

namespace {
constexpr char kActivate[] = "activate\n";
}

// Example: user id 1000 without XOLDUDI_DATA_DIR gives "xolDudi-<key>-1000". A non-empty folder
// adds a dash and the first 12 hex digits of the SHA-1 of its path bytes. An empty variable counts
// as unset.
QString InstanceSocketName() {
    QString name = QStringLiteral("xolDudi-%1-%2").arg(QString::fromLatin1(kInstanceKey)).arg(::getuid());
    if (const char* dir = std::getenv("XOLDUDI_DATA_DIR"); dir && *dir)
        name += QLatin1Char('-') + QString::fromLatin1(
                    QCryptographicHash::hash(QByteArray(dir), QCryptographicHash::Sha1).toHex().left(12));
    return name;
}

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::ForwardToRunning(int timeoutMs, const QStringList& arguments) {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(timeoutMs)) return false;
    // Example: the arguments {"a.xolDudi"} give "arg a.xolDudi\nactivate\n".
    QByteArray message;
    for (const QString& argument : arguments) {
        if (argument.contains(QLatin1Char('\n'))) continue; // one argument per line
        message += "arg " + argument.toUtf8() + '\n';
    }
    message += kActivate; // last: the running side reads up to it
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    // the running instance answers once it has taken the activation
    socket.waitForReadyRead(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::Listen() {
    server_ = std::make_unique<QLocalServer>();
    // Only the user who runs the server may connect.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // a stale socket file from a crashed run: nobody answered ForwardToRunning
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_)) return false;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        // Each socket gets its own buffer, held by its read handler, so partial reads add up
        // across readyRead calls until the activation line arrives.
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
                *buffer += socket->readAll();
                if (buffer->size() > (1 << 20)) { // nobody forwards this much: drop the peer
                    socket->abort();
                    return;
                }
                if (!buffer->endsWith(kActivate)) return;
                QStringList forwarded;
                for (const QByteArray& line : buffer->split('\n'))
                    if (line.startsWith("arg ")) forwarded << QString::fromUtf8(line.mid(4));
                buffer->clear();
                socket->write("ok\n");
                socket->flush();
                if (!forwarded.isEmpty()) Q_EMIT arguments(forwarded);
                Q_EMIT activated();
            });
        }
    });
    return true;
}

} // namespace xol::ui
