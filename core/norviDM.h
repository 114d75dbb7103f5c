#pragma once
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

#include <QObject>

// The shared data module: the one connection and every named statement of the system.
// Each subsystem declares its statements in its own section below and sets their text in
// its own norviDM_<subsystem>.cpp.
class TnorviDMForm : public QObject {
    Q_OBJECT
public:
    explicit TnorviDMForm(QObject *parent = nullptr);

    Connection *mainADOC;

    // general purpose
    Dataset *ADOQ_change;
    Dataset *ADODS_list;

    // application core: login
    Dataset *ADODS_hysz;
    // application core: operators and rights (norviDM_rights.cpp)
    Dataset *ADODS_gzqx = nullptr;
    Dataset *ADODS_gzry = nullptr;
    Dataset *ADOQ_czqx = nullptr;
    Dataset *ADOQ_findgzqx = nullptr;
    Dataset *ADOQ_findsamery = nullptr;
    // application core: table board, room fee, minute timer (norviDM_board.cpp)
    Dataset *ADOQ_xfxm = nullptr;
    Dataset *ADOQ_jflxxx = nullptr;
    Dataset *ADOQ_jfsjdxx = nullptr;
    Dataset *ADODS_gkkd = nullptr;
    Dataset *ADODS_listydbj = nullptr;
    // application core: shift hand-over (norviDM_handover.cpp)
    Dataset *ADODS_jbxx = nullptr;
    Dataset *ADOQ_jzdjexx = nullptr;

    // Statements of the other subsystems, one list each (kept apart so each can grow on its own).
#include "core/dm/config_settings.inc"
#include "core/dm/config_catalogue.inc"
#include "core/dm/maintenance.inc"
#include "core/dm/frontdesk.inc"
#include "core/dm/frontdesk_checkout.inc"
#include "core/dm/frontdesk_moves.inc"
#include "core/dm/frontdesk_counter.inc"
#include "core/dm/frontdesk_credit.inc"
#include "core/dm/members.inc"
#include "core/dm/members_sms.inc"
#include "core/dm/stock.inc"
#include "core/dm/stock_query.inc"
#include "core/dm/reports.inc"
#include "core/dm/reports_finance.inc"

private:
    Dataset *make(const QString &name, const QString &sql = {});
    void initCoreStatements();
    void initRightsStatements();
    void initBoardStatements();
    void initHandoverStatements();
    void initConfigSettingsStatements();
    void initConfigCatalogueStatements();
    void initMaintenanceStatements();
    void initFrontdeskStatements();
    void initFrontdeskCheckoutStatements();
    void initFrontdeskMovesStatements();
    void initFrontdeskCounterStatements();
    void initFrontdeskCreditStatements();
    void initMembersStatements();
    void initMembersSmsStatements();
    void initStockStatements();
    void initStockQueryStatements();
    void initReportsStatements();
    void initReportsFinanceStatements();
};

extern TnorviDMForm *norviDMForm;

// Where the database lives and how it is opened: data/vrn.wvd beside the program, with the
// database password from the INI key DbPassword of section norvi.
QString DatabasePath();
QString DatabasePassword();
// Closes mainADOC, then opens it on the database file; throws DbError.
void OpenMainConnection();
