#pragma once
#include "platform/db/dberror.h"

#include <QDate>
#include <QString>
#include <QStringList>

// Numbers of checkout bills, counter sales, top-ups and stock documents: a two-letter prefix, the
// counting day as yyyymmdd and the day's sequence as four digits (ZD202403150007). Every number
// stored is recorded as a row of the prefix's counter table.

// A day's 9999 numbers of a prefix are used up. A DbError, so a guarded command that does not
// catch it still ends with nothing written; callers show message() with the error icon.
class DocumentNumberError : public DbError {
public:
    using DbError::DbError;
};

// The six counter tables, by prefix: ZD 结帐单号, PK 销售单号, JH 进货单号, TH 退货单号, DB 调拨单号,
// SY 损溢单号. The table is empty for any other prefix.
QString CounterTableOf(const QString &prefix);
const QStringList &DocumentPrefixes();

// The number the next document of the counting day gets. The date digits are those of the
// counting day even when prefixDate differs (a stock document dated back): numbering a past day's
// sequence under today's digits would hand out a number already issued today. Throws
// DocumentNumberError past the 9999th number, DbError for a table that is not the prefix's.
QString NextDocumentNumber(const QString &prefix, const QString &counterTable, const QDate &countingDay,
                           const QDate &prefixDate);
// Records an issued number in its counter table (the counting day at midnight).
void RecordDocumentNumber(const QString &counterTable, const QDate &countingDay, const QString &number);
// Next number and its counter row in one step, for the command that stores the document; run it
// inside the command's transaction so that the row goes or stays with the document.
QString IssueDocumentNumber(const QString &prefix, const QDate &countingDay);
