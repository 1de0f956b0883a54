#pragma once
// frmOption: the options dialog. Its controls hold the options of section "Option" while it is
// open; OK stores them, Cancel and the close box store nothing but the tab last shown. The Axis
// tab shows and sets the scale of the main window's active chart window.
#include "ui/dialogs/cancel_dialog.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class mdiMain;

namespace tavo {
class Chart;
class UpDown;
} // namespace tavo

class frmOption : public CancelDialog {
    Q_OBJECT
public:
    // `main` gives the active chart of the Axis tab; without one the tab has no chart.
    explicit frmOption(mdiMain* main, QWidget* parent = nullptr);
    ~frmOption() override;

    // ---- events of the dialog
    void Form_Load();
    // 0 OK, 1 Cancel, 2 Default..., 3 Help; any other index raises error 51.
    void Command1_Click(int Index) override;
    void Form_KeyDown(int KeyCode, int Shift);
    void TabStrip1_Click();

    // ---- events of the fields
    // Every number box and wave-file box: the whole text is selected on focus, and a typed
    // character passes the box's key filter (0: dropped with a beep).
    void Box_GotFocus(QLineEdit* box);
    void Box_KeyPress(QLineEdit* box, int16_t& KeyAscii);
    void Text01_Change(int Index);
    void Text01_LostFocus(int Index);
    void Text02_LostFocus(int Index);
    void Text03_LostFocus(int Index);
    void Text21_LostFocus(int Index);
    void Text22_LostFocus(int Index);
    void Text23_LostFocus(int Index);
    void Text31_Change(int Index);
    void Text32_Change(int Index);
    void Text33_Change(int Index);
    void Text31_LostFocus(int Index);
    void Text32_LostFocus(int Index);
    void Text33_LostFocus(int Index);
    void Text33_KeyDown(int Index, int KeyCode, int Shift);
    void Check12_Click();
    void Check13_Click(int Index);
    void Check31_Click(int Index);
    void Check41_Click(int Index);
    void Command11_Click(int Index);
    void Command13_Click(int Index);
    void Command43_Click(int Index);
    void Command41_Click(int Index);
    void Command42_Click(int Index);

    // ---- controls
    QTabBar* TabStrip1;
    std::array<QWidget*, 6> Picture1{};
    std::array<QPushButton*, 4> Command1{};
    // Calculation
    QGroupBox *Frame01, *Frame02, *Frame03;
    std::array<QLabel*, 3> Label01{}, Label02{};
    std::array<QLabel*, 5> Label03{};
    std::array<QLineEdit*, 3> Text01{}, Text02{}, Text03{};
    std::array<tavo::UpDown*, 3> UpDown03{};
    // Chart/File/Table
    QGroupBox *Frame11, *Frame12, *Frame13;
    std::array<QCheckBox*, 7> Check11{};
    QCheckBox* Check12;
    std::array<QCheckBox*, 5> Check13{};
    std::array<QPushButton*, 2> Command11{}, Command13{};
    // SS Curve
    QGroupBox *Frame21, *Frame22, *Frame23;
    std::array<QLabel*, 3> Label21{}, Label22{}, Label23{};
    std::array<QLineEdit*, 3> Text21{}, Text22{}, Text23{};
    // Axis
    QGroupBox* Frame31;
    std::array<QLabel*, 2> Label30{}, Label31{}, Label32{}, Label33{};
    std::array<QCheckBox*, 2> Check31{};
    std::array<QLineEdit*, 2> Text31{}, Text32{}, Text33{};
    std::array<tavo::UpDown*, 2> UpDown31{};
    // Messages
    QGroupBox* Frame41;
    std::array<QCheckBox*, 5> Check41{};
    std::array<QLineEdit*, 5> Text41{};
    std::array<QPushButton*, 5> Command41{}, Command42{};
    std::array<QPushButton*, 2> Command43{};
    // Misc
    QGroupBox* Frame51;
    std::array<QRadioButton*, 4> Option51{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // One option key and the control that shows it.
    struct Field;
    void buildCalculation(QWidget* page);
    void buildChartFileTable(QWidget* page);
    void buildStrains(QWidget* page);
    void buildAxis(QWidget* page);
    void buildMessages(QWidget* page);
    void buildMisc(QWidget* page);
    void buildFields();

    void loadField(const Field& f);
    bool storeField(const Field& f) const;
    void setDefault(const Field& f);
    // The fields with table numbers first..last (2..42), in that order.
    void loadFields(int first, int last);
    // False when a key could not be written.
    bool storeFields(int first, int last) const;
    // OK's writes, all or none: "" when stored, else why not (cannot write "<path>": <reason>).
    std::string storeOptions() const;
    // The tab last shown, written on the side of Cancel, Help and Default....
    void storeTab() const;

    // Axis tab
    tavo::Chart* activeChart() const;
    void readAxis(bool clearFirst);
    void applyAxis();
    void enableAxis(bool on);

    // Leave checks
    void restoreSaved(QLineEdit* box);
    void checkStepCount(const std::array<QLineEdit*, 3>& group);
    void notAvailableUnlessNumeric(QLineEdit* box);
    // The leave check of a box, by the box; false for a control that is not a box.
    bool runLeaveCheck(QObject* box);

    mdiMain* main_;
    std::vector<Field> fields_;
    bool leaving_ = false; // OK or Cancel: boxes losing the focus now are not checked
    // While the load step fills the boxes, the solver pair shows what is stored, even both clear.
    bool loading_ = false;
};

// Shows the dialog modally over the main window; returns its error number.
int showOptionDialog(mdiMain* main);
