// The in-cell editors of frmGrid: opening, committing, their keys and the grid's events.
#include "ui/grid/frmGrid.h"

#include "platform/qt/flexgridview.h"
#include "platform/qt/updown.h"
#include "services/modFlexGrid/modFlexGrid_qt.h"
#include "ui/results/result_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

bool frmGrid::isEditing() const
{
    return !Text1->isHidden() || !Check1->isHidden() || !Command1->isHidden() ||
           !DropDownCombo1->isHidden() || !DropDownList1->isHidden();
}

bool frmGrid::commitEditor() { return true; }

bool frmGrid::pasteChecked() { return tavo::fncFlexGridPaste(*view_); }

void frmGrid::MSFlexGrid1_DblClick() { tavo::fncFlexGridAutoColWidth(*view_); }

void frmGrid::MSFlexGrid1_KeyDown(int& KeyCode, int Shift)
{
    tavo::fncFlexGridKeyDown(*view_, static_cast<int16_t>(KeyCode), static_cast<int16_t>(Shift));
}

void frmGrid::MSFlexGrid1_KeyPress(int&) {}

void frmGrid::MSFlexGrid1_MouseDown(int Button, int, float, float)
{
    if (Button == tavo::vbButton::Right) results::popupEditMenu(main_, this);
}

void frmGrid::MSFlexGrid1_Scroll() {}

bool frmGrid::eventFilter(QObject* watched, QEvent* event) { return QMdiSubWindow::eventFilter(watched, event); }
void frmGrid::Command1_Click() {}
