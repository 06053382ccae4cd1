#include "links/LinkAddress.h"

#include "support/QtPrint.h"

#include <gtest/gtest.h>

namespace {

struct AddressCase
{
    const char16_t* stored;
    const char16_t* opened; // nullptr: refused
    const char16_t* reason; // a word the refusal must contain
};

const AddressCase Cases[] = {
    // Web addresses go as they are stored.
    {u"http://www.ganji.com/index.htm", u"http://www.ganji.com/index.htm", nullptr},
    {u"https://www.baixing.com/", u"https://www.baixing.com/", nullptr},
    {u"ftp://ftp.example.org/pub/", u"ftp://ftp.example.org/pub/", nullptr},
    {u"HTTPS://WWW.58.COM/", u"HTTPS://WWW.58.COM/", nullptr},
    {u"http://www.baidu.com/s?wd=中文&ie=gbk#top", u"http://www.baidu.com/s?wd=中文&ie=gbk#top", nullptr},
    {u"  http://www.58.com  ", u"http://www.58.com", nullptr}, // slot padding is not part of it
    // Without a scheme, as typed into a browser's address bar.
    {u"www.58.com", u"http://www.58.com", nullptr},
    {u"www.58.com/changecity.aspx?x=1", u"http://www.58.com/changecity.aspx?x=1", nullptr},
    {u"www.58.com:8080/x", u"http://www.58.com:8080/x", nullptr}, // a port, not a scheme
    {u"localhost:3000", u"http://localhost:3000", nullptr},
    {u"58同城.com", u"http://58同城.com", nullptr},
    // Nothing to open.
    {u"", nullptr, u"没有网址"},
    {u"   ", nullptr, u"没有网址"},
    // Other schemes: the desktop would run or show local things.
    {u"file:///etc/passwd", nullptr, u"“file:”"},
    {u"FILE:///home/user/.ssh/id_rsa", nullptr, u"“file:”"},
    {u"javascript:alert(1)", nullptr, u"“javascript:”"},
    {u" JavaScript:alert(1)", nullptr, u"“javascript:”"},
    {u"mailto:someone@example.org", nullptr, u"“mailto:”"},
    {u"smb://server/share", nullptr, u"“smb:”"},
    {u"data:text/html,<script>x</script>", nullptr, u"“data:”"},
    // Paths, whatever they name.
    {u"/usr/share/applications/evil.desktop", nullptr, u"文件路径"},
    {u"~/bin/run.sh", nullptr, u"文件路径"},
    {u"./evil.desktop", nullptr, u"文件路径"},
    {u"../x", nullptr, u"文件路径"},
    {u"C:\\Windows\\system32\\calc.exe", nullptr, u"文件路径"},
    {u"c:/boot.ini", nullptr, u"文件路径"},
    {u"\\\\server\\share", nullptr, u"文件路径"},
    {u"//www.58.com", nullptr, u"文件路径"},
    // Control characters a browser would drop to read another scheme.
    {u"java\tscript:alert(1)", nullptr, u"控制字符"},
    {u"http://www.58.com/\nfile:", nullptr, u"控制字符"},
    // Web schemes without a host.
    {u"http:www.58.com", nullptr, u"不完整"},
    {u"https://", nullptr, u"不完整"},
    {u"www.58 .com", nullptr, u"不完整"},
};

void PrintTo(const AddressCase& c, std::ostream* os)
{
    *os << QString::fromUtf16(c.stored).toStdString();
}

} // namespace

class LinkAddressTest : public ::testing::TestWithParam<AddressCase>
{
};

TEST_P(LinkAddressTest, OnlyWebAddressesAreOpened)
{
    const AddressCase& c = GetParam();
    const LinkAddress address(QString::fromUtf16(c.stored));
    if (c.opened) {
        EXPECT_TRUE(address.isOpenable());
        EXPECT_EQ(address.url(), QString::fromUtf16(c.opened));
        EXPECT_TRUE(address.refusal().isEmpty());
    } else {
        EXPECT_FALSE(address.isOpenable());
        EXPECT_TRUE(address.url().isEmpty());
        EXPECT_TRUE(address.refusal().contains(QString::fromUtf16(c.reason)))
            << address.refusal().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Addresses, LinkAddressTest, ::testing::ValuesIn(Cases));
