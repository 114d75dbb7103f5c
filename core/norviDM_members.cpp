#include "core/norviDM.h"

void TnorviDMForm::initMembersStatements() {}
