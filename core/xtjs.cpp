/*
 * Shows a fixed description of the product in a modal window with a single close button. The text
 * is set once in the constructor, and nothing is read from the database.
 */
#include "core/xtjs.h"

#include "platform/ui/messages.h"

TxtjsForm *xtjsForm = nullptr;

TxtjsForm::TxtjsForm(QWidget *parent) : QDialog(parent) {
    setupUi(this);
    setObjectName("xtjsForm");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    QFont title = Label1->font();
    // Enlarges relative to the font from the form, so a changed base size carries over.
    title.setPointSize(title.pointSize() + 4);
    title.setBold(true);
    Label1->setFont(title);
    // Adjacent literals join into one string; only the \n\n pairs separate paragraphs.
    Memo1->setPlainText(QStringLiteral(
        "Velmo咖啡厅管理系统是为咖啡厅、茶楼和小型餐厅设计的前台与后台管理软件。\n\n"
        "前台：以台位图显示每个餐台和包间的状态，开单、点单、退单、赠送、转台、并单，"
        "按时间计算包间费，支持最低消费、会员折扣、挂帐、免单，以及现金、代金券、信用卡、储值卡和混合付款结帐"
        "，"
        "并可打印58毫米小票。\n\n"
        "会员：会员档案与储值卡、充值、转帐、换卡、积分兑换、生日提醒和短信通知。\n\n"
        "库存：商品、仓库与供货商，进货、退货、调拨、报损报溢单据，库存查询、报警和成本毛利分析。\n\n"
        "查询与财务：收银、消费、结帐、服务生提成、商品销售、营业日报和月报，收入支出帐与经营情况表。\n\n"
        "系统：操作人员及权限、交班管理、数据备份、恢复、压缩与清理，退出时自动备份。"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TxtjsForm::BitBtn1Click() {
    close();
}

void OpenIntroWindow() {
    ShowModal(xtjsForm);
}
