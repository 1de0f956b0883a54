// The Edit, Print and Help commands on table and chart windows.
#include "results_fixture.h"

#include "platform/qt/chartwidget.h"
#include "platform/qt/flexgridview.h"
#include "platform/qt/printers.h"
#include "platform/qt/qthost.h"
#include "services/modCommonDialog/modCommonDialog.h"
#include "tests/support/pdf.h"
#include "ui/dialogs/frmPrinter.h"
#include "ui/main/edit_commands.h"
#include "ui/main/startup.h"
#include "ui/results/frmChart.h"
#include "ui/results/frmTable.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace tavo;

namespace {

class EditCommands : public ResultWindowTest {
protected:
    void SetUp() override
    {
        ResultWindowTest::SetUp();
        programPrinters().select(kPdfPrinterName);
        programPrinters().setPaperSize(9);
        programPrinters().setOrientation(1);
    }

    frmTable* table()
    {
        frmTable* t = open<frmTable>(4); // the solver table
        FlexGrid& g = t->MSFlexGrid1();
        g.setRows(4);
        for (int r = 1; r < 4; ++r)
            for (int c = 1; c < g.Cols(); ++c)
                g.setTextMatrix(r, c, std::to_string(r * 10 + c));
        frame->mdiArea()->setActiveSubWindow(t);
        return t;
    }

    frmChart* chart()
    {
        frmChart* c = open<frmChart>(2);
        Chart& m = c->MSChart1();
        m.setRowCount(3);
        for (int r = 1; r <= 3; ++r)
            m.setPoint(r, 1, r, r * r);
        frame->mdiArea()->setActiveSubWindow(c);
        return c;
    }

    QString pdf(const char* name) const { return QString::fromStdString(winDir.file(name)); }
};

// A grid with one fixed row and column, rows numbered 1..n in column 0.
void numbered(FlexGrid& g, int rows)
{
    g.setRows(rows);
    g.setCols(3);
    g.setFixedRows(1);
    g.setFixedCols(1);
    for (int r = 1; r < rows; ++r) {
        g.setTextMatrix(r, 0, std::to_string(r));
        g.setTextMatrix(r, 1, "row" + std::to_string(r));
    }
}

} // namespace

TEST_F(EditCommands, CopyTakesTheChartAsAPictureAndATableAsText)
{
    chart();
    QGuiApplication::clipboard()->clear();
    frame->mnuEditEdit_Click(1);
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
    EXPECT_FALSE(host.clipboardHasText());

    frmTable* t = table();
    t->MSFlexGrid1().select(1, 1, 2, 2);
    frame->mnuEditEdit_Click(1);
    EXPECT_EQ(host.clipboardText(), "11\t12\r21\t22");
    EXPECT_THROW(frame->mnuEditEdit_Click(5), Error51);
}

TEST_F(EditCommands, InsertARowRenumbersFromTheSelectionOn)
{
    FlexGrid g;
    FlexGridView view(g);
    numbered(g, 7);
    g.select(3, 1, 5, 1);
    editInsertRows(view, 300);
    ASSERT_EQ(g.Rows(), 10);
    for (int r = 1; r < 10; ++r)
        EXPECT_EQ(g.TextMatrix(r, 0), std::to_string(r)) << r;
    for (int r = 3; r <= 5; ++r) {
        EXPECT_EQ(g.TextMatrix(r, 1), "") << r;
        EXPECT_EQ(g.RowHeight(r), 300) << r;
    }
    EXPECT_EQ(g.TextMatrix(6, 1), "row3");
}

TEST_F(EditCommands, RemoveARowKeepsTheRowCountAndRenumbers)
{
    FlexGrid g;
    FlexGridView view(g);
    numbered(g, 7);
    g.select(2, 1, 3, 1);
    editRemoveRows(view, 300);
    ASSERT_EQ(g.Rows(), 7);
    for (int r = 1; r < 7; ++r)
        EXPECT_EQ(g.TextMatrix(r, 0), std::to_string(r)) << r;
    EXPECT_EQ(g.TextMatrix(2, 1), "row4");
    EXPECT_EQ(g.TextMatrix(6, 1), "");
}

