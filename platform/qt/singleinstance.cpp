#include "platform/qt/singleinstance.h"

#include "platform/core/windir.h"
#include "platform/qt/qtext.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QWidget>

#include <unistd.h>

namespace tavo {

namespace {
constexpr char kRaise[] = "raise\n";
constexpr int kTimeoutMs = 1000;
} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent), name_(name) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultName()
{
    // One program per settings folder: the rule keeps two writers off one settings file, and
    // two instances with their own folders (TAVO_WINDIR) run side by side.
    const QString folder = QFileInfo(toQString(windowsDirectory())).absoluteFilePath();
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    // The user's own runtime folder, which no other user can write into; else a name with the
    // user id in the shared temporary folder.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
        return QDir(runtime).filePath(QStringLiteral("tavo-instance-") + key);
    return QStringLiteral("tavo-instance-%1-%2").arg(static_cast<qulonglong>(::getuid())).arg(key);
}

bool SingleInstance::anotherIsRunning()
{
    if (server_)
        return false;
    {
        QLocalSocket probe;
        probe.connectToServer(name_);
        if (probe.waitForConnected(kTimeoutMs)) {
            probe.write(kRaise);
            probe.waitForBytesWritten(kTimeoutMs);
            probe.disconnectFromServer();
            return true;
        }
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // Nobody answered, so the socket is left over from a crashed run.
        QLocalServer::removeServer(name_);
        server_->listen(name_);
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return false;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* s = server_->nextPendingConnection()) {
        // The request may be read already, or arrive with the hang-up; look at every chance.
        auto check = [this, s] {
            if (s->property("seen").toBool() || !s->canReadLine())
                return;
            s->setProperty("seen", true);
            if (s->readLine().startsWith("raise"))
                emit activationRequested();
        };
        connect(s, &QLocalSocket::readyRead, this, check);
        connect(s, &QLocalSocket::disconnected, this, [s, check] {
            check();
            s->deleteLater();
        });
        check();
    }
}

void SingleInstance::raiseOnRequest(QWidget* window)
{
    QPointer<QWidget> w(window);
    connect(this, &SingleInstance::activationRequested, this, [w] {
        if (w)
            bringToFront(w);
    });
}

void SingleInstance::bringToFront(QWidget* window)
{
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

} // namespace tavo
