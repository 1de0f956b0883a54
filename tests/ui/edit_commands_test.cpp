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
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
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
        // The program's printers outlive a single test, so each one starts from the PDF entry,
        // paper 9 and orientation 1 whatever the test before it chose.
        programPrinters().select(kPdfPrinterName);
        programPrinters().setPaperSize(9);
        programPrinters().setOrientation(1);
    }

    // Fills three rows below the header so that each cell tells its place: row 2, column 1 holds
    // "21". The window is made the active one because the frame's commands act on the active
    // child.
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

    // A chart of three points, each with its row and the square of it: 1 and 1, 2 and 4, 3 and 9.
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

    // The solver table of a long run: 480 steps of 15 values, each cell "v<row>x<col>", under
    // the headers H1..H15; value columns an inch wide, the step column half an inch.
    frmTable* longSolverTable()
    {
        frmTable* t = open<frmTable>(4);
        FlexGrid& g = t->MSFlexGrid1();
        g.setCols(g.FixedCols() + kValueCols);
        g.setRows(g.FixedRows() + kSteps);
        // Widths and heights are in twips, 1440 to the inch. The 480 rows of 240 twips make 115200
        // twips, or 80 inches, and the columns 15.5 inches, so the table must break in both
        // directions.
        g.setColWidth(0, 720);
        for (int c = 1; c <= kValueCols; ++c) {
            g.setTextMatrix(0, c, "H" + std::to_string(c));
            g.setColWidth(c, 1440);
        }
        for (int r = 1; r <= kSteps; ++r) {
            g.setRowHeight(r, 240);
            g.setTextMatrix(r, 0, std::to_string(r));
            for (int c = 1; c <= kValueCols; ++c)
                g.setTextMatrix(r, c, "v" + std::to_string(r) + "x" + std::to_string(c));
        }
        frame->mdiArea()->setActiveSubWindow(t);
        return t;
    }
    static constexpr int kSteps = 480, kValueCols = 15;

    QString pdf(const char* name) const { return QString::fromStdString(winDir.file(name)); }
};

// The words of each page of a printed file (pdftotext ends every page with a form feed).
std::vector<std::vector<std::string>> pageWords(const std::string& text)
{
    // Starts with one page so that pages.back() exists from the first word on.
    std::vector<std::vector<std::string>> pages(1);
    std::string word;
    // The added form feed flushes a last word that has no space after it. For "a b\fc\f" the loop
    // leaves [a, b], [c] and two empty pages.
    for (char ch : text + "\f") {
        // isspace is undefined for negative values, which a plain char can have for non-ASCII
        // text.
        if (ch == '\f' || std::isspace(static_cast<unsigned char>(ch))) {
            if (!word.empty())
                pages.back().push_back(word);
            word.clear();
            if (ch == '\f')
                pages.emplace_back();
        } else {
            word += ch;
        }
    }
    // Drops only the empty pages at the end; a blank page in the middle stays, so page numbers
    // remain right.
    while (!pages.empty() && pages.back().empty())
        pages.pop_back();
    return pages;
}

// Compares whole words, so "H1" is not found on a page that only has "H10".
bool holds(const std::vector<std::string>& words, const std::string& w)
{
    return std::find(words.begin(), words.end(), w) != words.end();
}

// The page's "Page k of n" line, as "k of n".
std::string pageLine(const std::vector<std::string>& words)
{
    // Written as i + 3 < size() because size() - 3 would wrap around on a page with fewer than
    // three words.
    for (size_t i = 0; i + 3 < words.size(); ++i)
        if (words[i] == "Page" && words[i + 2] == "of")
            return words[i + 1] + " of " + words[i + 3];
    return "";
}

