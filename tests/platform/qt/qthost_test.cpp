/*
 * Checks the desktop services that QtHost gives a program, such as dialogs, clipboard, sounds,
 * starting programs and event loops, together with the free helpers that convert lengths, text,
 * file filters and file names. The helpers are run over tables of input and expected output. A
 * dialog call blocks until it is answered, so a test first arms onNextModal and then makes the
 * call; the armed function runs inside the dialog's own loop, works its controls and closes it.
 * The printer, the clipboard and the application's ending state are shared by the whole process,
 * so some tests set them up first or put them back afterwards.
 */
#include "platform/qt/qthost.h"
#include "platform/qt/qtext.h"
#include "platform/qt/twips.h"
#include "modal.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <canberra.h>
#include <gtest/gtest.h>

using namespace tavo;
using tavo::test::onNextModal;

TEST(Twips, OneConversionAtFifteenPerPixel)
{
    // The result is rounded to the nearest pixel, not cut off: 7 twips are 0.47 px and give 0, 8
    // are 0.53 px and give 1. Negative values mirror this, so -8 gives -1.
    struct Case { double twips; int px; } cases[] = {
        {0, 0}, {15, 1}, {1440, 96}, {7, 0}, {8, 1}, {-15, -1}, {-8, -1}, {2400, 160}};
    for (auto c : cases)
        EXPECT_EQ(twipsToPixels(c.twips), c.px) << c.twips;
    EXPECT_EQ(pixelsToTwips(96), 1440);
}

TEST(QText, Utf8ElseWindows1252)
{
    // C3 A9 is valid UTF-8 and is read as such.
    EXPECT_EQ(toQString("caf\xC3\xA9"), QString::fromUtf8("café"));
    // E9 opens a UTF-8 sequence that never continues, so the string is not UTF-8 and its bytes are
    // read as Windows-1252.
    EXPECT_EQ(toQString("caf\xE9"), QString::fromUtf8("café"));
    // Byte 80 tells Windows-1252 from Latin-1: the first has the euro sign there, the second a
    // control character.
    EXPECT_EQ(toQString("\x80 5"), QString::fromUtf8("€ 5"));
    // The way back gives UTF-8, three bytes here, even for a character that Windows-1252 could
    // hold in one.
    EXPECT_EQ(fromQString(QString::fromUtf8("€")), "\xE2\x82\xAC");
}

TEST(QtHostFilter, RuntimeFiltersBecomeQtFilters)
{
    // Input alternates description and patterns. The pattern half decides: "Odd (*.a)|*.b" loses
    // the brackets of its description and gets (*.b). Semicolons between patterns become spaces,
    // and *.* becomes *, which also matches names without a dot. A description with no pattern
    // after it gives no filter.
    struct Case { const char* in; const char* out; } cases[] = {
        {"Input File (*.inp)|*.inp|All Files (*.*)|*.*", "Input File (*.inp);;All Files (*)"},
        {"Pictures (*.bmp;*.wmf)|*.bmp;*.wmf", "Pictures (*.bmp *.wmf)"},
        {"Text|*.txt", "Text (*.txt)"},
        {"Odd (*.a)|*.b", "Odd (*.b)"},
        {"", ""},
        {"Dangling", ""},
    };
    for (auto c : cases)
        EXPECT_EQ(qtFileFilter(c.in), c.out) << c.in;
    // Entries count from 1, and an index past the last one gives an empty string.
    EXPECT_EQ(qtFileFilterEntry("A (*.a)|*.a|B (*.b)|*.b", 2), "B (*.b)");
    EXPECT_EQ(qtFileFilterEntry("A (*.a)|*.a", 3), "");
}

TEST(QtHostFilter, DefaultExtension)
{
    // The extension is given without its dot and is added only when the last part of the path has
    // none: beam.old stays as it is, while the dot in the folder dir.d does not count.
    struct Case { const char* path; const char* ext; const char* out; } cases[] = {
        {"/tmp/beam", "inp", "/tmp/beam.inp"},
        {"/tmp/beam.inp", "inp", "/tmp/beam.inp"},
        {"/tmp/beam.old", "inp", "/tmp/beam.old"},
        {"/tmp/dir.d/beam", "inp", "/tmp/dir.d/beam.inp"},
        {"/tmp/beam", "", "/tmp/beam"},
    };
    for (auto c : cases)
        EXPECT_EQ(withDefaultExtension(c.path, c.ext), c.out) << c.path;
}

