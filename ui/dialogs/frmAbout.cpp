/*
 * Builds and runs a four-tab dialog showing version, system and memory details and offering an
 * uninstall. The constructor makes the controls with placeholder text; Form_Load must follow,
 * since it fills in the real text, starts the memory refresh and restores the saved tab. Tab
 * changes go through tbsAbout_Click, which also decides whether Esc may act as OK. cmdOK_Click
 * saves the tab and closes, or, on the last tab and after a Yes, removes the settings files and
 * ends the program. Closing or destroying the dialog stops the timer through Form_Unload.
 */
#include "ui/dialogs/frmAbout.h"

#include "engine/modMain/model.h"
#include "platform/core/error51.h"
#include "platform/core/host.h"
#include "platform/core/profile.h"
#include "platform/core/system.h"
#include "platform/qt/qtext.h"
#include "services/modControl/modControl_qt.h"
#include "services/modTabstrip/modTabstrip_qt.h"
#include "services/modUtil/modUtil.h"
#include "tavo_version.h"
#include "ui/main/guard.h"

#include <QFrame>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLocale>
#include <QSysInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

using tavo::fromQString;
using tavo::toQString;

namespace {

constexpr const char* kTitle = TAVO_APP_TITLE;

// Holds the one replacement memory source shared by all instances of the dialog. The
// function-local static is built on first use, and an empty function means that tmrSysInfo_Timer
// asks the host instead.
std::function<about::Memory()>& memorySource()
{
    static std::function<about::Memory()> source;
    return source;
}

// With the default index of -1 the label gets no "Index" property at all. Labels that share one
// object name are told apart by it, as with lblCPU, where 0 is the heading and 1 the value.
QLabel* label(QWidget* parent, const char* name, const QString& text, int index = -1)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    if (index >= 0)
        l->setProperty("Index", index);
    return l;
}

QFrame* line(QWidget* parent, const char* name, int index)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setProperty("Index", index);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