// A grid with one fixed row and column, rows numbered 1..n in column 0.
void numbered(FlexGrid& g, int rows)
{
    // The count includes the header row: 7 gives data rows 1 to 6, holding "row1" to "row6".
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
    // Emptied first, so that the picture found below can only come from this copy.
    QGuiApplication::clipboard()->clear();
    frame->mnuEditEdit_Click(1);
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
    EXPECT_FALSE(host.clipboardHasText());

    frmTable* t = table();
    t->MSFlexGrid1().select(1, 1, 2, 2);
    frame->mnuEditEdit_Click(1);
    // Columns are separated by tabs and rows by a carriage return, with nothing after the last
    // cell.
    EXPECT_EQ(host.clipboardText(), "11\t12\r21\t22");
    EXPECT_THROW(frame->mnuEditEdit_Click(5), Error51);
}

TEST_F(EditCommands, InsertARowRenumbersFromTheSelectionOn)
{
    FlexGrid g;
    FlexGridView view(g);
    numbered(g, 7);
    // Rows 3 to 5 are selected, so three empty rows of height 300 go in before row 3. The old row
    // 3 moves to row 6, while column 0 still counts 1 to 9.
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
    // Rows 2 and 3 go and rows 4 to 6 move up to 2 to 4. Two empty rows are added at the end, so
    // the grid still has 7 rows.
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
    // Any width other than 800 would do; it shows which columns the command left alone, the fixed
    // column 0 among them.
    for (int c = 0; c < g.Cols(); ++c)
        g.setColWidth(c, 1234);
    g.select(1, 2, 3, 4);
    frame->mnuEditGrid_Click(2);
    for (int c = 0; c < g.Cols(); ++c)
        EXPECT_EQ(g.ColWidth(c), c >= 2 && c <= 4 ? 800 : 1234) << c;
}

TEST_F(EditCommands, TableAndChartPrintIntoTheChosenPdfFile)
{
    table();
    host.expectSave(winDir.file("table.pdf"));
    // Index 2 prints without the print dialog and asks only for the file; index 1 shows the print
    // dialog first.
    frame->mnuFilePrint_Click(2);
    EXPECT_EQ(host.asked().back().request.defaultExt, "pdf");
    const test::Printed t = test::readPdf(pdf("table.pdf"));
    ASSERT_GE(t.pages, 1);
    // The caption, two headers and two cells: "11" is row 1, column 1 and "36" is row 3, column 6.
    for (const char* word : {"Table - Solver", "Load", "Compression", "11", "36"})
        EXPECT_NE(t.text.find(word), std::string::npos) << word;

    chart();
    host.expectPrint(PrintDialogResult{false, 1}).expectSave(winDir.file("chart.pdf"));
    frame->mnuFilePrint_Click(1);
    // The save dialog was asked last, so the print dialog is the one before it.
    EXPECT_EQ(host.asked()[host.asked().size() - 2].printFlags, 0x40004);
    EXPECT_EQ(test::readPdf(pdf("chart.pdf")).pages, 1); // a chart stays on one page
}

