#pragma once
#include "ui_bjjflx.h"

#include <QDialog>
#include <QString>
#include <QVector>

class Dataset;

// One time segment as the editor shows it: the list entries ("08:00:00") and the box texts.
struct BillingSegmentEntry {
    QString start;
    QString end;
    QString hours;
    QString price;
};

// The display summary stored in [计费单位(小时)]: "00-12点每1小时10元;12-24点每2小时15元;".
QString BillingUnitText(const QVector<BillingSegmentEntry> &segments);

// The billing-type editor: a flat amount for the first minutes, then up to four time-of-day
// segments from 00:00 to 24:00, each with its own price per unit of hours.
class TbjjflxForm : public QDialog, public Ui::TbjjflxForm {
    Q_OBJECT
public:
    explicit TbjjflxForm(QWidget *parent = nullptr);

    bool tjbz = false; // true: adding a type; false: changing the selected one

    // The opening states: a blank type, or the selected row of the billing grid.
    void prepareAdd();
    void prepareChange(Dataset *row);

    // Segment n (1 to 4): its lists and boxes, and whether it takes part.
    bool segmentPresent(int n) const;
    QComboBox *startList(int n) const;
    QComboBox *endList(int n) const;
    QLineEdit *hourBox(int n) const;
    QLineEdit *priceBox(int n) const;

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
    void CheckBox1Change();
    void CheckBox2Click();
    void CheckBox3Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void Edit11Exit();
    // the operator's picks in the segment lists
    void ComboBox2Change();
    void ComboBox3Change();
    void ComboBox4Change();
    void ComboBox5Change();
    void ComboBox6Change();
    void ComboBox7Change();

private:
    QWidget *segmentRow(int n) const;
    int hourOf(QComboBox *list) const; // the hour an entry stands for; -1 without selection
    void setHour(QComboBox *list, int hour);
    void addSegment(int n);
    void dropSegment(int n);
    void clearSegments();
};

extern TbjjflxForm *bjjflxForm;
