// Edit, print, options, help and about commands.
#include "ui/main/mdiMain.h"

#include "engine/modMain/model.h"
#include "platform/core/error51.h"
#include "platform/core/host.h"
#include "platform/qt/chartwidget.h"
#include "platform/qt/printers.h"
#include "platform/qt/qtext.h"
#include "platform/qt/qthost.h"
#include "services/modCommonDialog/modCommonDialog.h"
#include "services/modFlexGrid/modFlexGrid_qt.h"
#include "tavo_version.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmOption.h"
#include "ui/dialogs/frmPrinter.h"
#include "ui/main/edit_commands.h"
#include "ui/results/frmChart.h"
#include "ui/results/frmTable.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrinter>

#include <string>

namespace {

constexpr const char* kTitle = TAVO_APP_TITLE;
// Print dialog flags: no selection choice, copies by the printer's settings. The page range is
// offered: a table may take many pages, and the range is honoured.
constexpr int kPrintFlags = 0x40004;

// Column 0 holds a row number that counts from 1 at the first non-fixed row: with 2 fixed rows,
// grid row 2 shows "1" and row 5 shows "4". Rows above fromRow keep their numbers, and a fromRow
// inside the fixed rows is raised so that headings are not overwritten.
void renumber(tavo::FlexGrid& g, int fromRow)
{
    for (int r = std::max(fromRow, g.FixedRows()); r < g.Rows(); ++r)
        g.setTextMatrix(r, 0, std::to_string(r - g.FixedRows() + 1));
}

// The active child window, or none (its commands are off then; a toolbar click that comes
// after the window went does nothing).
QMdiSubWindow* activeChild(const mdiMain& frame)
{
    // currentSubWindow still gives a window when activation has moved outside the MDI area, where
    // activeSubWindow can be null. A hidden child counts as none.
    QMdiSubWindow* w = frame.mdiArea()->currentSubWindow();
    return w && !w->isHidden() ? w : nullptr;
}

std::string nameOf(const QMdiSubWindow* w) { return tavo::fromQString(w->objectName()); }

// The grid view of a grid or table window; error 51 for any other window.
tavo::FlexGridView& gridOf(QMdiSubWindow* w)
{
    if (auto* table = qobject_cast<frmTable*>(w); table && table->gridView())
        return *table->gridView();
    if (tavo::FlexGridView* grid = objectGridView(w))
        return *grid;
    // raiseError51 must not return, since there is no grid to refer to here.
    tavo::raiseError51("window without MSFlexGrid1: \"" + nameOf(w) + "\"");
}

// The file a print on the PDF entry goes to; false when the user cancelled.
bool choosePdfFile(QPrinter& printer)
{
    tavo::FileDialogRequest req;
    req.title = std::string(kTitle) + " - Print";
    req.filter = "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*|";
    req.filterIndex = 1;
    req.defaultExt = "pdf";
    req.fileName = proposedPdfFile();
    const tavo::FileDialogResult chosen = tavo::host().saveFileDialog(req);
    // A result without a file counts as a cancel, and the printer's output name is then left
    // untouched.
    if (chosen.cancelled || chosen.files.empty())
        return false;
    printer.setOutputFileName(tavo::toQString(chosen.files.front()));
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Grid and chart work

void editInsertRows(tavo::FlexGridView& view, double rowHeight)
{
    // The row is read before the insert, so the renumbering doesn't depend on the selection the
    // insert leaves behind. Rows above it have not shifted and keep their numbers.
    const int first = view.grid().selection().row1;
    tavo::fncFlexGridInsertRows(view, rowHeight);
    renumber(view.grid(), first);
}

void editRemoveRows(tavo::FlexGridView& view, double rowHeight)
{
    // Taken before the rows go, as in editInsertRows. If the last rows were deleted, this row is
    // past the end and renumber does nothing.
    const int first = view.grid().selection().row1;
    tavo::fncFlexGridDeleteRows(view, rowHeight);
    renumber(view.grid(), first);
}

void editOriginalColumnWidth(tavo::FlexGridView& view)
{
    tavo::FlexGrid& g = view.grid();
    const tavo::CellBlock b = g.selection();
    // Both end columns are included, so a single selected column is reset too.
    for (int c = b.col1; c <= b.col2; ++c)
        g.setColWidth(c, kOriginalColumnWidth);
}

std::string proposedPdfFile()
{
    // The extension is appended, not swapped: a project file "a.b" proposes "a.b.pdf".
    return gProjectFile.empty() ? std::string(kTitle) + ".pdf" : gProjectFile + ".pdf";
}

QRectF chartPageRect(const tavo::ChartWidget& chart, const QPrinter& printer)
{
    // The size is in device pixels at the printer's resolution, the unit the painter draws in. An
    // empty result tells printChart that nothing can be drawn.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    if (page.width() <= 0 || page.height() <= 0)
        return {};
    const bool sized = chart.width() > 0 && chart.height() > 0;
    // A chart without a size yet gets a 4:3 shape, which also avoids a division by zero. The cast
    // matters: 600 / 800 in integers would be 0, not 0.75.
    const double aspect = sized ? double(chart.height()) / chart.width() : 0.75;
    double w = page.width(), h = w * aspect;
    // The full page width is tried first, and height limits it only when needed. An 800 x 600
    // chart on a 4000 x 2000 page would be 3000 high, so it becomes 2000 high and about 2667 wide.
    if (h > page.height()) {
        h = page.height();
        w = h / aspect;
    }
    return QRectF(0, 0, w, h);
}

std::string printChart(const tavo::ChartWidget& chart, QPrinter& printer)
{
    const QRectF rect = chartPageRect(chart, printer);
    // These refusals come before beginPrinting, so no print has been started when one is returned.
    // An empty string means success throughout.
    if (rect.isEmpty())
        return "the paper has no printable area";
    if (std::string none = tavo::noPageWanted(printer, 1); !none.empty())
        return none;
    QPainter p;
    if (std::string failure = tavo::beginPrinting(p, printer); !failure.empty())
        return failure;
    chart.drawChart(p, rect);
    return tavo::endPrinting(p);
}

// ---------------------------------------------------------------------------------------------
// Commands

void mdiMain::installDialogOpeners()
{
    // The opener keeps a pointer to this frame, so the frame must exist whenever a chart calls it.
    frmChart::setOptionDialogOpener([this] { showOptionDialog(this); });
}

void mdiMain::mnuEditEdit_Click(int Index)
{
    tavo::checkIndex("mnuEditEdit", Index, 4);
    QMdiSubWindow* w = activeChild(*this);
    if (!w)
        return;
    // Copy on a chart takes the picture and returns here, because the code below needs a grid.
    if (Index == 1) {
        if (auto* chart = qobject_cast<frmChart*>(w)) {
            chart->chartWidget()->copyToClipboard();
            return;
        }
        if (nameOf(w) != "frmGrid" && nameOf(w) != "frmTable")
            tavo::raiseError51("window \"" + nameOf(w) + "\"");
    }
    // An open in-cell editor is stored first, so the command works on the current text. If the
    // commit fails, the command is dropped.
    if (!commitObjectGridEditor(w))
        return;
    tavo::FlexGridView& view = gridOf(w);
    const bool objectGrid = objectGridView(w) != nullptr;
    switch (Index) {
    case 0: tavo::fncFlexGridCut(view); break;
    case 1: tavo::fncFlexGridCopy(view); break;
    // A refused paste has shown its message; the object grid checks every cell as it stores.
    case 2: objectGrid ? (void)pasteIntoObjectGrid(w) : (void)tavo::fncFlexGridPaste(view); break;
    case 3: tavo::fncFlexGridClear(view); break;
    case 4: tavo::fncFlexGridSelectAll(view); break;
    }
}

void mdiMain::mnuEditGrid_Click(int Index)
{
    tavo::checkIndex("mnuEditGrid", Index, 2);
    QMdiSubWindow* w = activeChild(*this);
    if (!w || !commitObjectGridEditor(w))
        return;
    tavo::FlexGridView& view = gridOf(w);
    // Resetting widths needs no editor height, so it is done before the check that limits the row
    // commands to object grids.
    if (Index == 2) {
        editOriginalColumnWidth(view);
        return;
    }
    // New rows as high as the in-cell editor Text1, which only the object grid has.
    if (!objectGridView(w))
        tavo::raiseError51("window without Text1: \"" + nameOf(w) + "\"");
    const double height = objectGridEditorHeight(w);
    if (Index == 0)
        editInsertRows(view, height);
    else
        editRemoveRows(view, height);
}

void mdiMain::mnuFilePrint_Click(int Index)
{
    tavo::checkIndex("mnuFilePrint", Index, 2);
    // The printer dialog needs no child window, so it comes before the window checks.
    if (Index == 0) {
        showPrinterDialog(this);
        return;
    }
    QMdiSubWindow* w = activeChild(*this);
    if (!w)
        return;
    auto* chart = qobject_cast<frmChart*>(w);
    if (!chart && nameOf(w) != "frmGrid" && nameOf(w) != "frmTable")
        tavo::raiseError51("window \"" + nameOf(w) + "\"");
    if (!commitObjectGridEditor(w))
        return;
    QPrinter& printer = tavo::programPrinter();
    // The printer object is shared between prints, so a file name left by a print that was
    // cancelled part-way must not carry over.
    printer.setOutputFileName(QString());
    // Print... asks first; a PDF file chosen in its dialog is kept, else the print asks for one.
    tavo::PrintDialogResult asked;
    // Index 2 skips the dialog and prints with the default values of asked.
    if (Index == 1) {
        asked = tavo::host().printDialog(kPrintFlags, proposedPdfFile());
        if (asked.cancelled)
            return;
    }
    printer.setPrintRange(asked.fromPage > 0 ? QPrinter::PageRange : QPrinter::AllPages);
    // An end page before the start is raised to it: 5 to 2 prints page 5 only.
    printer.setFromTo(asked.fromPage, asked.fromPage > 0 ? std::max(asked.fromPage, asked.toPage) : 0);
    // The file dialog opens only for PDF output that has no name yet. Cancelling it ends the
    // print.
    if (tavo::printsToPdf(printer) && printer.outputFileName().isEmpty() && !choosePdfFile(printer))
        return;
    const std::string failure = chart ? printChart(*chart->chartWidget(), printer)
                                      : tavo::fncFlexGridPrint(gridOf(w), printer, tavo::fromQString(w->windowTitle()));
    // Read before the output name is cleared, so that the failure message can still name the file.
    const std::string target = tavo::printTarget(printer);
    printer.setOutputFileName(QString());
    if (!failure.empty())
        tavo::host().messageBox("Cannot print to \"" + target + "\": " + failure + ".", tavo::mb::Information, kTitle);
}

void mdiMain::mnuToolOption_Click() { showOptionDialog(this); }

void mdiMain::mnuHelpHelp_Click(int Index)
{
    tavo::checkIndex("mnuHelpHelp", Index, 1);
    if (Index == 1) {
        tavo::host().messageBox("Home page is not available now.", tavo::mb::Information, kTitle);
        return;
    }
    tavo::fncCommonDialogHelp({});
}

void mdiMain::mnuHelpAbout_Click()
{
    frmAbout box(this);
    // The icon is set before Form_Load runs. The box lives on the stack, and exec blocks until it
    // is closed.
    box.picIcon->setPixmap(windowIcon().pixmap(48, 48));
    box.Form_Load();
    box.exec();
}
