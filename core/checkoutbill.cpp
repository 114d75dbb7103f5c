#include "core/checkoutbill.h"

#include "platform/db/connection.h"

void InsertCheckoutBill(const CheckoutBillRow &r, Connection *conn) {
    conn->execute("insert into [结帐单] ([帐单号],[餐台号],[押金],[消费金额],[优惠金额],[实收金额],[签单/抹零],"
                  "[签单人],[收款方式],[现金],[储值卡],[代金券],[信用卡],[信用卡号],[收款时间],[进店时间],"
                  "[收款人],[结帐状态],[当前状态],[会员编号],[会员姓名],[结帐备注]) values(:zdh,:cth,:yj,"
                  ":xfje,:yhje,:ssje,:jd,:jdr,:skfs,:xj,:czk,:djq,:xyk,:xykh,:sksj,:jdsj,:skr,:jzzt,:dqzt,"
                  ":hybh,:hyxm,:jzbz)",
                  {{"zdh", r.billNo},
                   {"cth", r.tableNo},
                   {"yj", r.deposit},
                   {"xfje", r.grossAmount},
                   {"yhje", r.discount},
                   {"ssje", r.received},
                   {"jd", r.signOff},
                   {"jdr", r.signer},
                   {"skfs", r.paymentKind},
                   {"xj", r.cash},
                   {"czk", r.card},
                   {"djq", r.voucher},
                   {"xyk", r.creditCard},
                   {"xykh", r.creditCardNo},
                   {"sksj", r.paidAt},
                   {"jdsj", r.enteredAt},
                   {"skr", r.cashier},
                   {"jzzt", r.status},
                   {"dqzt", r.presence},
                   {"hybh", r.memberNo},
                   {"hyxm", r.memberName},
                   {"jzbz", r.remark}});
}
