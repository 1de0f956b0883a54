/*
 * Presents the installed printers, plus one extra entry that writes PDF, as a single list, and
 * carries out the start, page choice and end of a print job. The printer object keeps the state:
 * its output format decides whether the PDF entry or a real printer is current, and the device,
 * driver and port texts all branch on it. Callers reach the list through an accessor that prefers
 * a replacement object when one is set. The job functions report problems as text, and an empty
 * string means success.
 */
#include "platform/qt/printers.h"

#include "platform/core/profile.h"
#include "platform/core/writecheck.h"
#include "platform/qt/qtext.h"
#include "platform/qt/qthost.h"

#include <QPageLayout>
#include <QPainter>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace tavo {

namespace {

std::vector<std::string> installedNames()
{
    std::vector<std::string> out;
    for (const QString& n : QPrinterInfo::availablePrinterNames())
        out.push_back(fromQString(n));
    return out;
}

class SystemPrinters : public Printers {
public:
    std::vector<std::string> names() const override
    {
        std::vector<std::string> out = installedNames();
        out.emplace_back(kPdfPrinterName);
        return out;
    }
    // Asks the system list directly because names() is never empty: it ends with the PDF entry
    // even where no printer is installed.
    bool anyInstalled() const override { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

    std::string deviceName() const override
    {
        const QPrinter& p = programPrinter();
        return printsToPdf(p) ? kPdfPrinterName : fromQString(p.printerName());
    }
    std::string driverName() const override
    {
        const QPrinter& p = programPrinter();
        if (printsToPdf(p))
            return "PDF";
        return fromQString(QPrinterInfo::printerInfo(p.printerName()).makeAndModel());
    }
    std::string port() const override
    {
        const QPrinter& p = programPrinter();
        if (printsToPdf(p))
            return "PDF file";
        const QPrinterInfo info = QPrinterInfo::printerInfo(p.printerName());
        return info.location().isEmpty() ? fromQString(p.printerName()) : fromQString(info.location());
    }
    // The name must match an entry exactly. An unknown name returns false and leaves the current
    // printer and its format as they were.
    bool select(const std::string& name) override
    {
        QPrinter& p = programPrinter();
        if (name == kPdfPrinterName) {
            p.setOutputFormat(QPrinter::PdfFormat);
            return true;
        }
        for (const std::string& n : installedNames()) {
            if (n == name) {
                p.setOutputFormat(QPrinter::NativeFormat);
                p.setPrinterName(toQString(name));
                return true;
            }
        }
        return false;
    }
    int paperSize() const override
    {
        return QPageSize::windowsId(programPrinter().pageLayout().pageSize().id());
    }
    bool setPaperSize(int code) override
    {
        // Codes are Windows paper numbers, so 9 gives A4; a code Qt has no size for comes back as
        // Custom and is refused before the printer is touched.
        const QPageSize::PageSizeId id = QPageSize::id(code);
        if (id == QPageSize::Custom)
            return false;
        QPrinter& p = programPrinter();
        // The size is read back because the printer may settle on another one than was asked for.
        return p.setPageSize(QPageSize(id)) && p.pageLayout().pageSize().id() == id;
    }
    int orientation() const override
    {
        return programPrinter().pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    }
    // 2 is landscape; every other value gives portrait.
    void setOrientation(int orientation) override
    {
        programPrinter().setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
};

Printers*& installed()
{
    static Printers* p = nullptr;
    return p;
}

} // namespace

Printers& programPrinters()
{
    static SystemPrinters system;
    return installed() ? *installed() : system;
}

// The object is not owned here, so it must outlive its use. Null brings the system's printers
// back.
void setProgramPrinters(Printers* printers) { installed() = printers; }

bool printsToPdf(const QPrinter& printer) { return printer.outputFormat() == QPrinter::PdfFormat; }

std::string printTarget(const QPrinter& printer)
{
    return fromQString(printsToPdf(printer) ? printer.outputFileName() : printer.printerName());
}

std::string beginPrinting(QPainter& painter, QPrinter& printer)
{
    if (printsToPdf(printer)) {
        if (printer.outputFileName().isEmpty())
            return "no file is named";
        // The PDF writer does not say why it cannot open its file: the folder is asked first.
        if (std::string problem = fileWriteProblem(fromQString(printer.outputFileName())); !problem.empty())
            return problem;
    }
    if (painter.begin(&printer))
        return {};
    return printsToPdf(printer) ? "the file could not be opened" : "the printer did not take the job";
}

std::string endPrinting(QPainter& painter)
{
    return painter.end() ? std::string() : "the document could not be finished";
}

// Without a page range, or with a first page below 1, every page is wanted. An end below the start
// counts as the start: from 3 to 0 prints page 3 alone.
bool pageWanted(const QPrinter& printer, int page)
{
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() < 1)
        return true;
    return page >= printer.fromPage() && page <= std::max(printer.fromPage(), printer.toPage());
}

// Empty when at least one of the pages 1 to `pages` falls in the range. Two pages with a range of
// 5 to 7 give "it has 2 pages, not page 5 to 7".
std::string noPageWanted(const QPrinter& printer, int pages)
{
    for (int k = 1; k <= pages; ++k)
        if (pageWanted(printer, k))
            return {};
    return "it has " + std::to_string(pages) + (pages == 1 ? " page" : " pages") + ", not page " +
           std::to_string(printer.fromPage()) +
           (printer.toPage() > printer.fromPage() ? " to " + std::to_string(printer.toPage()) : std::string());
}

void selectStartPrinter(QPrinter& printer)
{
    const QStringList names = QPrinterInfo::availablePrinterNames();
    char buf[256] = {};
    GetPrivateProfileStringA("windows", "device", "", buf, sizeof buf, "win.ini");
    const QString device = toQString(buf);
    // "name,driver,port": the longest installed name that the value starts with, since a CUPS
    // name may hold a comma itself.
    QString chosen;
    // The comma after the name keeps "Lab" from matching "Lab2,drv,port". With "Lab" and "Lab,2"
    // both installed, "Lab,2,drv,port" matches both and the longer one wins.
    for (const QString& n : names)
        if ((device == n || device.startsWith(n + QLatin1Char(','))) && n.size() > chosen.size())
            chosen = n;
    if (chosen.isEmpty())
        chosen = QPrinterInfo::defaultPrinterName();
    // The system default may be empty or absent from the list too; output then goes to PDF.
    if (chosen.isEmpty() || !names.contains(chosen)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        return;
    }
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(chosen);
}

} // namespace tavo
