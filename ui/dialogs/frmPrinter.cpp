/*
 * Lets the user choose a printer, one of its papers and the orientation, and applies each choice
 * to the program's shared printer object at once. Form_Load therefore notes the device, paper and
 * orientation in force before it fills the lists, so that Cancel can set them back while OK has
 * only to close. Choosing a printer rebuilds the paper list, from the settings file if that
 * printer's papers are recorded there, otherwise by trying each paper code and recording those
 * accepted. Changing the orientation applies the selected paper again. Form_Load must run before
 * the dialog is shown.
 */
#include "ui/dialogs/frmPrinter.h"

#include "engine/modMain/model.h"
#include "platform/core/error51.h"
#include "platform/core/host.h"
#include "platform/core/profile.h"
#include "platform/qt/printers.h"
#include "platform/qt/qtext.h"
#include "services/modControl/modControl_qt.h"
#include "services/modUtil/modUtil.h"
#include "tavo_version.h"
#include "ui/main/guard.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using tavo::fromQString;
using tavo::toQString;

namespace {

constexpr const char* kTitle = TAVO_APP_TITLE;

// A sheet of paper bearing a letter A, upright or lying on its long side.
QPixmap sheetIcon(bool landscape)
{
    const int size = 40;
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Both sheets are 33 by 23 with the sides swapped. The half-pixel origins put the one-pixel
    // pen on whole pixels; with antialiasing, whole-number edges would blur over two.
    const QRectF sheet = landscape ? QRectF(3.5, 9.5, 33, 23) : QRectF(9.5, 3.5, 23, 33);
    const double fold = 7;
    QPolygonF outline;
    // Five points instead of four: the top right corner is cut off by the fold, and the grey
    // triangle drawn next is the paper turned over there.
    outline << sheet.topLeft() << QPointF(sheet.right() - fold, sheet.top())
            << QPointF(sheet.right(), sheet.top() + fold) << sheet.bottomRight() << sheet.bottomLeft();
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawPolygon(outline);
    p.setBrush(QColor(210, 210, 210));
    p.drawPolygon(QPolygonF() << QPointF(sheet.right() - fold, sheet.top())
                              << QPointF(sheet.right() - fold, sheet.top() + fold)
                              << QPointF(sheet.right(), sheet.top() + fold));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(16);
    p.setFont(f);
    p.setPen(QColor(20, 20, 120));
    p.drawText(sheet, Qt::AlignCenter, QStringLiteral("A"));
    return pm;
}

std::string paperName(int code)
{
    // The range is tested before the table is indexed, because the code comes from the printer and
    // may lie outside the table. Such a code gives an empty name.
    return code >= 1 && code <= tavo::gPaperSizes.upper() ? tavo::gPaperSizes[code].Name : std::string();
}

} // namespace

frmPrinter::frmPrinter(QWidget* parent) : CancelDialog(parent)
{
    setObjectName("frmPrinter");
    setWindowTitle("Printer");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    Frame1 = new QGroupBox("Printer", this);
    Frame1->setObjectName("Frame1");
    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName("Combo1");
    Combo1->setMinimumContentsLength(28);
    Combo1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Label1 = new QLabel("on ", Frame1);
    Label1->setObjectName("Label1");
    auto* l1 = new QVBoxLayout(Frame1);
    l1->addWidget(Combo1);
    l1->addWidget(Label1);

    Frame2 = new QGroupBox("Paper", this);
    Frame2->setObjectName("Frame2");
    const char* orient[] = {"Portrait", "Landscape"};
    auto* l2 = new QGridLayout(Frame2);
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(orient[i], Frame2);
        Option1[i]->setObjectName("Option1");
        Option1[i]->setProperty("Index", i);
        l2->addWidget(Option1[i], i, 1);
        Image1[i] = new QLabel(Frame2);
        Image1[i]->setObjectName("Image1");
        Image1[i]->setProperty("Index", i);
        Image1[i]->setPixmap(sheetIcon(i == 1));
        Image1[i]->setFixedSize(40, 40);
        // Both pictures share one cell, so hiding one and showing the other swaps them without
        // moving the layout.
        l2->addWidget(Image1[i], 0, 0, 2, 1, Qt::AlignCenter);
        // The clicked signal comes from the user's click and not from setChecked, so the preset
        // below does not touch the printer.
        connect(Option1[i], &QRadioButton::clicked, this,
                [this, i] { runGuarded("Option1_Click", [&] { Option1_Click(i); }); });
    }
    Option1[0]->setChecked(true);
    Image1[1]->hide();
    Combo2 = new QComboBox(Frame2);
    Combo2->setObjectName("Combo2");
    Combo2->setMinimumContentsLength(28);
    Combo2->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    l2->addWidget(Combo2, 2, 0, 1, 2);
    l2->setColumnStretch(1, 1);

    QVBoxLayout* buttons = buttonColumn(Command1);

    auto* left = new QVBoxLayout;
    left->addWidget(Frame1);
    left->addWidget(Frame2);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(buttons);

    // The activated signal is sent for the user's choice only. Code that selects an entry must
    // call the click handler itself, as Form_Load and Combo1_Click do.
    connect(Combo1, &QComboBox::activated, this, [this] { runGuarded("Combo1_Click", [this] { Combo1_Click(); }); });
    connect(Combo2, &QComboBox::activated, this, [this] { runGuarded("Combo2_Click", [this] { Combo2_Click(); }); });
}

