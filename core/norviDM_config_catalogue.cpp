#include "core/norviDM.h"

void TnorviDMForm::initConfigCatalogueStatements() {}
