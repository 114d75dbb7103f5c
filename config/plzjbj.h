#pragma once
#include "ui_plzjbj.h"

#include <QDialog>

// Batch creation of tables: a range of numbers with a mark before or after each.
class TplzjbjForm : public QDialog, public Ui::TplzjbjForm {
    Q_OBJECT
public:
    explicit TplzjbjForm(QWidget *parent = nullptr);

    void prepare();

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
};

extern TplzjbjForm *plzjbjForm;

// The table number for n: the mark before ("置前") or after it, n in plain decimal.
QString BatchTableNumber(const QString &mark, qint64 n, bool markBefore);
// Inserts the free tables first..last of one room type in one transaction, leaving out numbers that
// exist already; returns how many were left out.
int InsertBatchTables(const QString &mark, qint64 first, qint64 last, bool markBefore,
                      const QString &roomType, const QString &area);
// The most tables one batch creates.
inline constexpr int kMaxBatchTables = 1000;
