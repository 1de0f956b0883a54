#pragma once
// One running program per user and settings folder. The first start listens on a local socket
// named after both; a later start tells it to come to the front and then ends without touching
// anything.
#include <QObject>
#include <QString>

class QLocalServer;
class QWidget;

namespace tavo {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `name` defaults to one socket name per user and settings folder.
    explicit SingleInstance(const QString& name = defaultName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when another instance answered; it has been asked to raise its main window and this
    // process should end. False when this process is now the one instance.
    bool anotherIsRunning();

    // Brings `window` to the front whenever a later start asks for it.
    void raiseOnRequest(QWidget* window);

    static QString defaultName();
    // Shows a minimized window normal again, raises it and gives it the focus.
    static void bringToFront(QWidget* window);

signals:
    void activationRequested();

private:
    void onNewConnection();
    QString name_;
    QLocalServer* server_ = nullptr;
};

} // namespace tavo
