// The Object menu's grid and add-default commands.
#include "ui/main/mdiMain.h"

#include "engine/modMain/model.h"
#include "platform/core/error51.h"
#include "platform/core/host.h"
#include "ui/grid/frmGrid.h"
#include "ui/main/result_slots.h"
#include "tavo_version.h"

#include <QAction>

#include <string>

void mdiMain::mnuObjectSetting_Click(int Index)
{
    tavo::checkIndex("mnuObjectSetting", Index, 4);
    // A typed value reaches the grid before anything reads or closes it.
    if (frmGrid* g = activeObjectGrid(this))
        g->commitEditor();
    if (mnuObjectSetting[static_cast<size_t>(Index)]->text().startsWith(QStringLiteral("Add"))) {
        if (Index == ObjectType::Beam) {
            if (frmGrid* g = objectGrid(ObjectType::Beam))
                if (!g->close())
                    return; // its rows cannot be stored: it stays open, its bad cell shown
        } else {
            // The Figure command closes every child window itself once it is built; until then
            // the add closes them here, so every grid's rows are in the model first.
            if (!closeAll())
                return;
            mnuObjectFigure_Click();
        }
        try {
            fncMainAddObjects(static_cast<int16_t>(Index), 1);
            gSaved = false;
        } catch (const tavo::Error51& e) {
            // A full table or a damaged default in the settings file: nothing was added.
            tavo::host().messageBox(e.what(), tavo::mb::OKOnly | tavo::mb::Information, TAVO_APP_TITLE);
        }
        if (Index != ObjectType::Beam)
            mnuObjectFigure_Click();
    }
    showObjectGrid(this, Index);
}
