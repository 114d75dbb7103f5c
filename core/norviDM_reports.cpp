#include "core/norviDM.h"

void TnorviDMForm::initReportsStatements() {}
