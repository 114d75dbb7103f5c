#include "core/norviDM.h"

void TnorviDMForm::initMaintenanceStatements() {}
