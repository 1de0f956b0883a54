// Main: one running program, the version test, the help file, then the frame does the rest.
#include "platform/core/host.h"
#include "platform/core/system.h"
#include "platform/core/windir.h"
#include "platform/qt/qthost.h"
#include "platform/qt/singleinstance.h"
#include "services/modCommonDialog/modCommonDialog.h"
#include "services/modUtil/modUtil.h"
#include "tavo_version.h"
#include "ui/main/command_line.h"
#include "ui/main/guard.h"
#include "ui/main/mdiMain.h"
#include "ui/main/startup.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <cstdio>
#include <string>

namespace {

// The last line of defence: an exception that a handler let through is reported here, so it
// never unwinds through Qt's event loop.
class Application : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            runGuarded("event handler", [] { throw; });
            return false;
        }
    }
};

// The program's icon: a beam section, concrete with two bars near its foot.
QIcon sectionIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const double u = size / 16.0;
        p.setPen(QPen(QColor(70, 70, 70), u));
        p.setBrush(QColor(190, 190, 185));
        p.drawRect(QRectF(3.5 * u, 1.5 * u, 9 * u, 13 * u));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(160, 30, 30));
        p.drawEllipse(QPointF(5.8 * u, 12 * u), 1.3 * u, 1.3 * u);
        p.drawEllipse(QPointF(10.2 * u, 12 * u), 1.3 * u, 1.3 * u);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

int main(int argc, char** argv)
{
    ignoreFileSizeSignal();
    Application app(argc, argv);
    app.setApplicationName(TAVO_APP_TITLE);
    app.setWindowIcon(sectionIcon());
    tavo::setCommandArgs(argc, argv);
    tavo::QtHost qtHost;
    tavo::setHost(&qtHost);

    tavo::SingleInstance instance;
    if (instance.anotherIsRunning()) {
        // The first program was raised; files given here would be silently lost otherwise.
        const CommandLine cl = splitCommandLine(tavo::commandArgs());
        if (cl.files.empty())
            return 0;
        std::string files;
        for (const std::string& f : cl.files)
            files += (files.empty() ? "" : ", ") + f;
        std::fprintf(stderr, "%s is already running: %s not opened (one program per settings folder, %s).\n",
                     TAVO_APP_TITLE, files.c_str(), tavo::windowsDirectory().c_str());
        return 1;
    }

    if (!versionIsSupported(tavo::fncUtilGetWindowsVersion())) {
        tavo::host().messageBox("Use on Windows 95 or later.", tavo::mb::OKOnly | tavo::mb::Information,
                                mdiMain::versionCaption());
        return 0;
    }

    // Opened whole or at a keyword by the help commands; nothing checks that it exists.
    tavo::appHelpFile() = helpFilePath(tavo::programDirectory());

    mdiMain frame;
    qtHost.setDialogParent(&frame);
    instance.raiseOnRequest(&frame);
    frame.Show();
    const int code = app.exec();
    tavo::setHost(nullptr);
    return code;
}
