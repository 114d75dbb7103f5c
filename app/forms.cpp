/*
 * Builds the whole set of windows up front, then ties commands to them by name. CreateForms first
 * fills the global window pointers one after another and then hands RegisterWindowOpener a text
 * key and a callable for each command, so the code that asks for a window needs only the key. main
 * opens the database connection before this call and shows LoginForm after it, so the
 * registrations are complete before anyone can log in. Call it once: a second call would put a new
 * window into each pointer and leave the first set unreachable through them.
 */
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
#include "core/norviDM.h"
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
#include "stock/bsby.h"
#include "stock/cgjh.h"
#include "stock/cgjhreport.h"
#include "stock/cgjhxgsp.h"
#include "stock/cgjhzjsp.h"
#include "stock/cgth.h"
#include "stock/kcdb.h"
#include "stock/spgl.h"
#include "stock/cksz.h"
#include "stock/ckszs.h"
#include "stock/djcx.h"
#include "stock/djhzreport.h"
#include "stock/djmxreport.h"
#include "stock/dqkccx.h"
#include "stock/dqkcreport.h"
#include "stock/ghsxx.h"
#include "stock/ghsxxreport.h"
#include "stock/ghsxxs.h"
#include "stock/kcbj.h"
#include "stock/kcbjreport.h"
#include "stock/yfys.h"
#include "frontdesk/gkkd.h"
#include "frontdesk/gkkdreport.h"
#include "frontdesk/xfdjreport.h"
#include "frontdesk/xzydbk.h"
#include "frontdesk/zjxf.h"
#include "frontdesk/jzdreport.h"
#include "frontdesk/syjz.h"
#include "frontdesk/btjz.h"
#include "frontdesk/djqgl.h"
#include "frontdesk/ffdjq.h"
#include "frontdesk/kcwm.h"
#include "frontdesk/lsdreport.h"
#include "frontdesk/sjcx.h"
#include "frontdesk/ydbjreport.h"
#include "frontdesk/yddjlr.h"
#include "frontdesk/ydgl.h"
#include "members/hymm.h"
#include "members/dhspjlreport.h"
#include "members/fsdx.h"
#include "members/gjcx.h"
#include "members/grxfmxreport.h"
#include "members/hycz.h"
#include "members/hyczhzreport.h"
#include "members/hyczreport.h"
#include "members/hygl.h"
#include "members/hyhk.h"
#include "members/hyxfqkreport.h"
#include "members/hyxx.h"
#include "members/hyxxreport.h"
#include "members/hyzz.h"
#include "members/hyzzhzreport.h"
#include "members/mrtx.h"
#include "members/photo.h"
#include "members/xgmm.h"
#include "members/xzdhsp.h"
#include "frontdesk/btjs.h"
#include "frontdesk/ctzt.h"
#include "frontdesk/gktc.h"
#include "frontdesk/ht.h"
#include "frontdesk/tcsz.h"
#include "frontdesk/xfzd.h"
#include "frontdesk/xfzdreport.h"
#include "frontdesk/ygtc.h"
#include "frontdesk/gzdjz.h"
#include "frontdesk/gzdreport.h"
#include "frontdesk/lhjz.h"
#include "reports/bkxfmx.h"
#include "reports/bkxfmxreport.h"
#include "reports/fwstccx.h"
#include "reports/jzdcx.h"
#include "reports/jzdcxreport.h"
#include "reports/lbxxcx.h"
#include "reports/lbxxreport.h"
#include "reports/ryybbreport.h"
#include "reports/skmxreport.h"
#include "reports/spxfhzreport.h"
#include "reports/spxfmxreport.h"
#include "reports/spxftj.h"
#include "reports/symxcx.h"
#include "reports/ygtcmxreport.h"
#include "reports/ygtctjreport.h"
#include "reports/yybb.h"
#include "reports/yycx.h"
#include "reports/yyybbreport.h"
#include "stock/cbfx.h"
#include "stock/cbfxreport.h"
#include "reports/cwzhgl.h"
#include "reports/fysrhzreport.h"
#include "reports/fysrmxreport.h"
#include "reports/fysz.h"
#include "reports/fyxm.h"
#include "reports/jyqkreport.h"
#include "reports/srsz.h"
#include "reports/ysyfhzreport.h"

