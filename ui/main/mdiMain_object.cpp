// The Object menu's grid and add-default commands.
#include "ui/main/mdiMain.h"

#include "platform/core/error51.h"

#include <string>

void mdiMain::mnuObjectSetting_Click(int Index) { tavo::checkIndex("mnuObjectSetting", Index, 4); }
