// Figures, the material curve, the section parameters and the stored defaults of new objects.
#include "ui/main/mdiMain.h"

void mdiMain::mnuObjectSetDefault_Click() {}
void mdiMain::mnuObjectChart_Click() {}
void mdiMain::mnuObjectFigure_Click() {}
void mdiMain::mnuObjectSectionParameter_Click() {}