TEST(QtHostMessageBox, StyleBitsGiveIconTitleAndText)
{
    auto box = QtHost::makeMessageBox("Save changes?\r\nNow", mb::YesNo | mb::Question | mb::DefaultButton2,
                                      "Tavo", nullptr);
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->windowTitle(), "Tavo");
    EXPECT_EQ(box->text(), "Save changes?\nNow");
    // Plain text must be set, because Qt's default guesses the format and would render a message
    // that looks like HTML.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    EXPECT_EQ(box->buttons().size(), 2);

    struct Icon { int style; QMessageBox::Icon icon; } icons[] = {
        {mb::Critical, QMessageBox::Critical}, {mb::Exclamation, QMessageBox::Warning},
        {mb::Information, QMessageBox::Information}, {0, QMessageBox::NoIcon}};
    for (auto i : icons)
        EXPECT_EQ(QtHost::makeMessageBox("x", i.style, "t", nullptr)->icon(), i.icon) << i.style;
}

TEST(QtHostMessageBox, KeysGiveTheRuntimeAnswers)
{
    // Return takes the default button, which is the first one unless DefaultButton2 moves it to
    // the second. Escape gives Cancel where there is such a button, No for a Yes/No box and OK
    // when that is the sole button.
    struct Case { int style; int key; int answer; } cases[] = {
        {mb::YesNo | mb::Question | mb::DefaultButton2, Qt::Key_Return, mb::No},
        {mb::YesNo | mb::Question, Qt::Key_Return, mb::Yes},
        {mb::YesNo, Qt::Key_Escape, mb::No},
        {mb::OKOnly | mb::Information, Qt::Key_Return, mb::OK},
        {mb::OKOnly, Qt::Key_Escape, mb::OK},
        {mb::OKCancel, Qt::Key_Escape, mb::Cancel},
        {mb::OKCancel | mb::DefaultButton2, Qt::Key_Return, mb::Cancel},
        {mb::YesNoCancel | mb::DefaultButton2, Qt::Key_Return, mb::No},
        {mb::YesNoCancel, Qt::Key_Escape, mb::Cancel},
    };
    QtHost host;
    for (auto c : cases) {
        onNextModal([key = c.key](QWidget* w) { QTest::keyClick(w, Qt::Key(key)); });
        EXPECT_EQ(host.messageBox("Question", c.style, "Tavo"), c.answer) << c.style << " " << c.key;
    }
}

TEST(QtHostInputBox, ReturnsTextOrCancel)
{
    QtHost host;
    // Starts as true so that the false expected below proves that accepting writes the flag too.
    bool cancelled = true;
    onNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->textValue(), "12");
        dlg->setTextValue("34");
        dlg->accept();
    });
    EXPECT_EQ(host.inputBox("Value", "Tavo", "12", &cancelled), "34");
    EXPECT_FALSE(cancelled);

    onNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    // Cancel gives an empty string, not the proposed "12"; the flag is what tells it from an empty
    // text that was accepted.
    EXPECT_EQ(host.inputBox("Value", "Tavo", "12", &cancelled), "");
    EXPECT_TRUE(cancelled);
}

namespace {
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// Works the dialog as a user would, through the name field and Return, so that the dialog's own
// handling of the name runs. The field is found by the object name it has in Qt's widget dialog; a
// native dialog has no such child.
void typeAndAccept(QWidget* w, const QString& text)
{
    auto* dlg = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dlg, nullptr);
    auto* edit = dlg->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}
} // namespace

