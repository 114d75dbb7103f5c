#pragma once
#include <QString>

// The two statements of the stock-alarm list; the window switches between them.
inline const QString kStockAlarmFullSql = QStringLiteral(
    "select [项目编码],[项目名称],[单位],[当前库存],[报警库存],[单位成本],([当前库存]*[单位成本]) as "
    "[库存总额],[项目类别] from [商品信息] where [是否参与库存计算]<>0 order by [项目编码]");
inline const QString kStockAlarmOnlySql = QStringLiteral(
    "select [项目编码],[项目名称],[单位],[当前库存],[报警库存],[单位成本],([当前库存]*[单位成本]) as "
    "[库存总额],[项目类别] from [商品信息] where [是否参与库存计算]<>0 and [当前库存]<=[报警库存] "
    "order by [项目编码]");
// The quantity a period's documents of one type moved for one item.
inline const QString kPeriodMovementSql = QStringLiteral(
    "select sum([数量]) from [单据明细] where [时间]>=:time1 and [时间]<=:time2 and [项目编码]=:xmbm "
    "and [单据类型]=:djlx");
