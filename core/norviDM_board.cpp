#include "core/norviDM.h"

void TnorviDMForm::initBoardStatements() {}
