#include "core/norviDM.h"

void TnorviDMForm::initFrontdeskStatements() {}
