// The object editor's part of the Edit and Print commands.
#include "ui/main/edit_commands.h"

#include <QMdiSubWindow>

#include "platform/qt/twips.h"
#include "ui/grid/frmGrid.h"

#include <QLineEdit>

namespace {
// Gives null for a null window as well as for one of another class, so the functions below test
// one pointer.
frmGrid* objectGrid(QMdiSubWindow* w) { return qobject_cast<frmGrid*>(w); }
} // namespace

tavo::FlexGridView* objectGridView(QMdiSubWindow* w)
{
    frmGrid* g = objectGrid(w);
    return g ? g->gridView() : nullptr;
}

bool commitObjectGridEditor(QMdiSubWindow* w)
{
    frmGrid* g = objectGrid(w);
    return !g || g->commitEditor();
}

bool pasteIntoObjectGrid(QMdiSubWindow* w)
{
    frmGrid* g = objectGrid(w);
    return g && g->pasteChecked();
}

double objectGridEditorHeight(QMdiSubWindow* w)
{
    frmGrid* g = objectGrid(w);
    // Text1 is tested too, since it can be null. Its pixel height becomes twips, the unit
    // editInsertRows takes.
    return g && g->Text1 ? tavo::pixelsToTwips(g->Text1->height()) : 0;
}

