#include "members/checkouttopup.h"

// Placeholder until the top-up dialog is built.
double OpenCheckoutTopUp(const QString &) {
    return -1;
}
