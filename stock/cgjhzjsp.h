#pragma once
#include "ui_cgjhzjsp.h"

#include <QDialog>

// The goods picker: stock-tracked goods taken one by one into a basket, then added to the document
// all at once.
class TcgjhzjspForm : public QDialog, public Ui::TcgjhzjspForm {
    Q_OBJECT
public:
    explicit TcgjhzjspForm(QWidget *parent = nullptr);

    int zjms = 0; // 1 purchase, 2 purchase return, 3 transfer, loss or overflow

    // Opening from a document window's 添加 button: the mode and the captions of that window.
    void prepare(int mode, const QString &takeCaption, const QString &basketCaption);

public Q_SLOTS:
    void Edit1Change();
    void BitBtn1Click(); // also a double click on a goods row
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();

protected:
    void done(int r) override;

private:
    // Price, name and a quantity of 1 of the goods row in hand, by mouse and by keyboard alike.
    void followCurrentRow();
};

extern TcgjhzjspForm *cgjhzjspForm;
