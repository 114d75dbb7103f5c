#include "core/norviDM.h"

void TnorviDMForm::initRightsStatements() {}