TEST_F(EditCommands, ALongWideSolverTablePrintsWholeDownThenAcross)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is needed to read the pages";
    longSolverTable();
    host.expectSave(winDir.file("solver.pdf"));
    frame->mnuFilePrint_Click(2);
    const test::Printed printed = test::readPdf(pdf("solver.pdf"));
    const auto pages = pageWords(printed.text);
    const int n = int(pages.size());
    ASSERT_EQ(printed.pages, n);

    // The printable page in twips: as many inch-wide columns as fit beside the step column
    // go on a page; the rows need at least the table's height over the page's.
    const QPrinter& printer = programPrinter();
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Inch);
    const int perPage = int((area.width() * 1440 - 720) / 1440);
    ASSERT_GT(perPage, 0);
    // Rounds up, so a last band with fewer columns counts. With 7 columns to a page, (15 + 6) / 7
    // = 3 bands of 7, 7 and 1.
    const int across = (kValueCols + perPage - 1) / perPage;
    ASSERT_GT(across, 1);
    // Every band of columns repeats the same rows and so takes the same number of pages.
    ASSERT_EQ(n % across, 0);
    const int down = n / across;
    const double pageHeight = area.height() * 1440 - 240; // less the repeated header row
    // The bounds allow for space lost to the caption and to whole rows. On a printable height of
    // 10 inches pageHeight is 14160: at least 115200 / 14160, rounded up to 9 pages, and at most
    // 480 rows at 56 a page, again 9.
    EXPECT_GE(down, int(std::ceil(kSteps * 240 / pageHeight)));
    EXPECT_LE(down, int(std::ceil(kSteps / std::floor((pageHeight - 720) / 240)))); // the caption line

    // A flat table of counts, indexed by row * 16 + column; row 0 and column 0 stay unused so that
    // the numbers in the cell texts serve as they are.
    std::vector<int> seen(size_t(kSteps + 1) * (kValueCols + 1), 0);
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(k + 1);
        const auto& words = pages[size_t(k)];
        EXPECT_EQ(pageLine(words), std::to_string(k + 1) + " of " + std::to_string(n));
        EXPECT_TRUE(holds(words, "Table") && holds(words, "Solver"));
        // Down first, then across: page k holds the columns of its band, with their headers.
        const int band = k / down;
        // With 9 pages down and 7 columns a page, k = 10 is in band 1 and must show H8 to H14 and
        // no other header.
        for (int c = 1; c <= kValueCols; ++c)
            EXPECT_EQ(holds(words, "H" + std::to_string(c)), (c - 1) / perPage == band) << c;
        for (const std::string& w : words) {
            int r = 0, c = 0;
            // The range check keeps a garbled word from indexing outside the counts.
            if (std::sscanf(w.c_str(), "v%dx%d", &r, &c) == 2 && r >= 1 && r <= kSteps && c >= 1 && c <= kValueCols)
                ++seen[size_t(r) * (kValueCols + 1) + size_t(c)];
        }
    }
    // Every cell once: nothing cut off, nothing printed twice.
    for (int r = 1; r <= kSteps; ++r)
        for (int c = 1; c <= kValueCols; ++c)
            ASSERT_EQ(seen[size_t(r) * (kValueCols + 1) + size_t(c)], 1) << "row " << r << " column " << c;
    EXPECT_TRUE(holds(pages.front(), "v1x1"));
    // The last page of the first band holds the last step of column 1, which proves that the pages
    // run down before they run across.
    EXPECT_TRUE(holds(pages[size_t(down - 1)], "v480x1"));
    EXPECT_TRUE(holds(pages.back(), "v480x15"));
}

TEST_F(EditCommands, APrintThatCannotStartSaysWhyAndMakesNoFile)
{
    // A plain file stands where the path needs a folder, so the target cannot be created. Both
    // ways of printing must report it, and the blocking file must keep its text.
    winDir.write("blocker", "a file, not a folder");
    const std::string target = winDir.file("blocker") + "/print.pdf";
    table();
    host.expectSave(target);
    host.expectMessage("Cannot print to \"" + target + "\": Not a directory.", mb::OK, TestHost::Match::Exact);
    frame->mnuFilePrint_Click(2);
    chart();
    host.expectPrint(PrintDialogResult{false, 1}).expectSave(target);
    host.expectMessage("Cannot print to \"" + target + "\": Not a directory.", mb::OK, TestHost::Match::Exact);
    frame->mnuFilePrint_Click(1);
    EXPECT_EQ(winDir.read("blocker"), "a file, not a folder");
}