TEST_F(EditCommands, OriginalColumnWidthSetsExactlyTheSelectedColumns)
{
    frmTable* t = table();
    FlexGrid& g = t->MSFlexGrid1();
    for (int c = 0; c < g.Cols(); ++c)
        g.setColWidth(c, 1234);
    g.select(1, 2, 3, 4);
    frame->mnuEditGrid_Click(2);
    for (int c = 0; c < g.Cols(); ++c)
        EXPECT_EQ(g.ColWidth(c), c >= 2 && c <= 4 ? 800 : 1234) << c;
}

TEST_F(EditCommands, TableAndChartPrintOnOnePageOfTheChosenPdfFile)
{
    table();
    host.expectSave(winDir.file("table.pdf"));
    frame->mnuFilePrint_Click(2);
    EXPECT_EQ(host.asked().back().request.defaultExt, "pdf");
    const test::Printed t = test::readPdf(pdf("table.pdf"));
    EXPECT_EQ(t.pages, 1);

    chart();
    host.expectPrint(PrintDialogResult{false, 1}).expectSave(winDir.file("chart.pdf"));
    frame->mnuFilePrint_Click(1);
    EXPECT_EQ(host.asked()[host.asked().size() - 2].printFlags, 0x4000C);
    EXPECT_EQ(test::readPdf(pdf("chart.pdf")).pages, 1);
}

TEST_F(EditCommands, CancelledDialogsPrintNothing)
{
    table();
    host.expectPrint(PrintDialogResult{});
    frame->mnuFilePrint_Click(1); // no save dialog follows
    host.expectSave(FileDialogResult{});
    frame->mnuFilePrint_Click(2);
    for (const auto& e : std::filesystem::directory_iterator(winDir.path()))
        EXPECT_NE(e.path().extension(), ".pdf") << e.path();
}

TEST_F(EditCommands, TheEndOfADocumentWithNothingDrawnMakesNoFile)
{
    // Default... of the printer dialog ends a document on the printer without drawing.
    programPrinter().setOutputFileName(pdf("nothing.pdf"));
    frmPrinter dlg;
    dlg.Form_Load();
    host.expectMessage("Would you change the default printer of Tavo ?", mb::Yes);
    dlg.Command1_Click(2);
    dlg.Command1_Click(0);
    programPrinter().setOutputFileName(QString());
    EXPECT_FALSE(std::filesystem::exists(winDir.file("nothing.pdf")));
}

TEST_F(EditCommands, AChartKeepsItsProportionsOnThePage)
{
    Chart m;
    ChartWidget w(m);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    w.resize(400, 200);
    QRectF r = chartPageRect(w, printer);
    EXPECT_DOUBLE_EQ(r.width(), page.width());
    EXPECT_DOUBLE_EQ(r.height(), page.width() / 2.0);
    w.resize(100, 800); // too tall: scaled down to the page's height
    r = chartPageRect(w, printer);
    EXPECT_DOUBLE_EQ(r.height(), page.height());
    EXPECT_DOUBLE_EQ(r.width(), page.height() / 8.0);
}

TEST_F(EditCommands, HelpOpensTheHelpFileOrNamesItAndHomePageAnswers)
{
    appHelpFile() = "/opt/tavo/help/Tavo.html";
    frame->mnuHelpHelp_Click(0);
    ASSERT_EQ(host.documents().size(), 1u);
    EXPECT_EQ(host.documents()[0], "/opt/tavo/help/Tavo.html");
    host.setDocumentResult(false);
    host.expectMessage("/opt/tavo/help/Tavo.html");
    frame->mnuHelpHelp_Click(0);
    host.expectMessage("Home page is not available now.", mb::OK, TestHost::Match::Exact);
    frame->mnuHelpHelp_Click(1);
    EXPECT_EQ(host.asked().back().buttons, mb::Information);
    EXPECT_EQ(helpFilePath("/opt/tavo"), "/opt/tavo/help/Tavo.html");
}

TEST_F(EditCommands, WithoutAChildWindowTheCommandsDoNothing)
{
    frame->mnuEditEdit_Click(1);
    frame->mnuEditGrid_Click(2);
    frame->mnuFilePrint_Click(2);
    EXPECT_TRUE(host.asked().empty());
}