void frmPrinter::Form_Load()
{
    adjustSize();
    tavo::fncControlScaleForm(*this);
    tavo::fncControlCenterForm(*this);
    // The paper table must be filled before Combo1_Click, which runs over its bounds and looks up
    // names in it.
    tavo::fncUtilInitPaperSizes();

    tavo::Printers& printers = tavo::programPrinters();
    // These are taken before the lists are filled, since Combo1_Click already selects a printer
    // and may try papers on it.
    gPrinterDeviceName = printers.deviceName();
    gPrinterPaperSize = static_cast<int16_t>(printers.paperSize());
    gPrinterOrientation = static_cast<int16_t>(printers.orientation());

    for (const std::string& name : printers.names())
        Combo1->addItem(toQString(name));
    // Only the current printer is selected, not the combo box's own first item.
    if (tavo::fncControlComboSelect(*Combo1, gPrinterDeviceName) >= 0)
        Combo1_Click();
    // The opening row is kept for Cancel, because the combo box itself moves on with the user's
    // choice.
    Combo1Tag = std::to_string(Combo1->currentIndex());
    // An orientation of 2 is landscape, button 1; any other value shows and sets portrait. It
    // comes last so that the paper list is there to be applied again.
    Option1_Click(gPrinterOrientation == 2 ? 1 : 0);
}

void frmPrinter::Combo1_Click()
{
    tavo::Printers& printers = tavo::programPrinters();
    const std::string device = fromQString(Combo1->currentText());
    // The printer is selected first because the port and the paper trials below refer to the
    // selected one.
    printers.select(device);
    std::string on = "on " + printers.port();
    if (device == tavo::kPdfPrinterName && !printers.anyInstalled())
        on += " (no printer installed)";
    Label1->setText(toQString(on));
    Combo2->clear();

    const std::string ini = fncMainSettingsFile();
    std::vector<std::string> keys;
    // The section named after the printer has paper names as its keys. A printer that accepted no
    // paper leaves no keys, so it is tried again each time it is chosen.
    const int16_t n = tavo::fncUtilGetProfileKeys(device, keys, ini);
    if (n > 0) {
        for (int16_t k = 0; k < n; ++k)
            Combo2->addItem(toQString(keys[size_t(k)]));
    } else {
        setCursor(Qt::WaitCursor);
        tavo::ProfileBatch batch; // the accepted papers land in one rewrite of the file
        bool written = true;
        // Trying a code also sets it, so the selection after the loop is needed to bring back the
        // opening paper.
        for (int code = tavo::gPaperSizes.lower(); code <= tavo::gPaperSizes.upper(); ++code) {
            if (!printers.setPaperSize(code))
                continue;
            Combo2->addItem(toQString(tavo::gPaperSizes[code].Name));
            // The write stands left of the &&, so a failure does not stop the later papers from
            // being written. In the same way flush below runs whatever the result so far.
            written = tavo::fncUtilWriteProfileString(device, tavo::gPaperSizes[code].Name, "True", ini) != 0 && written;
        }
        tavo::fncUtilSideWrite(batch.flush() && written, "the paper list of " + device, ini);
        unsetCursor();
    }

    // The paper of the opening, never the one chosen before this printer change.
    if (tavo::fncControlComboSelect(*Combo2, paperName(gPrinterPaperSize)) >= 0)
        Combo2_Click();
}