TEST(QtHostFileDialog, SaveAddsDefaultExtensionAndAsksBeforeOverwriting)
{
    QTemporaryDir dir;
    touch(dir.filePath("beam.inp"));
    QtHost host;
    FileDialogRequest req;
    req.title = "Save As";
    req.filter = "Input File (*.inp)|*.inp|All Files (*.*)|*.*";
    req.defaultExt = "inp";
    req.initialDir = fromQString(dir.path());

    // A new name gets the extension and no question.
    onNextModal([](QWidget* w) { typeAndAccept(w, "fresh"); });
    FileDialogResult r = host.saveFileDialog(req);
    ASSERT_FALSE(r.cancelled);
    ASSERT_EQ(r.files.size(), 1u);
    EXPECT_EQ(r.files[0], fromQString(dir.filePath("fresh.inp")));

    // An existing one is confirmed first; No leaves the dialog open, Cancel ends it.
    QWidget* fileDialog = nullptr;
    onNextModal([&](QWidget* w) {
        fileDialog = w;
        // This watcher must be armed before the name is accepted, since accepting blocks in the
        // question's loop. The file dialog is passed as the one to skip: it is still the active
        // modal widget until the question appears and would otherwise be taken for it.
        onNextModal([&](QWidget* ask) {
            auto* box = qobject_cast<QMessageBox*>(ask);
            ASSERT_NE(box, nullptr);
            box->button(QMessageBox::No) ? box->button(QMessageBox::No)->click() : box->reject();
            // No closes just the question, so a further watcher has to reject the file dialog;
            // without it saveFileDialog would not return.
            onNextModal([](QWidget* again) { qobject_cast<QDialog*>(again)->reject(); });
        }, fileDialog);
        // Only beam.inp exists, so the question appears only if the extension is added before the
        // check for an existing file.
        typeAndAccept(w, "beam");
    });
    r = host.saveFileDialog(req);
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(r.files.empty());
}

TEST(QtHostFileDialog, OpenSeveralFiles)
{
    QTemporaryDir dir;
    touch(dir.filePath("a.inp"));
    touch(dir.filePath("b.inp"));
    QtHost host;
    FileDialogRequest req;
    req.filter = "Input File (*.inp)|*.inp";
    req.initialDir = fromQString(dir.path());
    req.multiSelect = true;
    // Several names are typed in quotes with a space between, the form Qt's dialog reads as a
    // multiple selection.
    onNextModal([](QWidget* w) { typeAndAccept(w, "\"a.inp\" \"b.inp\""); });
    FileDialogResult r = host.openFileDialog(req);
    ASSERT_FALSE(r.cancelled);
    ASSERT_EQ(r.files.size(), 2u);
    EXPECT_EQ(r.files[0], fromQString(dir.filePath("a.inp")));
    EXPECT_EQ(r.files[1], fromQString(dir.filePath("b.inp")));

    onNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_TRUE(host.openFileDialog(req).cancelled);
}

TEST(QtHostPrintDialog, CancelOkTheProposedFileAndThePages)
{
    QtHost host;
    QString proposed;
    onNextModal([&](QWidget* w) {
        // If the dialog has no such field, proposed stays empty and the comparison below fails.
        if (auto* file = w->findChild<QLineEdit*>("filename"))
            proposed = file->text();
        qobject_cast<QDialog*>(w)->reject();
    });
    EXPECT_TRUE(host.printDialog(0x40004, "/projects/beam.inp.pdf").cancelled);
    EXPECT_EQ(proposed, "/projects/beam.inp.pdf");

    // The shared printer is given a known copy count first, and PDF output, which needs no
    // installed printer.
    programPrinter().setCopyCount(1);
    programPrinter().setOutputFormat(QPrinter::PdfFormat);
    onNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); });
    PrintDialogResult r = host.printDialog(0x40004, "");
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(r.copies, 1);
    EXPECT_EQ(r.fromPage, 0); // all pages

    // Pages 2 to 3 asked for in the dialog come back to the program, which prints them.
    onNextModal([](QWidget* w) {
        auto* range = w->findChild<QAbstractButton*>("printRange");
        auto* from = w->findChild<QSpinBox*>("from");
        auto* to = w->findChild<QSpinBox*>("to");
        ASSERT_TRUE(range && from && to);
        range->setChecked(true);
        to->setValue(3);
        from->setValue(2);
        qobject_cast<QDialog*>(w)->accept();
    });
    r = host.printDialog(0x40004, "");
    EXPECT_EQ(r.fromPage, 2);
    EXPECT_EQ(r.toPage, 3);
    // A page range left on the shared printer would carry over into later tests.
    programPrinter().setPrintRange(QPrinter::AllPages);
}

TEST(QtHostClipboard, TextAndImage)
{
    QtHost host;
    // The lone carriage return between the rows must come back unchanged, not turned into another
    // line ending.
    host.setClipboardText("1\t2\r3\t4");
    EXPECT_TRUE(host.clipboardHasText());
    EXPECT_EQ(host.clipboardText(), "1\t2\r3\t4");
    host.clearClipboard();
    EXPECT_FALSE(host.clipboardHasText());
    EXPECT_EQ(host.clipboardText(), "");

    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    QtHost::setClipboardImage(img);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(4, 3));
}

