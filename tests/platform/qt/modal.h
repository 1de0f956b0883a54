#pragma once
// Answers the next modal dialog from inside its own event loop, so the real dialogs run
// headless without blocking the test.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace tavo::test {

inline void onNextModal(std::function<void(QWidget*)> act, QWidget* notThis = nullptr)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act, notThis] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == notThis)
            return;
        timer->stop();
        timer->deleteLater();
        act(w);
    });
    timer->start();
}

} // namespace tavo::test
