// Main: one running program, the version test, the help file, then the frame does the rest.
#include "platform/core/host.h"
#include "platform/core/numtext.h"
#include "platform/core/system.h"
#include "platform/qt/qthost.h"
#include "platform/qt/singleinstance.h"
#include "services/modUtil/modUtil.h"
#include "tavo_version.h"
#include "ui/main/mdiMain.h"

#include <QApplication>
#include <QString>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(TAVO_APP_TITLE);
    tavo::setCommandArgs(argc, argv);
    tavo::QtHost qtHost;
    tavo::setHost(&qtHost);

    tavo::SingleInstance instance;
    if (instance.anotherIsRunning())
        return 0;

    const auto version = tavo::parseNumber(tavo::fncUtilGetWindowsVersion());
    if (!version || *version < 4) {
        tavo::host().messageBox("Use on Windows 95 or later.", tavo::mb::OKOnly | tavo::mb::Information,
                                mdiMain::versionCaption());
        return 0;
    }

    // The application-wide help file, opened whole or at a keyword by the help commands.
    app.setProperty("HelpFile", QString::fromStdString(tavo::programDirectory() + "/" + TAVO_APP_TITLE + ".hlp"));

    mdiMain frame;
    qtHost.setDialogParent(&frame);
    instance.raiseOnRequest(&frame);
    frame.Show();
    const int code = app.exec();
    tavo::setHost(nullptr);
    return code;
}
