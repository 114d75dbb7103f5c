#include "app/appsetup.h"
#include "app/forms.h"
#include "core/login.h"
#include "core/norviDM.h"
#include "core/splash.h"
#include "core/srf.h"
#include "platform/db/dberror.h"
#include "platform/sys/instancelock.h"
#include "platform/sys/inifile.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"

#include <QApplication>

int main(int argc, char **argv) {
    // Without TZ the C library reads the zone file again at every local-time conversion, and the
    // minute's re-pricing converts thousands of stored times.
    if (!qEnvironmentVariableIsSet("TZ")) qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    SetUpApplication();

    // Held until the program ends; the system frees it should the program die.
    InstanceLock instanceLock(DatabasePath());
    if (!LockDatabaseForRun(instanceLock)) return 1;

    splashForm = new TsplashForm;
    splashForm->show();
    splashForm->repaint();
    QApplication::processEvents();

    norviDMForm = new TnorviDMForm;
    SetGuardConnection(norviDMForm->mainADOC);
    try {
        OpenMainConnection();
        CreateForms();
    } catch (const DbError &e) {
        ShowDbError(e.message());
        return 1;
    }

    g_inputMethodName = IniFile(programIniPath()).readString("norvi", "Input");
    ApplyInputMethod(g_inputMethodName);

    LoginForm->show();
    LoginForm->raise();
    LoginForm->activateWindow();
    const int rc = app.exec();
    // The statements go while the windows whose grids show them and the application still exist.
    delete norviDMForm;
    norviDMForm = nullptr;
    return rc;
}
