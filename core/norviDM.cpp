/*
 * Creates the shared connection and the datasets that carry the program's SQL; none is opened
 * here. The constructor makes mainADOC first, because make hands it to each Dataset, and then runs
 * one init method per subsystem. OpenMainConnection goes through the global norviDMForm, so that
 * pointer must be set before the call.
 */
#include "core/norviDM.h"

#include "platform/sys/inifile.h"

#include <QCoreApplication>

TnorviDMForm *norviDMForm = nullptr;

TnorviDMForm::TnorviDMForm(QObject *parent) : QObject(parent) {
    setObjectName("norviDMForm");
    mainADOC = new Connection(this);
    mainADOC->setObjectName("mainADOC");
    ADOQ_change = make("ADOQ_change");
    ADODS_list = make("ADODS_list");
    initCoreStatements();
    initRightsStatements();
    initBoardStatements();
    initHandoverStatements();
    initConfigSettingsStatements();
    initConfigCatalogueStatements();
    initMaintenanceStatements();
    initFrontdeskStatements();
    initFrontdeskCheckoutStatements();
    initFrontdeskMovesStatements();
    initFrontdeskCounterStatements();
    initFrontdeskCreditStatements();
    initMembersStatements();
    initMembersSmsStatements();
    initStockStatements();
    initStockQueryStatements();
    initReportsStatements();
    initReportsFinanceStatements();
}

Dataset *TnorviDMForm::make(const QString &name, const QString &sql) {
    auto *ds = new Dataset(mainADOC, name, this);
    ds->setSql(sql);
    return ds;
}

void TnorviDMForm::initCoreStatements() {
    ADODS_hysz = make("ADODS_hysz", "select * from [会员设置]");
}

// Built from the executable's folder, not the working directory, so starting the program from
// elsewhere still finds the same file.
QString DatabasePath() {
    return QCoreApplication::applicationDirPath() + "/data/vrn.wvd";
}

QString DatabasePassword() {
    return IniFile(programIniPath())
        .readString("norvi", "DbPassword", QStringLiteral(VELMO_DEFAULT_DB_PASSWORD));
}

void OpenMainConnection() {
    norviDMForm->mainADOC->close();
    norviDMForm->mainADOC->open(DatabasePath(), DatabasePassword());
}
