/*
 * Returns fixed addresses and mail domains as plain constants: each function builds its string on
 * every call, while the link table is built once on first use and handed out by reference
 * afterwards.
 */
#include "core/Settings.h"

namespace Settings {

QString updatePage()
{
    // Reserved name until the publisher's download page is registered: never
    // send users to a host that someone else could own.
    return QStringLiteral("https://morrowleaf.example.org/download/");
}

// The count of 30 is part of the return type, so adding or removing a row means changing both this
// definition and the declaration.
const std::array<DefaultLink, 30>& defaultLinks()
{
    // A function-local static, initialised once on the first call (the language makes concurrent
    // first calls wait for it); its entries point at string literals, which live as long as the
    // program.
    static const std::array<DefaultLink, 30> links = {{
        {u"赶集网", "http://www.ganji.com/index.htm"},
        {u"赶场网", "http://www.ganchang.com/"},
        {u"民生广告网", "http://www.msggw.com/"},
        {u"列表网", "http://www.liebiao.com/"},
        {u"聪慧网", "http://www.hc360.com/"},
        {u"58同城", "http://www.58.com/changecity.aspx"},
        {u"易登网", "http://www.edeng.cn/"},
        {u"口碑网", "http://www.koubei.com/"},
        {u"便民网", "http://www.bianminwang.com/"},
        {u"商机信息网", "http://www.sj998.com/"},
        {u"久久信息网", "http://www.99info.com/"},
        {u"百姓网", "http://www.baixing.com/"},
        {u"今题信息网", "http://www.jinti.com/"},
        {u"818同城分类信息网", "http://www.818tc.com/"},
        {u"114分类信息网", "http://www.114fenlei.com/"},
        {u"168分类信息网", "http://www.168fenlei.com/"},
        {u"爱喇叭", "http://www.ilaba.com/"},
        {u"快点8", "http://www.kuaidian8.com/"},
        {u"好信息", "http://www.haoxinxi.com/"},
        {u"发商机网", "http://www.fashangji.com/"},
        {u"百业分类信息", "http://www.baiye5.com/"},
        {u"黄页88", "http://www.huangye88.com/"},
        {u"八方分类信息", "http://www.8fang.com/"},
        {u"时不时分类信息", "http://www.shibushi.com/"},
        {u"发好了", "http://www.fahaole.com/"},
        {u"灯火网", "http://www.denghuo.com/"},
        {u"比比贴", "http://www.bibitie.com/"},
        {u"分类信息联盟", "http://www.fenleilianmeng.com/"},
        {u"好运来", "http://www.haoyunlai.com/"},
        {u"KVOV信息发布", "http://www.kvov.com/"},
    }};
    return links;
}

QString baiduSearchPage()
{
    return QStringLiteral("https://www.baidu.com/s");
}

QString googleSearchPage()
{
    return QStringLiteral("https://www.google.com/search");
}

QString mail126StartPage()
{
    return QStringLiteral("https://mail.126.com/");
}

QString mail163StartPage()
{
    return QStringLiteral("https://mail.163.com/");
}

// A bare domain with no leading @ and no scheme, unlike the start pages above.
QString mail126Domain()
{
    return QStringLiteral("126.com");
}

QString mail163Domain()
{
    return QStringLiteral("163.com");
}

} // namespace Settings
