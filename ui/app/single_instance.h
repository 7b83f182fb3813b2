// One running program per user: the first start listens on a per-user local socket named
// from the instance key; a later start forwards its activation there and exits with 0.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;

namespace xol::ui {

inline constexpr const char* kInstanceKey = "5AE7144C-60F6-4534-9C8D-8B55803DBB0B";

// The socket name: key and user id, plus a digest of the data folder when
// XOLDUDI_DATA_DIR picks one (a portable or test folder is an instance of its own).
[[nodiscard]] QString InstanceSocketName();

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString name = InstanceSocketName(), QObject* parent = nullptr);
    ~SingleInstance() override;
    // true: another instance runs and has received our activation (exit with 0 now).
    // The arguments (files to open) travel along, one per line after the activation.
    [[nodiscard]] bool ForwardToRunning(int timeoutMs = 1500, const QStringList& arguments = {});
    // Becomes the running instance; false when the socket could not be opened.
    bool Listen();

Q_SIGNALS:
    void activated(); // a later start forwarded its activation here
    void arguments(const QStringList& arguments); // … with these arguments (emitted before activated)

private:
    QString name_;
    std::unique_ptr<QLocalServer> server_;
};

} // namespace xol::ui
