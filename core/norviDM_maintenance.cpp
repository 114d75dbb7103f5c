#include "core/norviDM.h"

// The maintenance windows use the general-purpose statements only.
void TnorviDMForm::initMaintenanceStatements() {}
