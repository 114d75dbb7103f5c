#include "core/norviDM.h"

void TnorviDMForm::initConfigSettingsStatements() {}
