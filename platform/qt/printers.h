#pragma once
// The printers the program can print on and its current printer, behind a small interface so
// the printer setup dialog runs in tests against fake printers. The real one lists the
// system's printers (QPrinterInfo) and drives programPrinter(); the last entry is always the
// PDF file.
#include <string>
#include <vector>

class QPainter;
class QPrinter;

namespace tavo {

// The entry that prints into a PDF file chosen when printing.
inline constexpr const char* kPdfPrinterName = "PDF File";

class Printers {
public:
    virtual ~Printers() = default;

    // Device names of the installed printers in the system's order, then kPdfPrinterName.
    virtual std::vector<std::string> names() const = 0;
    // True when at least one real printer is installed.
    virtual bool anyInstalled() const = 0;

    // ---- the current printer
    virtual std::string deviceName() const = 0;
    virtual std::string driverName() const = 0;
    virtual std::string port() const = 0;
    // Makes an entry of names() the current printer; false for a name not listed.
    virtual bool select(const std::string& name) = 0;
    // Windows paper-size code of the current paper, 0 when it has none.
    virtual int paperSize() const = 0;
    // True when the printer took the paper of this Windows code and reports it back.
    virtual bool setPaperSize(int code) = 0;
    // 1 portrait, 2 landscape.
    virtual int orientation() const = 0;
    virtual void setOrientation(int orientation) = 0;
};

// The program's printers over programPrinter().
Printers& programPrinters();
// Tests install fakes; nullptr puts the real ones back.
void setProgramPrinters(Printers* printers);

// The printer the program starts on: the one named in win.ini "windows"/"device" when it is
// installed, else the system default, else the PDF file.
void selectStartPrinter(QPrinter& printer);

// True while `printer` prints into a PDF file rather than on a printer.
bool printsToPdf(const QPrinter& printer);

// What a print goes to, for a message: the PDF file's path or the printer's name.
std::string printTarget(const QPrinter& printer);
// Starts the document on `painter`; "" when it started, else why not in the system's words.
std::string beginPrinting(QPainter& painter, QPrinter& printer);
// Ends the document; "" when it was finished, else why not.
std::string endPrinting(QPainter& painter);
// True when page `page` (1-based) lies in the range the print dialog asked for, or all pages
// were asked for.
bool pageWanted(const QPrinter& printer, int page);
// "" when a document of `pages` pages has a page in that range, else why nothing prints.
std::string noPageWanted(const QPrinter& printer, int pages);

} // namespace tavo
