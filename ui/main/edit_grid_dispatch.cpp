// The object editor's part of the Edit commands.
#include "ui/main/edit_commands.h"

#include <QMdiSubWindow>

// TODO(merge objgrid): answer for frmGrid (its gridView(), commitEditor() and the height of
// its in-cell editor Text1) once the object editor window is on this branch.
tavo::FlexGridView* objectGridView(QMdiSubWindow*) { return nullptr; }
bool commitObjectGridEditor(QMdiSubWindow*) { return true; }
double objectGridEditorHeight(QMdiSubWindow*) { return 0; }
