#pragma once
// frmAbout: version, system and memory information, and removal of the settings file.
#include "ui/dialogs/about_info.h"

#include <QDialog>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabBar;
class QTimer;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    ~frmAbout() override;

    // ---- events
    void Form_Load();
    void Form_KeyDown(int KeyCode, int Shift);
    void Form_Unload();
    void tbsAbout_Click();
    void cmdOK_Click();
    void cmdMSInfo_Click();
    void tmrSysInfo_Timer();

    // The memory figures the refresh shows (tests give fixed ones); none: the host's.
    static void setMemorySource(std::function<about::Memory()> source);

    // ---- controls
    QTabBar* tbsAbout;
    std::array<QWidget*, 4> picAbout{};
    QPushButton* cmdOK;
    QLabel* picIcon;
    QLabel* lblAppTitle;
    QLabel* lblAppVersion;
    QLabel* lblAppDescription;
    QLabel* lblAppComments;
    QLabel* lblWinVersion;
    std::array<QFrame*, 2> Line1{};
    std::array<QLabel*, 2> lblCPU{}, lblResolution{}, lblColors{}, lblMouse{}, lblNetwork{}, lblLanguage{},
        lblKeyboard{};
    QPushButton* cmdMSInfo;
    std::array<QFrame*, 4> Line2{};
    std::array<QLabel*, 2> lblMemory{};
    std::array<QLabel*, 3> lblMemorySlide{};
    std::array<QProgressBar*, 3> pgbMemory{};
    std::array<QFrame*, 2> Line3{};
    std::array<QLabel*, 3> lblUninstall{};
    QTimer* tmrSysInfo;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int r) override;

private:
    void fncShowVersion();
    void fncShowUninstall();
    void fncShowSystemInfo();
    std::string settingsPath() const;
    // What Uninstall removes: the settings file, and win.ini when there is one.
    std::vector<std::string> removedFiles() const;
    bool unloaded_ = false;
};