TEST(QtHostDesktop, MissingFilesDoNoHarm)
{
    QtHost host;
    EXPECT_FALSE(host.playSound("/nonexistent/chimes.wav"));
    EXPECT_FALSE(host.playSound(""));
    EXPECT_FALSE(host.openDocument("/nonexistent/Tavo.hlp"));
    EXPECT_FALSE(host.startProgram("", {}));
    EXPECT_FALSE(host.startProgram("/nonexistent/program", {"a b", "c"}));
}

TEST(QtHostDesktop, StartsAProgramWithArgumentsNotAShell)
{
    QTemporaryDir dir;
    const std::string out = fromQString(dir.filePath("out"));
    QtHost host;
    // The argument holds shell syntax; it must reach touch as one literal file name.
    const std::string odd = out + "; echo x";
    // The program may still be running when startProgram returns, so the loop below looks for the
    // file up to 200 times at 10 ms, about 2 s.
    ASSERT_TRUE(host.startProgram("/usr/bin/touch", {odd}));
    for (int i = 0; i < 200 && !QFile::exists(QString::fromStdString(odd)); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(odd)));
    // A shell would have split the argument at the semicolon and made this file instead.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
}

TEST(QtHostClock, DateAndTimeForms)
{
    QtHost host;
    const std::string d = host.dateText(), t = host.timeText();
    // The lengths are asserted first because the checks after them index into the strings.
    ASSERT_EQ(d.size(), 10u);
    EXPECT_EQ(d[4], '/');
    EXPECT_EQ(d[7], '/');
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t[2], ':');
    EXPECT_EQ(t[5], ':');
}

TEST(QtHostEvents, WaitReturnsWhenAnEventArrives)
{
    QtHost host;
    bool fired = false;
    QTimer::singleShot(20, [&] { fired = true; });
    // waitForEvents may return for some other event before the timer fires, hence the loop. If it
    // did not wake for the timer, the test would hang here.
    while (!fired)
        host.waitForEvents();
    EXPECT_TRUE(fired);
}

TEST(QtHostEvents, EndProgramLeavesTheRunningLoopAndHidesTheWindows)
{
    QtHost host;
    QWidget window;
    window.show();
    QEventLoop loop;
    // Queued with a zero timer so that it runs once the loop below has started; the code 3 then
    // becomes that loop's result.
    QTimer::singleShot(0, [&] { host.endProgram(3); });
    EXPECT_EQ(loop.exec(), 3);
    EXPECT_FALSE(window.isVisible());

    // The application's own loop clears the ending when it returns, as main() would see it;
    // later loops then run as usual.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    QEventLoop next;
    QTimer::singleShot(0, [&] { next.exit(5); });
    // The loop's own code 5 shows that it ran until its own exit and was not ended early by the
    // former endProgram.
    EXPECT_EQ(next.exec(), 5);
}

// A readable file that the sound library cannot find means its device is missing.
TEST(QtHostSound, LibraryAnswersSwitchSoundsOffOnlyForAMissingDeviceOrTheDesktopsChoice)
{
    using tavo::SoundAnswer;
    EXPECT_EQ(tavo::soundAnswer(CA_SUCCESS), SoundAnswer::Played);
    for (int noDevice : {CA_ERROR_NOTFOUND, CA_ERROR_NODRIVER, CA_ERROR_NOTAVAILABLE,
                         CA_ERROR_DISCONNECTED, CA_ERROR_SYSTEM})
        EXPECT_EQ(tavo::soundAnswer(noDevice), SoundAnswer::NoDevice) << noDevice;
    EXPECT_EQ(tavo::soundAnswer(CA_ERROR_DISABLED), SoundAnswer::Disabled);
    // These errors concern one file or one attempt, so they are kept apart from the answers that
    // switch sounds off.
    for (int once : {CA_ERROR_CORRUPT, CA_ERROR_ACCESS, CA_ERROR_TOOBIG, CA_ERROR_IO})
        EXPECT_EQ(tavo::soundAnswer(once), SoundAnswer::NotPlayed) << once;
}
