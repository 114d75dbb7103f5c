#include "core/schema.h"

#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/sys/password.h"

#include <QDir>
#include <QFileInfo>

namespace {
// T Text, L Long, D Double, B Yes/No, DT Date/Time, A AutoNumber
TableDef table(const QString &name, const QString &columns, bool work = false) {
    // The work flag is stored with the table and later keeps CreateSchema from indexing it.
    TableDef t{name, {}, work};
    // Commas separate the columns, so a column name cannot contain one.
    for (const QString &item : columns.split(',', Qt::SkipEmptyParts)) {
        const QString s = item.trimmed();
        // The last blank splits name from type, so brackets, slashes or even blanks in the name do
        // no harm: "计费单位(小时) T" gives the name 计费单位(小时) and the type T.
        const int sp = s.lastIndexOf(' ');
        const QString col = s.left(sp).trimmed();
        const QString ty = s.mid(sp + 1);
        // T has no branch of its own below. It stays at this default, and so does a mistyped type
        // letter, without an error.
        ColType type = ColType::Text;
        if (ty == "L")
            type = ColType::Long;
        else if (ty == "D")
            type = ColType::Double;
        else if (ty == "B")
            type = ColType::YesNo;
        else if (ty == "DT")
            type = ColType::DateTime;
        else if (ty == "A")
            type = ColType::AutoNumber;
        t.columns.push_back({col, type});
    }
    return t;
}

// The order of this list is the order in which tables are created and indexes numbered. A type
// belongs to one table's column, not to its name: 打折比例 is text in 顾客消费 but a double in 员工提成, so
// code moving values between tables must mind the conversion.
QVector<TableDef> buildTables() {
    // Shared by the six number tables. Both columns get an index in CreateSchema, 单据号 through the
    // list of names and 开单日期 through the list of dated columns, so renaming one here means
    // changing it there too.
    const QString counter = QStringLiteral("开单日期 DT, 单据号 T");
    const QString itemTypes = QStringLiteral("编号 A, 类型名称 T, 附加说明 T");
    // Keeps 临时货单 and 临时新增货单 identical in layout.
    const QString goodsLines =
        QStringLiteral("项目编码 T, 项目名称 T, 单位 T, 单价 D, 数量 D, 金额 D, 当前时间 DT");
    // Relations between tables rest on equal values, such as 帐单号 in 顾客开单 and 顾客消费; no foreign keys
    // are declared, so the database itself does not enforce them.
    return {
        // application core
        table("操作人员", "操作人员 T, 操作密码 T"),
        table("工作人员操作权限", "操作人员 T, 系统功能类别 T, 系统功能名称 T, 操作权限 B"),
        table("操作权限集合表", "系统功能类别 T, 系统功能名称 T"),
        table("用户信息", "用户名称 T, 联系电话 T, 电子邮箱 T, 公司网址 T, 联系地址 T"),
        table("交班信息", "交班时间 DT, 交班员工 T, 接班员工 T, 交接金额 D, 本班收款金额 D, 上交营业款 D, "
                          "下放营业款 D, 签单金额 D"),
        // venue configuration
        table("包间类型",
              "编号 A, 房间类型 T, 最低消费 D, 标准计费方式 T, 容纳人数 L, 计费2 T, 计费3 T, 计费4 T"),
        table("包间信息", "编号 A, 餐台号 T, 房间类型 T, 餐台状态 T, 所在区域 T"),
        table("包间计费类型", "计费类型 T, 计费单位(小时) T, 计费时间片(分钟) L, 进店后多久开始计费(分钟) L, "
                              "进店后金额 D, 不足计费单位的计费方法 T, 费用封顶 B, 封顶金额 D, 费用取整 B, "
                              "四舍五入 B, 全额收取 B, 半小时收取 B"),
        table("计费时间段", "计费类型 T, 时间1 L, 时间2 L, 小时基数 L, 小时金额 D"),
        table("商品类别", "类别编号 T, 类别名称 T"),
        table("商品信息",
              "项目编码 T, 项目名称 T, 预售单价 D, 单位成本 D, 项目类别 T, 单位 T, 是否参与库存计算 B, "
              "当前库存 D, 销售总数 D, 报警库存 D, 提成比例/金额 D, 提成类别 L, 是否允许兑换 B, "
              "兑换积分 L, 不最低消费 B, 不打折 B"),
        table("套餐商品", "套餐编号 T, 项目编号 T, 项目名称 T, 单价 D"),
        table("会员等级", "会员等级 T, 初始积分 L, 商品打折 D, 房间费打折 D, 限制使用 B, 限制次数 L"),
        table("服务生设置",
              "编号 A, 姓名 T, 性别 T, 服务级别 T, 联系电话 T, 身份证号 T, 计薪日期 DT, 描述 T"),
        table("服务生等级", "等级编号 T, 服务级别 T"),
        table("全场打折", "全场打折 B, 打折比率 D, 任意打折 B, 四舍五入 B"),
        table("会员设置", "启用积分 B, 消费积分 D, 启用比例 B, 折对比例 D, 启用提醒 B, 生日提醒 L"),
        table("节日", "编号 A, 节日类型 T, 日期 T, 节日名称 T"),
        // front desk
        table("顾客开单",
              "编号 A, 餐台号 T, 宾客姓名 T, 计费类型 T, 押金金额 D, 消费金额 D, 帐单号 T, 进店时间 DT, "
              "离店时间 DT, 当前状态 T, 结帐单号 T, 开单员工 T, 备注 T"),
        table("顾客消费",
              "编号 A, 帐单号 T, 餐台号 T, 项目编码 T, 消费项目 T, 项目单价 T, 打折比例 T, 消费数量 T, "
              "消费金额 D, 服务生 T, 消费时间 DT, 记帐人 T"),
        table("结帐单",
              "帐单号 T, 餐台号 T, 押金 D, 消费金额 D, 优惠金额 D, 实收金额 D, 签单/抹零 D, 签单人 T, "
              "收款方式 T, 现金 D, 储值卡 D, 代金券 D, 信用卡 D, 信用卡号 T, 收款时间 DT, 进店时间 DT, "
              "收款人 T, 结帐状态 T, 当前状态 T, 会员编号 T, 会员姓名 T, 结帐备注 T"),
        table("结帐清单", "帐单号 T, 餐台号 T, 项目编码 T, 消费项目 T, 项目单价 T, 打折比例 T, 消费数量 T, "
                          "应收金额 D, 入帐时间 DT, 消费结束时间 DT, 记帐人 T, 服务生 T"),
        table("员工提成",
              "员工姓名 T, 服务项目 T, 提成比例 D, 数量 D, 消费金额 D, 打折比例 D, 提成类别 L, 餐台号 T, "
              "帐单号 T, 服务时间 DT, 标记编号 L"),
        table("预订包间",
              "编号 A, 预订状态 T, 房间类型 T, 餐台编号 T, 会员编号 T, 宾客姓名 T, 联系电话 T, 公司名称 T, "
              "预订单号 T, 预抵时间 DT, 预离时间 DT, 保留时间 DT, 预订时间 DT, 备注 T"),
        table("代金券", "编号 A, 代金券编号 L, 票面金额 D, 发放时间 DT, 是否有效 T, 说明 T"),
        table("结帐单号", counter),
        table("销售单号", counter),
        // members and text messages
        table("会员信息",
              "会员编号 T, 会员姓名 T, 性别 T, 会员卡类型 T, 储值卡余额 D, 储值卡打折 B, 会员等级 T, "
              "当前积分 L, 消费积分 B, 累计消费金额 D, 密码 T, 生日 DT, 生日格式 T, 电话 T, 登记日期 DT, "
              "当前状态 T, 永久会员 B, 有效日期 DT, 备注 T, 照片 T"),
        table("会员充值", "会员编号 T, 会员姓名 T, 充值时间 DT, 本次充值金额 D, 折兑后金额 D, 收款人 T"),
        table("会员转帐", "会员编号 T, 会员姓名 T, 转帐类型 T, 转帐金额 D, 转帐时间 DT, 经手人 T"),
        table("兑换商品记录",
              "编号 A, 会员编号 T, 会员姓名 T, 兑换时间 DT, 项目编码 T, 项目名称 T, 兑换数量 L, "
              "兑换分数 L, 剩余积分 L"),
        table("短信设置", "消费短信 B, 充值短信 B"),
        // stock and purchasing
        table("仓库信息", "仓库编号 T, 仓库名称 T"),
        table("商品库存", "项目编码 T, 仓库名称 T, 数量 D"),
        table("供货商", "单位编号 T, 单位名称 T, 联系人 T, 联系电话 T, 联系地址 T, 备注 T"),
        table("单据汇总",
              "日期 DT, 单号 T, 类型 T, 单位名称 T, 经手员工 T, 应付帐款 D, 已付帐款 D, 应收帐款 D, "
              "已收帐款 D, 记录人 T, 登记时间 DT, 备注 T"),
        table("单据明细",
              "货单编号 T, 单据类型 T, 项目编码 T, 项目名称 T, 单位 T, 单价 D, 数量 D, 金额 D, 时间 DT, "
              "单位名称 T"),
        table("进货单号", counter),
        table("退货单号", counter),
        table("调拨单号", counter),
        table("损溢单号", counter),
        // business queries and finance
        table("费用项目", itemTypes),
        table("收入项目", itemTypes),
        table("费用收入", "日期 DT, 项目名称 T, 项目类型 T, 金额 D, 经办人 T, 操作员 T, 备注 T"),
        // work tables
        table("生日提醒", "会员生日 DT, 会员编号 T, 会员姓名 T, 会员电话 T, 会员等级 T", true),
        table("选择预订宾客", "选中要开单的宾客 B, 宾客姓名 T, 预抵时间 DT, 联系电话 T, 编号 L", true),
        table("临时套餐信息", "项目编号 T, 项目名称 T, 单价 D", true),
        table("新增消费",
              "帐单号 T, 餐台号 T, 消费项目 T, 单价 D, 数量 D, 金额 D, 服务生 T, 消费时间 DT, 记帐人 T",
              true),
        table("临时结帐单",
              "编号 L, 餐台号 T, 项目编码 T, 消费项目 T, 项目单价 T, 打折比例 T, 消费数量 T, "
              "消费金额 D, 服务生 T, 消费时间 DT, 记帐人 T",
              true),
        table("快餐外卖", "项目编码 T, 项目名称 T, 单价 D, 打折比例 D, 数量 D, 金额 D, 记帐人 T, 入帐时间 DT",
              true),
        table("合并区1", "帐单号 T, 餐台号 T, 进店时间 DT", true),
        table("合并区2", "帐单号 T, 餐台号 T, 进店时间 DT", true),
        table("临时预订单", "预订类型 T, 预订餐台 T", true),
        table("所有员工", "员工姓名 T", true),
        table("临时提成", "员工姓名 T, 提成金额 D", true),
        table("临时兑换商品", "项目编码 T, 项目名称 T, 数量 L, 兑换积分 L", true),
        table("临时货单", goodsLines, true),
        table("临时新增货单", goodsLines, true),
        table("成本分析",
              "项目类别 T, 项目编码 T, 项目名称 T, 单位 T, 单位成本 D, 平均售价 D, 销售数量 D, 销售成本 D, "
              "销售金额 D, 毛利 D, 是否参与库存计算 B",
              true),
        table("员工提成汇总", "员工姓名 T, 提成金额 D", true),
        table("员工提成明细", "服务时间 DT, 服务项目 T, 提成类型 T, 消费总额 D, 提成比例 D, 提成金额 D",
              true),
        table("月营业报表",
              "结算日期 T, 消费金额 D, 优惠金额 D, 实收金额 D, 签单/抹零 D, 现金 D, 储值卡 D, 代金券 D, "
              "信用卡 D",
              true),
        table("商品消费汇总", "消费项目 T, 销售数量 D, 销售单价 D, 销售金额 D", true),
        table("费用收入汇总", "项目名称 T, 总金额 D, 项目类型 T, 附加说明 T", true),
        table("经营情况", "项目名称 T, 发生金额(元) T, 累计金额(元) T", true),
    };
}

// Table and column names hold characters such as the slash in 签单/抹零 or the brackets in 发生金额(元),
// which SQL accepts only inside a quoted identifier. A quote within the name is doubled so that it
// cannot end the identifier early.
QString quote(const QString &name) {
    return '"' + QString(name).replace('"', "\"\"") + '"';
}
} // namespace