// A touch pad counts as a mouse. The result decides whether fncShowSystemInfo looks up a driver
// name or just writes "None".
bool mousePresent()
{
    for (const QInputDevice* d : QInputDevice::devices())
        if (d->type() == QInputDevice::DeviceType::Mouse || d->type() == QInputDevice::DeviceType::TouchPad)
            return true;
    return false;
}

} // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmAbout");
    setWindowTitle("About");
    // CustomizeWindowHint turns off the default title bar hints, so the title and the close button
    // have to be asked for by name.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    // Adding the first tab makes it current and emits currentChanged, but the signal is connected
    // only further down, so tbsAbout_Click does not run while the pages are still missing.
    tbsAbout = new QTabBar(this);
    tbsAbout->setObjectName("tbsAbout");
    tbsAbout->setExpanding(false);
    for (const char* t : {"Version", "System", "Memory", "Uninstall"})
        tbsAbout->addTab(t);
    auto* pages = new QFrame(this);
    pages->setFrameShape(QFrame::StyledPanel);
    // All four pages lie in the same grid cell, one on top of the other. The cell takes its size
    // from the largest, and the tab handler picks the one to show.
    auto* stack = new QGridLayout(pages);
    for (int i = 0; i < 4; ++i) {
        picAbout[i] = new QWidget(pages);
        picAbout[i]->setObjectName("picAbout");
        picAbout[i]->setProperty("Index", i);
        stack->addWidget(picAbout[i], 0, 0);
    }

    // Version
    {
        QWidget* p = picAbout[0];
        picIcon = label(p, "picIcon", QString());
        picIcon->setFixedSize(48, 48);
        lblAppTitle = label(p, "lblAppTitle", "lblAppTitle");
        QFont big = lblAppTitle->font();
        // The title is scaled from the inherited font rather than set to a fixed size: a 10 point
        // font gives 14 points.
        big.setPointSizeF(big.pointSizeF() * 1.4);
        big.setBold(true);
        lblAppTitle->setFont(big);
        lblAppVersion = label(p, "lblAppVersion", "lblAppVersion");
        lblAppDescription = label(p, "lblAppDescription", "lblAppDescription");
        lblAppComments = label(p, "lblAppComments", "lblAppComments");
        lblAppComments->setWordWrap(true);
        lblWinVersion = label(p, "lblWinVersion", "lblWinVersion");
        for (int i = 0; i < 2; ++i)
            Line1[i] = line(p, "Line1", i);
        auto* g = new QGridLayout(p);
        // The icon covers rows 0 and 1, beside the title and the version; what follows spans both
        // columns.
        g->addWidget(picIcon, 0, 0, 2, 1, Qt::AlignTop);
        g->addWidget(lblAppTitle, 0, 1);
        g->addWidget(lblAppVersion, 1, 1);
        g->addWidget(Line1[0], 2, 0, 1, 2);
        g->addWidget(lblAppDescription, 3, 0, 1, 2);
        g->addWidget(lblAppComments, 4, 0, 1, 2);
        g->addWidget(Line1[1], 5, 0, 1, 2);
        g->addWidget(lblWinVersion, 6, 0, 1, 2);
        g->setRowStretch(7, 1);
        g->setColumnStretch(1, 1);
    }
    // System
    {
        QWidget* p = picAbout[1];
        auto* g = new QGridLayout(p);
        // The row keeps a pointer to the member array, which both fills the array and, compared by
        // address, tells after which rows a separator belongs.
        struct Row { std::array<QLabel*, 2>* labels; const char* name; const char* heading; };
        const Row rows[] = {{&lblCPU, "lblCPU", "CPU"},
                            {&lblResolution, "lblResolution", "Resolution"},
                            {&lblColors, "lblColors", "Colors"},
                            {&lblMouse, "lblMouse", "Mouse"},
                            {&lblNetwork, "lblNetwork", "Network"},
                            {&lblLanguage, "lblLanguage", "Language"},
                            {&lblKeyboard, "lblKeyboard", "Keyboard"}};
        // r counts grid rows, separators included, while lines counts separators only. The
        // processor is in row 0 with a line in row 1, resolution and colors are in 2 and 3 with a
        // line in 4, the mouse is in 5 with a line in 6, and network, language and keyboard are in
        // 7 to 9.
        int r = 0, lines = 0;
        for (const Row& row : rows) {
            (*row.labels)[0] = label(p, row.name, row.heading, 0);
            (*row.labels)[1] = label(p, row.name, row.name, 1);
            (*row.labels)[1]->setTextInteractionFlags(Qt::TextSelectableByMouse);
            g->addWidget((*row.labels)[0], r, 0, Qt::AlignTop);
            g->addWidget((*row.labels)[1], r, 1);
            ++r;
            // Lines after the processor, the display and the mouse, and before the button.
            if (row.labels == &lblCPU || row.labels == &lblColors || row.labels == &lblMouse)
                g->addWidget(Line2[size_t(lines)] = line(p, "Line2", lines), r++, 0, 1, 2), ++lines;
        }
        lblCPU[1]->setWordWrap(true);
        // The loop has used Line2[0] to Line2[2]; this last one goes to row 10 and the button to
        // row 11, so row 12 takes the spare height.
        Line2[3] = line(p, "Line2", 3);
        g->addWidget(Line2[3], r++, 0, 1, 2);
        cmdMSInfo = new QPushButton("MS Info...", p);
        cmdMSInfo->setObjectName("cmdMSInfo");
        // Without this the button would become the dialog's default while it has the focus, and
        // Enter would no longer belong to cmdOK.
        cmdMSInfo->setAutoDefault(false);
        g->addWidget(cmdMSInfo, r++, 1, Qt::AlignRight);
        g->setRowStretch(r, 1);
        g->setColumnStretch(1, 1);
        connect(cmdMSInfo, &QPushButton::clicked, this,
                [this] { runGuarded("cmdMSInfo_Click", [this] { cmdMSInfo_Click(); }); });
    }
    // Memory
    {
        QWidget* p = picAbout[2];
        auto* g = new QGridLayout(p);
        lblMemory[0] = label(p, "lblMemory", "Physical memory available", 0);
        lblMemory[1] = label(p, "lblMemory", "lblMemory", 1);
        lblMemory[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(lblMemory[0], 0, 0);
        g->addWidget(lblMemory[1], 0, 1);
        Line3[0] = line(p, "Line3", 0);
        g->addWidget(Line3[0], 1, 0, 1, 2);
        const char* slides[] = {"Physical Memory", "Virtual Memory", "Page file"};
        for (int i = 0; i < 3; ++i) {
            lblMemorySlide[i] = label(p, "lblMemorySlide", slides[i], i);
            pgbMemory[i] = new QProgressBar(p);
            pgbMemory[i]->setObjectName("pgbMemory");
            pgbMemory[i]->setProperty("Index", i);
            // The bars run in percent, matching the values about::percent delivers at each
            // refresh.
            pgbMemory[i]->setRange(0, 100);
            pgbMemory[i]->setValue(0);
            g->addWidget(lblMemorySlide[i], 2 + i, 0);
            g->addWidget(pgbMemory[i], 2 + i, 1);
        }
        Line3[1] = line(p, "Line3", 1);
        g->addWidget(Line3[1], 5, 0, 1, 2);
        g->setRowStretch(6, 1);
        g->setColumnStretch(1, 1);
    }
    // Uninstall
    {
        QWidget* p = picAbout[3];
        auto* v = new QVBoxLayout(p);
        // Three labels stacked make one sentence: the lead-in, the list of files and the closing
        // words, all written by fncShowUninstall.
        for (int i = 0; i < 3; ++i) {
            lblUninstall[i] = label(p, "lblUninstall", "lblUninstall", i);
            lblUninstall[i]->setWordWrap(true);
            v->addWidget(lblUninstall[i]);
        }
        v->addStretch(1);
    }

    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { runGuarded("cmdOK_Click", [this] { cmdOK_Click(); }); });

    // The timer is only created and wired here; it starts in Form_Load, once there is something to
    // refresh.
    tmrSysInfo = new QTimer(this);
    tmrSysInfo->setObjectName("tmrSysInfo");
    connect(tmrSysInfo, &QTimer::timeout, this,
            [this] { runGuarded("tmrSysInfo_Timer", [this] { tmrSysInfo_Timer(); }); });
    // Connected after the pages and cmdOK exist, because the handler uses both.
    connect(tbsAbout, &QTabBar::currentChanged, this,
            [this] { runGuarded("tbsAbout_Click", [this] { tbsAbout_Click(); }); });

    auto* top = new QVBoxLayout(this);
    top->setSpacing(0);
    top->addWidget(tbsAbout);
    top->addWidget(pages, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdOK);
    top->addSpacing(8);
    top->addLayout(bottom);
    pages->setMinimumSize(420, 260);
}

