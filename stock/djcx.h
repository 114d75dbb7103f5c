#pragma once
#include "ui_djcx.h"

#include <QDialog>

// The stock documents of a period with their lines, payments and receipts against a document, and
// on the second page the document lines entered in a period with the document of each.
class TdjcxForm : public QDialog, public Ui::TdjcxForm {
    Q_OBJECT
public:
    explicit TdjcxForm(QWidget *parent = nullptr);

    // The opening state: today's documents and today's lines, the first page.
    void prepare();

    // The lines of the header grid's current row; the header of the goods grid's current line.
    void loadLines();
    void loadDocument();

public Q_SLOTS:
    void BitBtn1Click(); // also a change of ComboBox1
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn6Click();
    void BitBtn7Click(); // also a change of ComboBox2
    void BitBtn9Click();

protected:
    void done(int r) override;

private:
    void payOrReceive(bool payment);
    bool m_open = false; // between the opening and the closing
};

extern TdjcxForm *djcxForm;

// "单据查询" of the goods window (its right already checked).
void OpenDocumentQuery();

// The window that shows a stored document read-only, by the document's type ("TcgjhForm.view" for
// a purchase, ...); empty for a type that has none. The viewer reads the header from the current
// row of ADOQ_djhz and the lines from ADOQ_djhzmx.
QString DocumentViewerKey(const QString &type);
