#pragma once
#include <QString>

// The stored-value top-up opened from checkout when the card's balance does not cover the payment:
// shows the top-up dialog for the member (its checkout mode) and returns the card's new balance once
// a top-up is stored, or a negative number when none was.
double OpenCheckoutTopUp(const QString &memberNo);
