#pragma once
// frmDefSolid: the modal wizard "Add Default Solid". Page 0 picks the whole and hole shapes,
// page 1 takes the dimensions, page 2 the fibre count or height; Finish stores the inputs in
// section "SolidWizard" and appends the fibre rows to the model. While it is open the outline
// is drawn into the chart of slot gFormIndex (the section figure).
#include "ui/wizard/fibers.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

class QAbstractButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tavo {
class UpDown;
}

// Shows the wizard modally. Returns the error number it leaves: 0 after a successful Finish,
// 32755 after Cancel or the close box.
int showSolidWizard(QWidget* parent);

class frmDefSolid : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCancelled = 32755;

    explicit frmDefSolid(QWidget* parent = nullptr);
    ~frmDefSolid() override;

    // ---- events
    void Form_Load();
    // Index 0 Next, 1 Back, 2 Finish, 3 Cancel, 4 Help; error 51 for any other.
    void Command1_Click(int Index);
    // UnloadMode 0: the user closed the window (close box, system menu, Alt+F4).
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode);
    void Option01_Click(int Index);
    void Option02_Click(int Index);
    void Option21_Click(int Index);
    void Text11_GotFocus(int Index);
    void Text12_GotFocus(int Index);
    void Text13_GotFocus(int Index);
    void Text21_GotFocus();
    void Text22_GotFocus();
    void Text11_KeyPress(int Index, int16_t& KeyAscii);
    void Text12_KeyPress(int Index, int16_t& KeyAscii);
    void Text13_KeyPress(int Index, int16_t& KeyAscii);
    void Text21_KeyPress(int16_t& KeyAscii);
    void Text22_KeyPress(int16_t& KeyAscii);
    void Text11_LostFocus(int Index);
    void Text12_LostFocus(int Index);
    void Text13_LostFocus(int Index);
    void Text21_LostFocus();
    void Text22_LostFocus();

    // ---- procedures
    void fncShowPage();
    bool fncAddFibers();
    void fncDrawSection();
    static double fncLinearWidth(double topWidth, double bottomWidth, double height, double topDepth, double depth)
    {
        return wizard::fncLinearWidth(topWidth, bottomWidth, height, topDepth, depth);
    }
    static double fncEllipseWidth(double width, double height, double topDepth, double depth)
    {
        return wizard::fncEllipseWidth(width, height, topDepth, depth);
    }

    // The inputs as the controls hold them now.
    wizard::SectionInput input() const;
    // 0 after a successful Finish, 32755 after Cancel or the close box.
    int errorNumber() const { return errorNumber_; }
    int page() const { return intPage; }
    const std::string& iniFile() const { return strIniFile; }

    // ---- controls, by their names
    std::array<QWidget*, 3> Picture1{};
    std::array<QPushButton*, 5> Command1{};
    QGroupBox* Frame01 = nullptr;
    QGroupBox* Frame02 = nullptr;
    std::array<QToolButton*, 3> Option01{};
    std::array<QToolButton*, 3> Option02{};
    QGroupBox* Frame11 = nullptr;
    QGroupBox* Frame12 = nullptr;
    std::array<QLineEdit*, 6> Text11{};
    std::array<QLabel*, 6> Label11{};
    std::array<QLineEdit*, 3> Text12{};
    std::array<QLabel*, 3> Label12{};
    std::array<QLineEdit*, 2> Text13{};
    std::array<QLabel*, 2> Label13{};
    std::array<QWidget*, 3> Image11{};
    std::array<QWidget*, 3> Image12{};
    QGroupBox* Frame21 = nullptr;
    std::array<QRadioButton*, 2> Option21{};
    QLineEdit* Text21 = nullptr;
    tavo::UpDown* UpDown21 = nullptr;
    QLineEdit* Text22 = nullptr;
    QLabel* Label21 = nullptr;

public slots:
    void reject() override; // Esc presses Cancel

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void unload(int errorNumber);
    // The handlers of a field by its place: 0 Text11, 1 Text12, 2 Text13, 3 Text21, 4 Text22.
    bool fieldOf(const QObject* w, int& family, int& index) const;
    void gotFocus(int family, int index);
    void keyPress(int family, int index, int16_t& keyAscii);
    void lostFocus(int family, int index);
    // `name`: the field's name in a refusal of a value below 0; nullptr for a depth.
    void leaveDimension(QLineEdit& field, const char* key, const char* name);
    void message(const std::string& text);

    int16_t intPage = 0;
    std::string strIniFile;
    int errorNumber_ = kCancelled;
    std::string refusal_; // the message of the last refused generation
    bool unloading_ = false;
};