// Every window once, in the system's order; windows of later subsystems join in their place.
void CreateForms() {
    // The pointers are globals set strictly in this order, so a constructor that looks at another
    // window's pointer finds only those assigned above its own line. main runs this inside its try
    // block: a DbError thrown by a constructor stops the sequence there, leaves the later pointers
    // unset, skips all registrations and ends the program with exit code 1. Nothing in this
    // function deletes a window.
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
    // No pattern puts a report window before or after its neighbour: gkkdreportForm comes before
    // gkkdForm, while xfzdreportForm comes after xfzdForm. Take the place of a window from the
    // prescribed order and don't regroup the lines.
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
    // stock, in the system's order
    cgjhreportForm = new TcgjhreportForm;
    cgjhForm = new TcgjhForm;
    cgjhzjspForm = new TcgjhzjspForm;
    cgjhxgspForm = new TcgjhxgspForm;
    cgthForm = new TcgthForm;
    spglForm = new TspglForm;
    kcdbForm = new TkcdbForm;
    bsbyForm = new TbsbyForm;
    djcxForm = new TdjcxForm;
    djmxreportForm = new TdjmxreportForm;
    djhzreportForm = new TdjhzreportForm;
    yfysForm = new TyfysForm;
    dqkccxForm = new TdqkccxForm;
    dqkcreportForm = new TdqkcreportForm;
    kcbjreportForm = new TkcbjreportForm;
    kcbjForm = new TkcbjForm;
    ghsxxsForm = new TghsxxsForm;
    ghsxxForm = new TghsxxForm;
    ghsxxreportForm = new TghsxxreportForm;
    ckszsForm = new TckszsForm;
    ckszForm = new TckszForm;
    // From here to hymmForm the sequence leaves the stock folder: these classes come from config,
    // frontdesk, core and members. Position follows the order of creation, not the folder, so the
    // section headings are no guide to where a window may be moved.
    fwsdjForm = new TfwsdjForm;
    xzydbkForm = new TxzydbkForm;
    tpszForm = new TtpszForm;
    srfForm = new TsrfForm;
    syjzForm = new TsyjzForm;
    jzdreportForm = new TjzdreportForm;
    hymmForm = new ThymmForm;
    // front desk: counter sales, reservations, vouchers
    kcwmForm = new TkcwmForm;
    btjzForm = new TbtjzForm;
    lsdreportForm = new TlsdreportForm;
    ydglForm = new TydglForm;
    yddjlrForm = new TyddjlrForm;
    sjcxForm = new TsjcxForm;
    ydbjreportForm = new TydbjreportForm;
    djqglForm = new TdjqglForm;
    ffdjqForm = new TffdjqForm;
    // members
    hyglForm = new ThyglForm;
    hyxxForm = new ThyxxForm;
    photoForm = new TphotoForm;
    xgmmForm = new TxgmmForm;
    hyhkForm = new ThyhkForm;
    hyczForm = new ThyczForm;
    hyczreportForm = new ThyczreportForm;
    hyzzForm = new ThyzzForm;
    xzdhspForm = new TxzdhspForm;
    hyxxreportForm = new ThyxxreportForm;
    hyxfqkreportForm = new ThyxfqkreportForm;
    grxfmxreportForm = new TgrxfmxreportForm;
    hyzzhzreportForm = new ThyzzhzreportForm;
    hyczhzreportForm = new ThyczhzreportForm;
    dhspjlreportForm = new TdhspjlreportForm;
    // business queries and reports
    yycxForm = new TyycxForm;
    symxcxForm = new TsymxcxForm;
    skmxreportForm = new TskmxreportForm;
    bkxfmxreportForm = new TbkxfmxreportForm;
    bkxfmxForm = new TbkxfmxForm;
    jzdcxreportForm = new TjzdcxreportForm;
    jzdcxForm = new TjzdcxForm;
    fwstccxForm = new TfwstccxForm;
    ygtctjreportForm = new TygtctjreportForm;
    ygtcmxreportForm = new TygtcmxreportForm;
    yybbForm = new TyybbForm;
    yyybbreportForm = new TyyybbreportForm;
    ryybbreportForm = new TryybbreportForm;
    spxftjForm = new TspxftjForm;
    spxfmxreportForm = new TspxfmxreportForm;
    spxfhzreportForm = new TspxfhzreportForm;
    // stock: cost analysis
    cbfxreportForm = new TcbfxreportForm;
    cbfxForm = new TcbfxForm;
    // The folders mix again until the finance windows: two classes from reports, three from
    // members and three from frontdesk, all created after the cost analysis.
    lbxxcxForm = new TlbxxcxForm;
    lbxxreportForm = new TlbxxreportForm;
    fsdxForm = new TfsdxForm;
    gjcxForm = new TgjcxForm;
    mrtxForm = new TmrtxForm;
    lhjzForm = new TlhjzForm;
    gzdjzForm = new TgzdjzForm;
    gzdreportForm = new TgzdreportForm;
    // finance
    fysrhzreportForm = new TfysrhzreportForm;
    fysrmxreportForm = new TfysrmxreportForm;
    jyqkreportForm = new TjyqkreportForm;
    ysyfhzreportForm = new TysyfhzreportForm;
    cwzhglForm = new TcwzhglForm;
    srszForm = new TsrszForm;
    fyszForm = new TfyszForm;
    fyxmForm = new TfyxmForm;

    // what the main window's commands open, after their rights and preconditions
    RegisterWindowOpener("TxtszForm", [] { ShowSystemSettings("系统设置", 0); });
    // The registry takes callables without arguments. A function that needs none is passed by
    // itself, as here; one that needs some is wrapped in a lambda that fixes them, as for
    // TxtszForm above. Registering opens nothing: a lambda that reads a global, such as
    // norviDMForm->ADOQ_djhz further down, reads it when the command is given. Keys are plain
    // text, so the compiler catches no misspelling; a key has to match what the caller asks for.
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
    RegisterWindowOpener("TspglForm", OpenGoodsWindow);
    // the goods window's stock windows, after their rights
    RegisterWindowOpener("TdjcxForm", OpenDocumentQuery);
    RegisterWindowOpener("TdqkccxForm", OpenCurrentStockQuery);
    RegisterWindowOpener("TkcbjForm", OpenStockAlarm);
    RegisterWindowOpener("TghsxxForm", OpenSupplierWindow);
    RegisterWindowOpener("TckszForm", OpenWarehouseWindow);
    // the document query's 明细: the selected header's document, read-only
    for (const char *key : {"TcgjhForm.view", "TcgthForm.view", "TkcdbForm.view", "TbsbyForm.view"})
        RegisterWindowOpener(key, [] { ShowStoredStockDocument(norviDMForm->ADOQ_djhz); });
    RegisterWindowOpener("ThyglForm", OpenMembersWindow);
    RegisterWindowOpener("TfsdxForm", OpenSmsWindow);
    // This hook is a static member of the login class instead of a registry key, which lets
    // TLoginForm reach the reminder without including a members header. It has to be set before
    // the login window is used, and main shows that window only after CreateForms has returned.
    TLoginForm::birthdayReminder = ShowBirthdayReminder;
    // One window class can have several keys, the part after the dot telling the entries apart.
    // TgkkdForm has new, reservation and modify, each with its own function, and no plain key is
    // registered here, so a caller has to name one of the three.
    RegisterWindowOpener("TgkkdForm.new", OpenNewBill);
    RegisterWindowOpener("TxzydbkForm", OpenArrivalPicker);
    RegisterWindowOpener("TgkkdForm.reservation", OpenReservedBill);
    RegisterWindowOpener("TgkkdForm.modify", OpenModifyBill);
    // Unlike TgkkdForm, this class has a plain key as well as dotted ones: return, gift and move
    // lead to different functions, so dropping the suffix would start another action instead of
    // failing.
    RegisterWindowOpener("TzjxfForm", OpenOrderingOnSelectedTable);
    RegisterWindowOpener("TsyjzForm", OpenTableCheckout);
    RegisterWindowOpener("TzjxfForm.return", OpenReturnDialog);
    RegisterWindowOpener("TzjxfForm.gift", GiveSelectedLineAway);
    RegisterWindowOpener("TzjxfForm.move", OpenMoveDialog);
    RegisterWindowOpener("TygtcForm", OpenCommissionSplit);
    RegisterWindowOpener("ThtForm", OpenChangeTable);
    RegisterWindowOpener("TctztForm", OpenTableStatus);
    RegisterWindowOpener("TbtjsForm", OpenMergeBills);
    RegisterWindowOpener("TkcwmForm", OpenCounterSale);
    RegisterWindowOpener("TydglForm", OpenReservationList);
    RegisterWindowOpener("TyddjlrForm", OpenReservationEntryForSelectedTable);
    // The same class as the line above under a second key, because this entry runs a different
    // function from the plain one.
    RegisterWindowOpener("TyddjlrForm.status", OpenReservationEntryFromStatus);
    RegisterWindowOpener("TdjqglForm", OpenVoucherRegister);
    RegisterWindowOpener("TyycxForm", OpenBusinessQueries);
    RegisterWindowOpener("TcbfxForm", OpenCostAnalysis);
    RegisterWindowOpener("TlhjzForm", OpenMixedPayment);
    RegisterWindowOpener("TgzdjzForm", OpenCreditBills);
    RegisterWindowOpener("TgzdjzForm.query", OpenCreditBillsFromQueries);
    // The registry isn't limited to opening windows; any callable without arguments fits. Code
    // elsewhere can trigger this one by its key without including the front desk header.
    RegisterWindowOpener("TgzdjzForm.refresh", RefreshCreditBills);
    // A new window that a command opens needs both steps: its creation in the right place above
    // and a key here. Windows created without a key, such as hyxxForm and the report windows, get
    // no entry from this function.
    RegisterWindowOpener("TcwzhglForm", OpenFinanceWindow);
}
