// The Object menu's grid and add-default commands.
#include "ui/main/mdiMain.h"

#include "engine/modMain/model.h"
#include "platform/core/error51.h"
#include "platform/core/host.h"
#include "ui/grid/frmGrid.h"
#include "ui/main/result_slots.h"
#include "ui/wizard/frmDefSolid.h"
#include "tavo_version.h"

#include <QAction>

#include <string>

namespace {

// One default object of the kind; false when the model refused it (a notice was shown).
bool addDefaultObject(int kind)
{
    try {
        fncMainAddObjects(static_cast<int16_t>(kind), 1);
        return true;
    } catch (const tavo::Error51& e) {
        // A full table or a damaged default in the settings file: nothing was added.
        tavo::host().messageBox(e.what(), tavo::mb::OKOnly | tavo::mb::Information, TAVO_APP_TITLE);
        return false;
    }
}

} // namespace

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
            // The Figure command closes every child window, so every grid's rows must be able
            // to reach the model first; then it opens the section figure the add draws into.
            if (!gridsStorable())
                return;
            mnuObjectFigure_Click();
            if (Index == ObjectType::Solid) {
                // The wizard appends its rows itself; Cancel leaves the figure window alone.
                if (showSolidWizard(this) == frmDefSolid::kCancelled)
                    return;
            } else if (!addDefaultObject(Index)) {
                showObjectGrid(this, Index);
                return;
            }
            mnuObjectFigure_Click();
            gSaved = false;
            showObjectGrid(this, Index);
            return;
        }
        if (addDefaultObject(Index))
            gSaved = false;
    }
    showObjectGrid(this, Index);
}
