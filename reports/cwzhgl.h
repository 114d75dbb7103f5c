#pragma once
#include "ui_cwzhgl.h"

#include <QDialog>

class QMenu;
class QAction;
class Dataset;

// The finance window: the income and expense entries per item, the business statement of a
// period beside the running totals, and the receivables and payables of the stock documents.
class TcwzhglForm : public QDialog, public Ui::TcwzhglForm {
    Q_OBJECT
public:
    explicit TcwzhglForm(QWidget *parent = nullptr);

    QMenu *PopupMenu1;
    QAction *N1;
    QAction *N2;

    // The opening state: today's entries, empty statement and documents, the first page.
    void FormCreate();
    // The entry summary of a period and type ("全部项目", "费用", "收入"); with `detail` the caption
    // bar and the detail grid follow the first summary row.
    void RebuildEntrySummary(const QDate &start, const QDate &end, const QString &type, bool detail = true);
    // The detail grid of the statement: which query DS_jyqkmx shows now.
    Dataset *statementDetail() const { return m_detail; }

public Q_SLOTS:
    void BitBtn5Click();
    void ComboBox1Change();
    void DBGrid1CellClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton4Click();
    void N1Click();
    void N2Click();
    void SpeedButton7Click();
    void DBGrid3CellClick();
    void SpeedButton3Click();
    void SpeedButton10Click();
    void DBGrid5CellClick();
    void SpeedButton8Click();
    void SpeedButton5Click();
    void FormClose();

protected:
    void done(int r) override;

private:
    void loadEntryDetail(const QString &item);
    void loadDocumentLines();
    void showDetail(Dataset *query, const QVariant &from, const QVariant &to, const QString &item = {});
    void emptyDetail();
    bool m_open = false;
    Dataset *m_detail = nullptr;
};

extern TcwzhglForm *cwzhglForm;

// "财务管理" of the main window (its right already checked; the hourglass on).
void OpenFinanceWindow();
