/*
 * Opens the business query windows from one hub of eight buttons. Seven of them go through
 * openQuery, which checks the operator's right, runs that window's Prepare function and then shows
 * the window modally; the eighth opens a registered window by name. The Prepare functions reset
 * shared window objects, which keep their boxes and tabs from the last use, and mostly run the
 * queries by calling the windows' click methods directly. They show nothing themselves, but need
 * those windows and norviDMForm to exist already.
 */
#include "reports/yycx.h"

#include "core/norviDM.h"
#include "core/rights.h"
#include "core/windowopeners.h"
#include "platform/ui/guard.h"
#include "platform/ui/messages.h"
#include "platform/ui/waitcursor.h"
#include "reports/bkxfmx.h"
#include "reports/fwstccx.h"
#include "reports/jzdcx.h"
#include "reports/lbxxcx.h"
#include "reports/spxftj.h"
#include "reports/symxcx.h"
#include "reports/yybb.h"

#include <QSignalBlocker>
#include <QStyle>

#include <optional>

using namespace querywindow;

TyycxForm *yycxForm = nullptr;

TyycxForm::TyycxForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("yycxForm");
    // Without the customize hint the window manager adds its own boxes; a minimised hub would leave the
    // program blocked behind it.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(342, 234);
    // A painted background and rounded buttons with an icon each, in place of the picture.
    setStyleSheet("TyycxForm { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f6e7cf, "
                  "stop:1 #c89b63); }"
                  "QPushButton { border: 1px solid #7a5230; border-radius: 12px; background: "
                  "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fffaf2, stop:1 #e9cfa8); color: #4a2e14; "
                  "font-weight: bold; text-align: left; padding-left: 10px; }"
                  "QPushButton:hover { background: #fff3de; } QPushButton:pressed { background: #d9b27d; }");
    // Paired by position with the button list below, eight of each; a ninth button without an icon
    // here would make i read past the array.
    const QStyle::StandardPixmap icons[] = {QStyle::SP_FileDialogDetailedView,
                                            QStyle::SP_FileDialogListView,
                                            QStyle::SP_FileDialogContentsView,
                                            QStyle::SP_DirHomeIcon,
                                            QStyle::SP_DriveHDIcon,
                                            QStyle::SP_FileDialogInfoView,
                                            QStyle::SP_FileIcon,
                                            QStyle::SP_MessageBoxWarning};
    int i = 0;
    for (QPushButton *b : {fcShapeBtn1, fcShapeBtn2, fcShapeBtn3, fcShapeBtn4, fcShapeBtn5, fcShapeBtn6,
                           fcShapeBtn7, fcShapeBtn8}) {
        b->setFixedSize(140, 40);
        b->setIcon(style()->standardIcon(icons[i++]));
        b->setIconSize(QSize(22, 22));
    }
    auto on = [this](QPushButton *b, void (TyycxForm::*slot)()) {
        connect(b, &QPushButton::clicked, this, Guarded([this, slot] { (this->*slot)(); }));
    };
    on(fcShapeBtn1, &TyycxForm::fcShapeBtn1Click);
    on(fcShapeBtn2, &TyycxForm::fcShapeBtn2Click);
    on(fcShapeBtn3, &TyycxForm::fcShapeBtn3Click);
    on(fcShapeBtn4, &TyycxForm::fcShapeBtn4Click);
    on(fcShapeBtn5, &TyycxForm::fcShapeBtn5Click);
    on(fcShapeBtn6, &TyycxForm::fcShapeBtn6Click);
    on(fcShapeBtn7, &TyycxForm::fcShapeBtn7Click);
    on(fcShapeBtn8, &TyycxForm::fcShapeBtn8Click);
}

void PrepareTakingsQuery() {
    TsymxcxForm *f = symxcxForm;
    {
        // Clearing and refilling moves the box's current index; unblocked, that would reach its
        // listeners as if the operator had chosen a cashier.
        const QSignalBlocker block(f->ComboBox1);
        f->ComboBox1->clear();
        f->ComboBox1->addItem("所有收银员");
        Dataset *list = norviDMForm->ADODS_list;
        list->close();
        list->setCommandText("select [操作人员] from [操作人员] order by rowid");
        list->open();
        for (list->first(); !list->eof(); list->next())
            f->ComboBox1->addItem(list->fields(0).asString());
        // ADODS_list is shared, and the cost analysis fills its category box through it too, so it
        // is closed once read and given its command text anew before each use.
        list->close();
        f->ComboBox1->setCurrentIndex(0);
    }
    f->ComboBox2->setCurrentIndex(0);
    f->period().presetToday();
    f->SpeedButton1Click();
}

