#include "app/forms.h"

#include "config/bjjflx.h"
#include "config/bjlx.h"
#include "config/bjxx.h"
#include "config/fwsdj.h"
#include "config/fwssz.h"
#include "config/hydj.h"
#include "config/plzjbj.h"
#include "config/splb.h"
#include "config/spsz.h"
#include "config/tpsz.h"
#include "config/xtsz.h"
#include "core/backup.h"
#include "core/bqxx.h"
#include "core/changemm.h"
#include "core/czsz.h"
#include "core/gzrysingle.h"
#include "core/hbdl.h"
#include "core/jbxxhzreport.h"
#include "core/jbxxreport.h"
#include "core/login.h"
#include "core/main.h"
#include "core/relogin.h"
#include "core/restore.h"
#include "core/selctdirectory.h"
#include "core/sjql.h"
#include "core/sjys.h"
#include "core/srf.h"
#include "core/userinfo.h"
#include "core/windowopeners.h"
#include "core/xtjs.h"
#include "core/ysgc.h"
#include "frontdesk/gkkd.h"
#include "frontdesk/btjs.h"
#include "frontdesk/ctzt.h"
#include "frontdesk/gkkdreport.h"
#include "frontdesk/gktc.h"
#include "frontdesk/ht.h"
#include "frontdesk/tcsz.h"
#include "frontdesk/xfdjreport.h"
#include "frontdesk/xfzd.h"
#include "frontdesk/xfzdreport.h"
#include "frontdesk/ygtc.h"
#include "frontdesk/xzydbk.h"
#include "frontdesk/zjxf.h"
#include "frontdesk/jzdreport.h"
#include "frontdesk/syjz.h"
#include "members/hymm.h"

// Every window once, in the system's order; windows of later subsystems join in their place.
void CreateForms() {
    LoginForm = new TLoginForm;
    mainForm = new TmainForm;
    userinfoForm = new TuserinfoForm;
    xtjsForm = new TxtjsForm;
    bqxxForm = new TbqxxForm;
    sjqlForm = new TsjqlForm;
    sjysForm = new TsjysForm;
    czszForm = new TczszForm;
    backupForm = new TbackupForm;
    restoreForm = new TrestoreForm;
    selctdirectoryForm = new TselctdirectoryForm;
    ysgcForm = new TysgcForm;
    gzrysingleForm = new TgzrysingleForm;
    reloginForm = new TreloginForm;
    changemmForm = new TchangemmForm;
    xtszForm = new TxtszForm;
    bjjflxForm = new TbjjflxForm;
    hydjForm = new ThydjForm;
    fwsszForm = new TfwsszForm;
    spszForm = new TspszForm;
    splbForm = new TsplbForm;
    bjlxForm = new TbjlxForm;
    bjxxForm = new TbjxxForm;
    plzjbjForm = new TplzjbjForm;
    gkkdreportForm = new TgkkdreportForm;
    gkkdForm = new TgkkdForm;
    zjxfForm = new TzjxfForm;
    xfdjreportForm = new TxfdjreportForm;
    gktcForm = new TgktcForm;
    xfzdForm = new TxfzdForm;
    xfzdreportForm = new TxfzdreportForm;
    ygtcForm = new TygtcForm;
    tcszForm = new TtcszForm;
    htForm = new ThtForm;
    ctztForm = new TctztForm;
    btjsForm = new TbtjsForm;
    hbdlForm = new ThbdlForm;
    jbxxreportForm = new TjbxxreportForm;
    jbxxhzreportForm = new TjbxxhzreportForm;
    fwsdjForm = new TfwsdjForm;
    xzydbkForm = new TxzydbkForm;
    tpszForm = new TtpszForm;
    srfForm = new TsrfForm;
    syjzForm = new TsyjzForm;
    jzdreportForm = new TjzdreportForm;
    hymmForm = new ThymmForm;

    // what the main window's commands open, after their rights and preconditions
    RegisterWindowOpener("TxtszForm", [] { ShowSystemSettings("系统设置", 0); });
    RegisterWindowOpener("TczszForm", ShowRightsEditor);
    RegisterWindowOpener("TchangemmForm", OpenChangePassword);
    RegisterWindowOpener("ThbdlForm", OpenHandoverWindow);
    RegisterWindowOpener("TbackupForm", OpenBackupWindow);
    RegisterWindowOpener("TrestoreForm", OpenRestoreWindow);
    RegisterWindowOpener("TsjysForm", OpenCompactWindow);
    RegisterWindowOpener("TsjqlForm", OpenCleanupWindow);
    RegisterWindowOpener("TuserinfoForm", OpenCompanyInfoWindow);
    RegisterWindowOpener("TbqxxForm", OpenAboutWindow);
    RegisterWindowOpener("TxtjsForm", OpenIntroWindow);
    RegisterWindowOpener("TgkkdForm.new", OpenNewBill);
    RegisterWindowOpener("TxzydbkForm", OpenArrivalPicker);
    RegisterWindowOpener("TgkkdForm.reservation", OpenReservedBill);
    RegisterWindowOpener("TgkkdForm.modify", OpenModifyBill);
    RegisterWindowOpener("TzjxfForm", OpenOrderingOnSelectedTable);
    RegisterWindowOpener("TsyjzForm", OpenTableCheckout);
    RegisterWindowOpener("TzjxfForm.return", OpenReturnDialog);
    RegisterWindowOpener("TzjxfForm.gift", GiveSelectedLineAway);
    RegisterWindowOpener("TzjxfForm.move", OpenMoveDialog);
    RegisterWindowOpener("TygtcForm", OpenCommissionSplit);
    RegisterWindowOpener("ThtForm", OpenChangeTable);
    RegisterWindowOpener("TctztForm", OpenTableStatus);
    RegisterWindowOpener("TbtjsForm", OpenMergeBills);
}
