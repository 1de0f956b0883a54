#pragma once
// What a printed PDF file holds: its page count and its text (pdftotext, when installed).
#include <QFile>
#include <QProcess>
#include <QString>

#include <string>

namespace tavo::test {

struct Printed {
    std::string text;
    int pages = 0;
};

inline Printed readPdf(const QString& path)
{
    Printed p;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray pdf = f.readAll();
        p.pages = int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page/") +
                      pdf.count("/Type /Page "));
    }
    QProcess tool;
    tool.start("pdftotext", {"-raw", path, "-"});
    tool.waitForFinished(10000);
    p.text = tool.readAllStandardOutput().toStdString();
    return p;
}

} // namespace tavo::test
