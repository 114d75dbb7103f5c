#include "core/norviDM.h"

void TnorviDMForm::initStockStatements() {}
