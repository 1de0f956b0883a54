#pragma once
// A frame over a fresh Windows directory and a scripted host, with empty model tables, and
// object grids opened the way the Object command opens them.
#include "engine/modMain/model.h"
#include "platform/qt/flexgridview.h"
#include "platform/qt/twips.h"
#include "platform/qt/updown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include "tests/support/scripted_host.h"
#include "tests/support/temp_windir.h"
#include "ui/grid/frmGrid.h"
#include "ui/main/mdiMain.h"
#include "ui/main/result_slots.h"

#include <QApplication>
#include <QMdiArea>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

class GridTest : public tavo::test::WinDirTest {
protected:
    void SetUp() override
    {
        clearModel();
        gJobState = JobIdle;
        gSaved = true;
        gProjectFile.clear();
        frame = std::make_unique<mdiMain>();
    }
    void TearDown() override
    {
        host.allowUnexpectedMessages();
        for (QMdiSubWindow* w : frame->mdiArea()->subWindowList())
            if (auto* g = qobject_cast<frmGrid*>(w)) g->discardRows();
        frame->mdiArea()->closeAllSubWindows();
        frame.reset();
        clearModel();
        gFormIndex = -1;
        gSaved = true;
    }

    static void clearModel()
    {
        gBeams.assign(1, {});
        gSolids.assign(1, {});
        gBars.assign(1, {});
        gTendons.assign(1, {});
        gAxialForces.assign(1, {});
        gBeamCount = gSolidCount = gBarCount = gTendonCount = gAxialForceCount = 0;
    }

    template <class R> static void model(std::vector<R> records)
    {
        modelCount<R>() = static_cast<int16_t>(records.size());
        records.emplace_back();
        modelTable<R>() = std::move(records);
    }

    frmGrid* open(int kind) { return static_cast<frmGrid*>(showObjectGrid(frame.get(), kind)); }

    // The frame shown and active, so the focus moves between the editors and the grid as it
    // does for a user (the offscreen platform activates windows too).
    void showActive()
    {
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }
    // A key as the user presses it: to the widget holding the focus.
    static void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, mods);
    }
    // Characters typed one by one, each to the widget holding the focus at that moment.
    static void type(const std::string& keys)
    {
        for (char ch : keys) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, ch);
        }
    }

    // Grid column of a header in the open grid's kind.
    static int col(const frmGrid* w, const std::string& header)
    {
        const tavo::FlexGrid& g = w->MSFlexGrid1();
        for (int c = 0; c < g.Cols(); ++c)
            if (g.TextMatrix(0, c) == header) return c;
        ADD_FAILURE() << "no column " << header;
        return 1;
    }
    static std::string cell(const frmGrid* w, int row, const std::string& header)
    {
        return w->MSFlexGrid1().TextMatrix(row, col(w, header));
    }
    static void setCell(frmGrid* w, int row, const std::string& header, const std::string& text)
    {
        w->MSFlexGrid1().setTextMatrix(row, col(w, header), text);
    }
    static void go(frmGrid* w, int row, const std::string& header)
    {
        w->MSFlexGrid1().setRow(row);
        w->MSFlexGrid1().setCol(col(w, header));
    }

    // The name of the editor shown, "" when none.
    static std::string openEditor(const frmGrid* w)
    {
        for (QWidget* e : std::initializer_list<QWidget*>{w->Text1, w->Check1, w->Command1,
                                                          w->DropDownCombo1, w->DropDownList1})
            if (!e->isHidden()) return e->objectName().toStdString() + (w->UpDown1->isHidden() ? "" : "+UpDown1");
        return "";
    }

    tavo::test::ScriptedHost host;
    std::unique_ptr<mdiMain> frame;
};