// The list is never changed after it is built, so references to it and pointers from FindTableDef
// stay valid while the program runs.
const QVector<TableDef> &DatabaseTables() {
    static const QVector<TableDef> tables = buildTables();
    return tables;
}

// Compares names exactly and returns null for an unknown table, which the caller has to test for.
const TableDef *FindTableDef(const QString &name) {
    for (const TableDef &t : DatabaseTables())
        if (t.name == name) return &t;
    return nullptr;
}

// The text returned follows the quoted column name in CREATE TABLE, so it may carry a default or a
// constraint besides the type.
QString ColumnDeclaration(ColType type) {
    switch (type) {
    case ColType::Text:
        // NOCASE makes comparisons, sorting and indexes on the column ignore the case of ASCII
        // letters, so codes such as a1 and A1 match.
        return QStringLiteral("TEXT COLLATE NOCASE");
    case ColType::Long:
        return QStringLiteral("INTEGER");
    case ColType::Double:
        return QStringLiteral("REAL");
    case ColType::YesNo:
        // An insert that leaves the column out stores false instead of null.
        return QStringLiteral("BOOLEAN DEFAULT 0");
    case ColType::DateTime:
        return QStringLiteral("DATETIME");
    case ColType::AutoNumber:
        // The column becomes the table's row id, and AUTOINCREMENT keeps numbers of deleted rows
        // from being given out again. Since this declares the primary key, a table can have only
        // one such column.
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

const QVector<QPair<QString, QString>> &RightsCatalogue() {
    static const QVector<QPair<QString, QString>> rights = [] {
        QVector<QPair<QString, QString>> r;
        // Blanks separate the names, so a right's name cannot contain one. The call for 系统维护
        // yields six pairs, each with that group.
        auto add = [&](const QString &group, const QString &names) {
            for (const QString &n : names.split(' ', Qt::SkipEmptyParts))
                r.push_back({group, n});
        };
        add("系统维护", "操作权限 数据备份 数据恢复 数据压缩 数据清理 系统设置");
        add("前台营业",
            "顾客开单 宾客结帐 吧台销售 更换餐台 修改登记 餐台状态 合并帐单 已挂帐单结帐 代金券管理");
        add("财务管理", "财务管理");
        // The group 前台营业 is named a second time because the catalogue is a flat ordered list: 预订管理
        // comes after 财务管理 and is not merged with the earlier names of its group.
        add("前台营业", "预订管理");
        add("会员管理", "添加会员 修改会员 删除会员 会员充值 会员转帐 兑换商品 改密码 会员补卡");
        add("库存管理", "采购进货 采购退货 库存调拨 报损报溢 单据查询 库存查询 成本分析 库存报警 商品设置 "
                        "供货商信息 仓库设置");
        add("营业查询", "收银明细查询 宾客消费明细 结帐单查询 服务生提成查询 商品消费统计 营业报表 "
                        "来宾信息查询 挂帐单查询");
        return r;
    }();
    return rights;
}

void CreateSchema(Connection *conn) {
    Transaction tx(conn);
    for (const TableDef &t : DatabaseTables()) {
        QStringList cols;
        for (const ColumnDef &c : t.columns)
            cols << quote(c.name) + ' ' + ColumnDeclaration(c.type);
        conn->execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(quote(t.name), cols.join(", ")));
    }
    // Lookups by these columns must not scan tables that grow with the business.
    static const QStringList indexed = {"帐单号",   "餐台号",   "计费类型",  "会员编号", "项目编码",
                                        "操作人员", "货单编号", "单号",      "单据号",   "套餐编号",
                                        "标记编号", "餐台编号", "代金券编号"};
    static const QStringList dated = {"结帐单:收款时间",   "结帐单:进店时间",   "结帐清单:入帐时间",
                                      "单据汇总:日期",     "单据明细:时间",     "会员充值:充值时间",
                                      "会员转帐:转帐时间", "费用收入:日期",     "员工提成:服务时间",
                                      "交班信息:交班时间", "预订包间:保留时间", "结帐单号:开单日期",
                                      "销售单号:开单日期", "进货单号:开单日期", "退货单号:开单日期",
                                      "调拨单号:开单日期", "损溢单号:开单日期"};
    int n = 0;
    for (const TableDef &t : DatabaseTables()) {
        if (t.work) continue;
        for (const ColumnDef &c : t.columns) {
            // The operators' list is read in table order, which an index on the name would change.
            const bool byName =
                indexed.contains(c.name) && c.type != ColType::AutoNumber && t.name != "操作人员";
            const bool byDate = dated.contains(t.name + ':' + c.name);
            if (byName || byDate)
                conn->execute(QStringLiteral("CREATE INDEX idx_%1 ON %2 (%3)")
                                  .arg(++n)
                                  .arg(quote(t.name), quote(c.name)));
        }
    }
    tx.commit();
}

// Expects freshly created, empty tables: the inserts do not look for existing rows, so a second
// run would add everything again.
void InsertRequiredRows(Connection *conn, const QString &superUserPassword) {
    Transaction tx(conn);
    // The name must stay equal to kSuperUser in core/rights.cpp, which lets this operator through
    // without a lookup; that is why no rows go into 工作人员操作权限. The password is stored as the result
    // of HashPassword, not as typed.
    conn->execute("insert into [操作人员] ([操作人员],[操作密码]) values ('超级用户', :mm)",
                  {{"mm", HashPassword(superUserPassword)}});
    // Inserted one by one in catalogue order, so the table order matches RightsCatalogue.
    for (const auto &[group, name] : RightsCatalogue())
        conn->execute("insert into [操作权限集合表] ([系统功能类别],[系统功能名称]) values (:lb, :mc)",
                      {{"lb", group}, {"mc", name}});
    // Every switch starts off, and the ratio of 1 leaves prices unchanged when multiplied.
    conn->execute("insert into [全场打折] ([全场打折],[打折比率],[任意打折],[四舍五入]) values (0, 1, 0, 0)");
    // The three switches start off, each followed by the value that belongs to it.
    conn->execute(
        "insert into [会员设置] ([启用积分],[消费积分],[启用比例],[折对比例],[启用提醒],[生日提醒]) "
        "values (0, 1, 0, 1, 0, 7)");
    conn->execute("insert into [用户信息] ([用户名称],[联系电话],[电子邮箱],[公司网址],[联系地址]) "
                  "values ('Velmo咖啡厅', '', '', '', '')");
    conn->execute("insert into [短信设置] ([消费短信],[充值短信]) values (0, 0)");
    // The category codes are text, so the leading zero is kept; the same holds for the 000 of the
    // warehouse and the supplier.
    conn->execute("insert into [商品类别] ([类别编号],[类别名称]) values ('01', '服务类')");
    conn->execute("insert into [商品类别] ([类别编号],[类别名称]) values ('02', '套餐')");
    conn->execute("insert into [仓库信息] ([仓库编号],[仓库名称]) values ('000', '主仓库')");
    conn->execute("insert into [供货商] ([单位编号],[单位名称],[联系人],[联系电话],[联系地址],[备注]) "
                  "values ('000', '普通供货商', '', '', '', '')");
    tx.commit();
}

void CreateDatabaseFile(const QString &path, const QString &key, const QString &superUserPassword) {
    // The folder is made first because opening a database file does not create missing folders. A
    // folder that already exists is no error.
    QDir().mkpath(QFileInfo(path).absolutePath());
    Connection conn;
    conn.create(path, key);
    // The schema is committed by its own transaction before the second one adds the rows.
    CreateSchema(&conn);
    InsertRequiredRows(&conn, superUserPassword);
    conn.close();
}

// Lists running business records together with the six number tables. Members with their top-ups
// and transfers, stock quantities, vouchers, shift hand-overs and the settings are not in it and
// so outlast a clean-up.
const QStringList &CleanupTables() {
    static const QStringList tables = {
        "单据汇总", "单据明细", "调拨单号", "兑换商品记录", "费用收入", "顾客开单", "顾客消费", "结帐单",
        "结帐单号", "结帐清单", "进货单号", "损溢单号",     "退货单号", "销售单号", "预订包间", "员工提成"};
    return tables;
}
