#pragma once
#include <QByteArray>
#include <QString>

// The text-message gateway speaks GBK. Characters GBK cannot hold become "?".
QByteArray ToGbk(const QString &text);
// Bytes that are not valid GBK become U+FFFD.
QString FromGbk(const QByteArray &bytes);
// The codec actually in use: "GBK", or "GB18030" (a superset) on a Qt build without GBK.
QString GbkCodecName();
