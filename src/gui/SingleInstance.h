#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

namespace corvena {

/// One running copy per user: the first copy listens on a local socket in
/// the user's runtime directory; a later copy finds it there, asks it to
/// raise its window and ends. A socket left behind by a copy that crashed is
/// removed and taken over.
class SingleInstance : public QObject {
public:
    /// The socket's name for this user.
    static QString defaultName();

    explicit SingleInstance(QString name = defaultName());
    ~SingleInstance() override;

    /// True when another copy runs; that copy has been asked to raise its
    /// window. False when this copy is now the one that runs.
    bool anotherIsRunning();

    /// Called in the running copy when a later copy asks for its window.
    std::function<void()> onRaiseRequest;

private:
    bool askRunningCopy();

    QString m_name;
    QLocalServer* m_server = nullptr;
};

}  // namespace corvena
