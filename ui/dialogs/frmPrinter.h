#pragma once
// frmPrinter: printer, paper and orientation of the program's printer (programPrinters()).
// Every choice takes effect at once; OK keeps it, Cancel and the close box put back what was
// in effect at opening. The papers each printer accepts are tried once and kept in the settings
// file, one section per printer.
#include "ui/dialogs/cancel_dialog.h"

#include <array>
#include <cstdint>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The program's printer when the dialog last opened: read by Cancel and the paper selection.
inline std::string gPrinterDeviceName;
inline int16_t gPrinterPaperSize = 0;
inline int16_t gPrinterOrientation = 1;

class frmPrinter : public CancelDialog {
    Q_OBJECT
public:
    explicit frmPrinter(QWidget* parent = nullptr);

    // ---- events
    void Form_Load();
    void Combo1_Click();
    void Combo2_Click();
    void Option1_Click(int Index);
    // 0 OK, 1 Cancel, 2 Default..., 3 Help; any other index raises error 51.
    void Command1_Click(int Index) override;

    // ---- controls
    QGroupBox* Frame1;
    QComboBox* Combo1;
    QLabel* Label1;
    QGroupBox* Frame2;
    std::array<QRadioButton*, 2> Option1{};
    std::array<QLabel*, 2> Image1{};
    QComboBox* Combo2;
    std::array<QPushButton*, 4> Command1{};
    // Combo1's selected index at the end of loading, as text; "-1" when none.
    std::string Combo1Tag = "-1";

private:
    void fncSetDefaultPrinter(const std::string& DeviceName, const std::string& DriverName,
                              const std::string& Port);
};

// Shows the dialog modally; returns its error number.
int showPrinterDialog(QWidget* parent);