// Covers a dialog destroyed without having been closed. The timer is a child object and is still
// alive at this point, as children are deleted later by the base class.
frmAbout::~frmAbout() { Form_Unload(); }

// Takes effect at the next refresh, in dialogs already open as well. An empty function switches
// back to the host's figures.
void frmAbout::setMemorySource(std::function<about::Memory()> source) { memorySource() = std::move(source); }

std::string frmAbout::settingsPath() const
{
    // The profile calls take the bare file name, but the file system calls for the removal need
    // the full path.
    return tavo::fncUtilAddPath(tavo::fncUtilGetWindowsDirectory(), fncMainSettingsFile());
}

std::vector<std::string> frmAbout::removedFiles() const
{
    // The win.ini that Printer Setup's Default... writes belongs to the program as well.
    std::vector<std::string> files{settingsPath()};
    // The settings file is listed whether it exists or not, while win.ini must exist. The error
    // code overload does not throw; if the check itself fails, the file counts as absent.
    const std::string winIni = tavo::fncUtilAddPath(tavo::fncUtilGetWindowsDirectory(), "win.ini");
    std::error_code ec;
    if (std::filesystem::exists(winIni, ec))
        files.push_back(winIni);
    return files;
}

void frmAbout::Form_Load()
{
    // The size is taken before the tab handler has picked a page, so all pages count towards it,
    // and the dialog is centered only once its final size is known.
    adjustSize();
    tavo::fncControlScaleForm(*this);
    tavo::fncControlCenterForm(*this);
    setWindowTitle(toQString(std::string("About ") + kTitle));
    fncShowVersion();
    fncShowUninstall();
    fncShowSystemInfo();
    // Called once by hand, as the timer first fires a second later and the bars would stay at 0
    // until then.
    tmrSysInfo_Timer();
    tmrSysInfo->start(1000);
    // The setting counts tabs from 1, the tab bar from 0. A stored 3 selects index 2, and a
    // missing entry or a value such as 0 or 9 leads to the first tab.
    int tab = tavo::GetPrivateProfileIntA("About", "SelectedTab", 1, fncMainSettingsFile().c_str());
    if (tab < 1 || tab > 4)
        tab = 1;
    tbsAbout->setCurrentIndex(tab - 1);
    tbsAbout_Click(); // also when the tab was already the selected one
}

