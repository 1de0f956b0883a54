// Edit, print, options, help and about commands.
#include "ui/main/mdiMain.h"

#include "platform/core/error51.h"

#include <string>

void mdiMain::mnuFilePrint_Click(int Index) { tavo::checkIndex("mnuFilePrint", Index, 2); }
void mdiMain::mnuEditEdit_Click(int Index) { tavo::checkIndex("mnuEditEdit", Index, 4); }
void mdiMain::mnuEditGrid_Click(int Index) { tavo::checkIndex("mnuEditGrid", Index, 2); }
void mdiMain::mnuToolOption_Click() {}
void mdiMain::mnuHelpHelp_Click(int Index) { tavo::checkIndex("mnuHelpHelp", Index, 1); }
void mdiMain::mnuHelpAbout_Click() {}
