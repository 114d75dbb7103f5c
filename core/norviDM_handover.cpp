#include "core/norviDM.h"

void TnorviDMForm::initHandoverStatements() {}
