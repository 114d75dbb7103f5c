#pragma once
#include <QDateTime>

// [成本分析]: per goods code, what was sold over the period from the settled lines (room-fee,
// time-fee and minimum-spend lines left out), at what average price, cost and gross profit. Lines
// of goods no longer in [商品信息] are left out. Built in one transaction: a failed build leaves the
// previous one.
void BuildCostAnalysis(const QDateTime &begin, const QDateTime &end);
