#include "app/forms.h"

#include "core/login.h"
#include "core/main.h"
#include "core/srf.h"

// Windows of later subsystems join this list in their place of the order.
void CreateForms() {
    LoginForm = new TLoginForm;
    mainForm = new TmainForm;
    srfForm = new TsrfForm;
}
