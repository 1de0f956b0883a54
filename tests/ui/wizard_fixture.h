#pragma once
// The solid wizard over a fresh Windows directory and a scripted host, opened the way the Object
// command opens it: the section figure loaded in chart slot 1 and gFormIndex left at 1.
#include "engine/modMain/model.h"
#include "platform/controls/chart.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_windir.h"
#include "ui/main/mdiMain.h"
#include "ui/wizard/frmDefSolid.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>

#include <memory>
#include <string>

class WizardTest : public tavo::test::WinDirTest {
protected:
    void SetUp() override
    {
        reset();
        frame = std::make_unique<mdiMain>();
        gFormIndex = ChartKind::SectionFigure;
        frame->chart(ChartKind::SectionFigure);
    }
    void TearDown() override
    {
        dialog.reset();
        frame->mdiArea()->closeAllSubWindows();
        frame.reset();
        reset();
    }

    static void reset()
    {
        gProjectFile.clear();
        gFormIndex = -1;
        gSolids.assign(1, Solid{});
        gSolidCount = 0;
    }

    // Loads and shows a new wizard as the active window, so focus changes run its handlers.
    frmDefSolid& open()
    {
        dialog = std::make_unique<frmDefSolid>(frame.get());
        dialog->Form_Load();
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return *dialog;
    }

    tavo::Chart& figure() { return frame->chart(ChartKind::SectionFigure); }

    // Types into a field as the user does: focus, the keys, then the focus leaves.
    static void type(QLineEdit* field, const char* keys, QWidget* next)
    {
        field->setFocus();
        QTest::keyClicks(field, keys);
        next->setFocus();
    }

    static std::string text(const QLineEdit* e) { return e->text().toStdString(); }

    tavo::test::ScriptedHost host;
    std::unique_ptr<mdiMain> frame;
    std::unique_ptr<frmDefSolid> dialog;
};