void frmPrinter::Combo2_Click()
{
    // With no paper selected the printer keeps the paper it has.
    if (Combo2->currentIndex() < 0)
        return;
    const std::string name = fromQString(Combo2->currentText());
    // The row number is no paper code, since the list holds only accepted papers, so the code is
    // looked up by name. A recorded name that the table does not hold sets nothing.
    for (int code = 1; code <= tavo::gPaperSizes.upper(); ++code)
        if (tavo::gPaperSizes[code].Name == name)
            tavo::programPrinters().setPaperSize(code); // a cached paper refused now stays unset
}

void frmPrinter::Option1_Click(int Index)
{
    tavo::checkIndex("Option1", Index, 1);
    // Form_Load calls this without a click, so the button has to be checked here before the
    // pictures follow it.
    Option1[size_t(Index)]->setChecked(true);
    Image1[0]->setVisible(Option1[0]->isChecked());
    Image1[1]->setVisible(Option1[1]->isChecked());
    tavo::programPrinters().setOrientation(Index == 0 ? 1 : 2);
    Combo2_Click();
}

void frmPrinter::Command1_Click(int Index)
{
    tavo::checkIndex("Command1", Index, 3);
    tavo::Printers& printers = tavo::programPrinters();
    switch (Index) {
    case 0:
        // Nothing is left to apply, as each choice took effect when it was made.
        unload(0);
        return;
    case 1: {
        // The printer goes back first, then its paper and orientation, because both are set on
        // whichever printer is selected. A tag outside the list falls back on the noted name, and
        // a paper code below 1 is not set.
        const int tag = std::atoi(Combo1Tag.c_str());
        const std::vector<std::string> names = printers.names();
        if (tag >= 0 && tag < static_cast<int>(names.size()))
            printers.select(names[size_t(tag)]);
        else
            printers.select(gPrinterDeviceName); // not installed any more: stays as it is
        if (gPrinterPaperSize >= 1)
            printers.setPaperSize(gPrinterPaperSize);
        printers.setOrientation(gPrinterOrientation);
        unload(kCancelError);
        return;
    }
    case 2:
        // The second button, No, is preselected, so a hasty Enter changes nothing.
        if (tavo::host().messageBox(std::string("Would you change the default printer of ") + kTitle + " ?",
                                    tavo::mb::YesNo | tavo::mb::Question | tavo::mb::DefaultButton2,
                                    kTitle) != tavo::mb::Yes)
            return;
        // This selects the printer shown, so the three names written next belong to it. It also
        // returns the paper to that of the opening. The dialog stays open, and a later Cancel does
        // not take back the saved default.
        Combo1_Click();
        fncSetDefaultPrinter(printers.deviceName(), printers.driverName(), printers.port());
        return;
    case 3:
        tavo::host().messageBox(std::string("Possible miss judge of the papers available.\r"
                                            "Default button changes the default printer of ") +
                                    kTitle + ".",
                                tavo::mb::Information, kTitle);
        return;
    }
}

// Only the program's own default: the system's default printer is left alone.
void frmPrinter::fncSetDefaultPrinter(const std::string& DeviceName, const std::string& DriverName,
                                      const std::string& Port)
{
    // The entry is one text of name, driver and port joined by commas. A failed write is only
    // reported; the printer selected in the program stays selected.
    if (!tavo::fncUtilWriteWinIni("windows", "device", DeviceName + "," + DriverName + "," + Port))
        tavo::host().messageBox("The default printer was not saved: " + tavo::fncUtilWriteFailure("win.ini") + ".",
                                tavo::mb::Information, kTitle);
    // The end of a document with nothing drawn: no job, no page.
}

int showPrinterDialog(QWidget* parent)
{
    // The error number is read after exec returns, while the dialog still exists.
    frmPrinter dlg(parent);
    dlg.Form_Load();
    dlg.exec();
    return dlg.errorNumber();
}
