#include "core/norviDM.h"

void TnorviDMForm::initConfigSettingsStatements() {
    // the catalogues behind the settings window's grids
    ADODS_bjlx = make("ADODS_bjlx", "select * from [包间类型]");
    ADODS_bjxx = make("ADODS_bjxx", "select * from [包间信息] order by [餐台号]");
    ADODS_splb = make("ADODS_splb", "select * from [商品类别]");
    ADODS_spxx = make("ADODS_spxx", "select * from [商品信息] order by [项目编码]");
    ADODS_fwsdj = make("ADODS_fwsdj", "select * from [服务生等级]");
    ADODS_fwssz = make("ADODS_fwssz", "select * from [服务生设置]");
    ADODS_hydj = make("ADODS_hydj", "select * from [会员等级]");
    ADODS_bjjflx = make("ADODS_bjjflx", "select * from [包间计费类型]");
    // holidays: the dated ones in a grid, the two weekday sets as check boxes
    ADODS_tsjr = make("ADODS_tsjr", "select [编号],[日期],[节日名称] from [节日] where [节日类型]='ts'");
    ADODS_ptjr1 = make("ADODS_ptjr1", "select * from [节日] where [节日类型]='pt1'");
    ADODS_ptjr2 = make("ADODS_ptjr2", "select * from [节日] where [节日类型]='pt2'");
    // the single whole-house discount row
    ADODS_qcdz = make("ADODS_qcdz", "select * from [全场打折]");
    // room types and tables looked up by name
    ADODS_listbjlx = make("ADODS_listbjlx", "select * from [包间类型]");
    ADOQ_bjlxxx = make("ADOQ_bjlxxx", "select * from [包间类型] where [房间类型]=:bjlx");
    ADOQ_bjxxcth = make("ADOQ_bjxxcth", "select * from [包间信息] where [餐台号]=:cth");
    ADOQ_bjxxfjlx =
        make("ADOQ_bjxxfjlx", "select * from [包间信息] where [房间类型]=:fjlx order by [餐台号]");
}
