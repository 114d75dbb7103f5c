/*
 * Ties a command's writes and the reload of its lists into one transaction.
 */
#include "core/posting.h"

#include "core/norviDM.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"

void RefreshAfterFailure(const std::function<void()> &refresh) {
    try {
        refresh();
    } catch (const DbError &) {
        // the error being reported already says the command failed
    }
}

void PostAndShow(const std::function<void()> &post, const std::function<void()> &show) {
    try {
        // Declared inside the try so that it is gone, and the posting rolled back, before the
        // handler reads the lists again.
        Transaction tx(norviDMForm->mainADOC);
        post();
        show();
        tx.commit();
    } catch (const DbError &) {
        RefreshAfterFailure(show);
        throw;
    }
}