void frmAbout::fncShowVersion()
{
    lblAppTitle->setText(toQString(std::string(kTitle) + " - " + TAVO_PRODUCT_NAME));
    lblAppVersion->setText(toQString("Version " + std::to_string(TAVO_VERSION_MAJOR) + "." +
                                     std::to_string(TAVO_VERSION_MINOR) + " Rev." +
                                     std::to_string(TAVO_VERSION_PATCH)));
    // The year is the first four characters, so the host's date text has to begin with it. A
    // shorter text is used as it is, without an exception.
    const std::string year = tavo::host().dateText().substr(0, 4);
    lblAppDescription->setText(toQString(std::string(TAVO_LEGAL_TRADEMARKS) + " " + year + " " +
                                         TAVO_LEGAL_COPYRIGHT + ", " + TAVO_COMPANY_NAME));
    lblAppComments->setText(toQString(TAVO_COMMENTS));
}

void frmAbout::fncShowUninstall()
{
    lblUninstall[0]->setText("Press OK to remove ");
    std::string files;
    // The line break goes before each path but the first, so one file gives one line and two files
    // give two, with no blank line at the end. The text is made once at load; cmdOK_Click asks
    // removedFiles again when it deletes.
    for (const std::string& f : removedFiles())
        files += (files.empty() ? "" : "\n") + f;
    lblUninstall[1]->setText(toQString(files));
    lblUninstall[2]->setText(toQString(std::string("and exit ") + kTitle + "."));
}

void frmAbout::fncShowSystemInfo()
{
    lblWinVersion->setText(toQString(about::hostVersionLine()));
    // An empty processor name is replaced, so the row never stays blank.
    const std::string cpu = tavo::processorInfo().name;
    lblCPU[1]->setText(toQString(cpu.empty() ? std::string("Unknown") : cpu));
    QScreen* s = screen();
    const QSize px = s ? s->size() : QSize();
    lblResolution[1]->setText(QStringLiteral("%1 x %2 dots").arg(px.width()).arg(px.height()));
    lblColors[1]->setText(toQString(about::colorsText(s ? s->depth() : 0)));
    // system.ini names the drivers where the user keeps one; else the host's own answer.
    auto driver = [](const char* key, const QString& host) {
        return toQString(tavo::fncUtilGetSystemIniString("boot.description", key, fromQString(host)));
    };
    // system.ini is asked about the mouse only when a device is present; otherwise "None" stands
    // even if a driver is named there.
    lblMouse[1]->setText(mousePresent() ? driver("mouse.drv", QStringLiteral("Present")) : QStringLiteral("None"));
    lblNetwork[1]->setText(driver("network.drv", QSysInfo::machineHostName()));
    lblLanguage[1]->setText(driver("language.dll", QLocale::languageToString(QLocale::system().language())));
    // The keyboard's locale comes from the input method, or from the system where there is none. A
    // German layout would read "Germany (de_DE)".
    const QLocale keys = QGuiApplication::inputMethod() ? QGuiApplication::inputMethod()->locale() : QLocale::system();
    lblKeyboard[1]->setText(driver("keyboard.typ", QLocale::territoryToString(keys.territory()) + QStringLiteral(" (") +
                                                       keys.name() + QStringLiteral(")")));
}

void frmAbout::tmrSysInfo_Timer()
{
    // The first pair of parentheses fetches the stored function, the second one calls it. One
    // snapshot feeds the label and the three bars, so they agree with each other.
    const about::Memory m = memorySource() ? memorySource()() : about::hostMemory();
    lblMemory[1]->setText(toQString(about::kilobytes(m.availPhys)));
    // The amounts passed are the available ones, so the bars stand for what is free and not for
    // what is in use.
    pgbMemory[0]->setValue(about::percent(m.availPhys, m.totalPhys));
    pgbMemory[1]->setValue(about::percent(m.availVirtual, m.totalVirtual));
    pgbMemory[2]->setValue(about::percent(m.availPage, m.totalPage));
}

void frmAbout::tbsAbout_Click()
{
    tavo::fncTabstripShowPage(*tbsAbout, picAbout);
    // Counted from 1 as in the settings, so 4 is the Uninstall tab here and in cmdOK_Click.
    const int index = tbsAbout->currentIndex() + 1;
    if (index < 0 || index > 4)
        tavo::raiseError51("tbsAbout index " + std::to_string(index));
    // Esc presses OK except on the Uninstall tab, where OK removes the settings file.
    cmdOK->setProperty("cancelButton", index >= 1 && index <= 3);
}