void PrepareGuestConsumption() {
    TbkxfmxForm *f = bkxfmxForm;
    f->period().presetToday();
    for (QComboBox *c : {f->ComboBox1, f->ComboBox2, f->ComboBox3})
        c->setCurrentIndex(0);
    f->Edit1->clear();
    f->Edit2->clear();
    Dataset *live = norviDMForm->ADODS_zdxf;
    // Closed first and then opened, so the live list is read anew instead of showing the rows of
    // the last visit.
    CloseList(live);
    live->open();
    f->applyLiveLayout();
    f->SpeedButton4Click();
    f->PageControl1->setCurrentIndex(0);
}

void PrepareCheckoutBillQuery() {
    jzdcxForm->period().presetToday();
    jzdcxForm->Edit1->clear();
    jzdcxForm->SpeedButton1Click();
}

// Sets no period here; the window starts with whatever showEmpty() leaves.
void PrepareCommissionQuery() {
    fwstccxForm->showEmpty();
}

void PrepareGoodsSales() {
    TspxftjForm *f = spxftjForm;
    f->summaryPeriod().presetToday();
    f->linesPeriod().presetToday();
    f->Edit1->clear();
    f->Edit2->clear();
    f->SpeedButton1Click();
    f->SpeedButton4Click();
    f->PageControl1->setCurrentIndex(0);
}

void PrepareGuestInformation() {
    TlbxxcxForm *f = lbxxcxForm;
    f->period(1).presetToday();
    f->period(2).presetToday();
    for (QLineEdit *e : {f->Edit1, f->Edit2, f->Edit3, f->Edit4})
        e->clear();
    for (Dataset *ds : {norviDMForm->ADODS_zdkr, norviDMForm->ADODS_ldkr}) {
        CloseList(ds);
        ds->open();
    }
    f->filterPage(1);
    f->filterPage(2);
    f->applyLayouts();
    f->PageControl1->setCurrentIndex(0);
}

void PrepareBusinessReport() {
    TyybbForm *f = yybbForm;
    f->period().presetToday();
    // The monthly dates are copied from DateEdit1, so presetToday() has to come first; both ends
    // get the same day, which makes a one-day range.
    f->DateEdit3->setDate(f->DateEdit1->date());
    f->DateEdit4->setDate(f->DateEdit1->date());
    // Reset before the queries: the click methods read these buttons through dailyState() and
    // monthlyState(), and a state left checked would narrow the first lists.
    f->RadioButton1->setChecked(true);
    f->RadioButton5->setChecked(true);
    f->SpeedButton1Click();
    f->SpeedButton3Click();
    f->PageControl1->setCurrentIndex(0);
}

namespace {
// The right named by the button's caption; then the window prepared for today and shown.
void openQuery(QPushButton *button, void (*prepare)(), QDialog *form, bool wait) {
    // The caption is the key of the right, so rewording a button changes which right is asked for.
    if (!CheckOperatorRight(button->text())) return;
    {
        // The hourglass goes before the window shows.
        std::optional<WaitCursor> cursor;
        // A filled optional gives the cursor back at the closing brace, also when prepare()
        // throws; in that case ShowModal is not reached and the half-prepared window is not shown.
        if (wait) cursor.emplace();
        prepare();
    }
    ShowModal(form);
}
} // namespace

void TyycxForm::fcShapeBtn1Click() {
    openQuery(fcShapeBtn1, PrepareTakingsQuery, symxcxForm, false);
}
void TyycxForm::fcShapeBtn2Click() {
    openQuery(fcShapeBtn2, PrepareGuestConsumption, bkxfmxForm, false);
}
void TyycxForm::fcShapeBtn3Click() {
    openQuery(fcShapeBtn3, PrepareCheckoutBillQuery, jzdcxForm, false);
}
void TyycxForm::fcShapeBtn4Click() {
    openQuery(fcShapeBtn4, PrepareCommissionQuery, fwstccxForm, false);
}
void TyycxForm::fcShapeBtn5Click() {
    // This and fcShapeBtn7 pass true for the hourglass: each of their preparations runs two
    // queries before the window shows.
    openQuery(fcShapeBtn5, PrepareGoodsSales, spxftjForm, true);
}
void TyycxForm::fcShapeBtn6Click() {
    openQuery(fcShapeBtn6, PrepareGuestInformation, lbxxcxForm, false);
}
void TyycxForm::fcShapeBtn7Click() {
    openQuery(fcShapeBtn7, PrepareBusinessReport, yybbForm, true);
}
void TyycxForm::fcShapeBtn8Click() {
    // The credit-bill window checks 已挂帐单结帐 itself before it settles a bill.
    if (!CheckOperatorRight(fcShapeBtn8->text())) return;
    // Reached by its registered name alone, so this window is neither prepared nor included here.
    OpenRegisteredWindow("TgzdjzForm.query");
}

// The hub itself asks for no right; each button asks for its own.
void OpenBusinessQueries() {
    ShowModal(yycxForm);
}