TEST_F(EditCommands, BothPrintsProposeTheProjectsPdfAndThePageRangeIsHonoured)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is needed to read the pages";
    // The project file is a global of the program, so its value is kept here and put back at the
    // end.
    const std::string saved = gProjectFile;
    gProjectFile = winDir.file("beam.inp");
    longSolverTable();
    host.expectSave(winDir.file("all.pdf"));
    frame->mnuFilePrint_Click(2);
    // The extension is added to the full project name and does not replace its own: beam.inp
    // becomes beam.inp.pdf.
    EXPECT_EQ(host.asked().back().request.fileName, winDir.file("beam.inp.pdf"));
    const int n = test::readPdf(pdf("all.pdf")).pages;
    // Makes pages 2 to 3 a real part of the document, with pages before and after them.
    ASSERT_GT(n, 3);

    // The last two values are the first and last page to print.
    host.expectPrint(PrintDialogResult{false, 1, 2, 3}).expectSave(winDir.file("some.pdf"));
    frame->mnuFilePrint_Click(1);
    EXPECT_EQ(host.asked()[host.asked().size() - 2].request.fileName, winDir.file("beam.inp.pdf"));
    EXPECT_EQ(host.asked().back().request.fileName, winDir.file("beam.inp.pdf"));
    const auto some = pageWords(test::readPdf(pdf("some.pdf")).text);
    ASSERT_EQ(some.size(), 2u);
    // The printed pages keep their numbers and the total of the whole document; they are not
    // counted anew from 1.
    EXPECT_EQ(pageLine(some[0]), "2 of " + std::to_string(n));
    EXPECT_EQ(pageLine(some[1]), "3 of " + std::to_string(n));

    // A range the document does not reach prints nothing and says so.
    host.expectPrint(PrintDialogResult{false, 1, n + 1, n + 5}).expectSave(winDir.file("none.pdf"));
    host.expectMessage("Cannot print to \"" + winDir.file("none.pdf") + "\": it has " + std::to_string(n) +
                           " pages, not page " + std::to_string(n + 1) + " to " + std::to_string(n + 5) + ".",
                       mb::OK, TestHost::Match::Exact);
    frame->mnuFilePrint_Click(1);
    EXPECT_FALSE(std::filesystem::exists(winDir.file("none.pdf")));
    // The toolbar's print takes every page again.
    host.expectSave(winDir.file("again.pdf"));
    frame->mnuFilePrint_Click(2);
    EXPECT_EQ(test::readPdf(pdf("again.pdf")).pages, n);
    gProjectFile = saved;
}

TEST_F(EditCommands, CancelledDialogsPrintNothing)
{
    table();
    // A default-made result stands for a cancelled dialog.
    host.expectPrint(PrintDialogResult{});
    frame->mnuFilePrint_Click(1); // no save dialog follows
    host.expectSave(FileDialogResult{});
    frame->mnuFilePrint_Click(2);
    // Looks through the whole folder, so a file under an unexpected name is noticed too.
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
    // The program's printer is shared, so the file name is cleared to keep later prints from going
    // there.
    programPrinter().setOutputFileName(QString());
    EXPECT_FALSE(std::filesystem::exists(winDir.file("nothing.pdf")));
}

TEST_F(EditCommands, AChartKeepsItsProportionsOnThePage)
{
    Chart m;
    ChartWidget w(m);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    // Pixels at the printer's own resolution, the unit in which chartPageRect gives its result.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // Twice as wide as high: the chart takes the full page width and half that width as its
    // height.
    w.resize(400, 200);
    QRectF r = chartPageRect(w, printer);
    EXPECT_DOUBLE_EQ(r.width(), page.width());
    EXPECT_DOUBLE_EQ(r.height(), page.width() / 2.0);
    // At full width this shape would need eight times the page's width in height, so the height
    // sets the scale and the width becomes an eighth of it.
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
    // From here on opening a document fails, so the help command has to show the file's path in a
    // message instead.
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
    // Neither table() nor chart() was called, so no child window is active. Each command must
    // return without asking anything, even for a file name to print to.
    frame->mnuEditEdit_Click(1);
    frame->mnuEditGrid_Click(2);
    frame->mnuFilePrint_Click(2);
    EXPECT_TRUE(host.asked().empty());
}
