#include "core/norviDM.h"

void TnorviDMForm::initBoardStatements() {
    // the selected table's consumption lines under the board
    ADOQ_xfxm =
        make("ADOQ_xfxm", "select [消费项目],[项目单价],[打折比例],[消费数量],[消费金额],[服务生],[消费时间],"
                          "[记帐人] from [顾客消费] where [帐单号]=:zdh and [餐台号]=:cth");
    // a billing type and its hour segments, read again at every pricing
    ADOQ_jflxxx = make("ADOQ_jflxxx", "select * from [包间计费类型] where [计费类型]=:jflx");
    // segments in the order they were entered, which a compaction keeps
    ADOQ_jfsjdxx = make("ADOQ_jfsjdxx", "select * from [计费时间段] where [计费类型]=:jflx order by rowid");
    // what the minute timer walks through
    ADODS_gkkd = make("ADODS_gkkd", "select [帐单号],[餐台号],[计费类型],[进店时间] from [顾客开单]");
    ADODS_listydbj = make("ADODS_listydbj", "select * from [预订包间]");
}
