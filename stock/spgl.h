#pragma once
#include "ui_spgl.h"

#include <QDialog>

class TStockDocForm;

// The goods window: the entry to stock keeping. Each button checks the right named by its caption
// once, then prepares its window and shows it over this one.
class TspglForm : public QDialog, public Ui::TspglForm {
    Q_OBJECT
public:
    explicit TspglForm(QWidget *parent = nullptr);

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn8Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

private:
    void openDocument(const QString &right, TStockDocForm *form);
    void openRegistered(const QString &right, const QString &key);
};

extern TspglForm *spglForm;

// The main window's 商品管理: the goods window, with no right of its own.
void OpenGoodsWindow();

class Dataset;
// The document query's 明细: the stored document of the header's current row in its own window,
// read-only. False (nothing shown) for a type that is no stock document.
bool ShowStoredStockDocument(Dataset *header);