void frmAbout::Form_KeyDown(int KeyCode, int Shift)
{
    tavo::fncTabstripKeyDown(*tbsAbout, static_cast<int16_t>(KeyCode), static_cast<int16_t>(Shift));
}

void frmAbout::keyPressEvent(QKeyEvent* event)
{
    // Esc is taken here and never reaches QDialog, which would reject the dialog. On the first
    // three tabs it therefore saves the tab just as OK does, and on the Uninstall tab it does
    // nothing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (cmdOK->property("cancelButton").toBool())
            runGuarded("cmdOK_Click", [this] { cmdOK_Click(); });
        event->accept();
        return;
    }
    // Ctrl+Tab is handed on as key code 9 with shift value 2, the form Form_KeyDown expects.
    if (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ControlModifier)) {
        runGuarded("Form_KeyDown", [this] { Form_KeyDown(9, 2); });
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAbout::cmdOK_Click()
{
    // On the Uninstall tab a No to the first question skips the whole block, so the dialog stores
    // tab 4 and closes like any other. After a Yes the steps run from harmless to final: job
    // check, unsaved objects, file removal, end of program.
    const int index = tbsAbout->currentIndex() + 1;
    const std::string ini = fncMainSettingsFile();
    if (index == 4 &&
        tavo::host().messageBox("Are you sure ?", tavo::mb::YesNo | tavo::mb::Question | tavo::mb::DefaultButton2,
                                kTitle) == tavo::mb::Yes) {
        // A running or paused job refuses the uninstall before anything is deleted, and the dialog
        // stays open.
        if (gJobState == JobRunning || gJobState == JobPaused) {
            tavo::host().messageBox("End the job first.", tavo::mb::Information, kTitle);
            return;
        }
        // Asked only when there are unsaved objects. "No" is the preselected button, and any
        // answer but Yes stops with the files still in place.
        if (!gSaved &&
            tavo::host().messageBox(std::string("Object(s) have not been saved.  Exit ") + kTitle + " ?",
                                    tavo::mb::YesNo | tavo::mb::Question | tavo::mb::DefaultButton2,
                                    kTitle) != tavo::mb::Yes)
            return;
        // Files already gone are skipped. The first one that cannot be removed is reported and
        // ends the attempt, with the program still running.
        for (const std::string& path : removedFiles()) {
            std::error_code ec;
            if (std::filesystem::exists(path, ec) && !std::filesystem::remove(path, ec)) {
                tavo::host().messageBox("Cannot remove " + path + ": " + ec.message() + ".", tavo::mb::Information,
                                        kTitle);
                return;
            }
        }
        tavo::profileCacheClear();
        tavo::host().messageBox(std::string("If manually installed, remove the installed folder to uninstall ") +
                                    kTitle + ".",
                                tavo::mb::Information, kTitle);
        // This branch returns without reaching the SelectedTab write below, which would otherwise
        // write to the settings file just removed.
        tmrSysInfo->stop();
        tavo::host().endProgram(0);
        return;
    }
    // A nonzero result of the profile write counts as success. The number written is the one
    // Form_Load reads back.
    tavo::fncUtilSideWrite(tavo::fncUtilWriteProfileString("About", "SelectedTab", std::to_string(index), ini) != 0,
                           "the about box's tab", ini);
    accept();
}

void frmAbout::cmdMSInfo_Click()
{
    // The program's location comes from the registry. An empty answer is taken as not installed,
    // which gets a different message from a program that is found but does not start.
    const std::string path =
        tavo::fncUtilGetRegString(tavo::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSInfo", "Path");
    if (path.empty()) {
        tavo::host().messageBox("MS Info is not available on this PC.", tavo::mb::Information, kTitle);
        return;
    }
    if (!tavo::host().startProgram(path, {}))
        tavo::host().messageBox("MS Info (" + path + ") could not be started.", tavo::mb::Information, kTitle);
}

void frmAbout::Form_Unload()
{
    // Closing runs this from done and the destructor runs it again; the flag makes the second call
    // do nothing.
    if (unloaded_)
        return;
    unloaded_ = true;
    tmrSysInfo->stop();
}

// accept, reject and the window's close box all end up here, which makes it the one place to stop
// the timer on closing.
void frmAbout::done(int r)
{
    Form_Unload();
    QDialog::done(r);
}
