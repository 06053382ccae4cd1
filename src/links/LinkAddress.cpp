#include "links/LinkAddress.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

bool hasControlCharacter(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0))
            return true;
    return false;
}

// A file path rather than an address: absolute or relative, Unix or Windows
// ("/home/...", "~/...", "./x", "\\server\share", "C:\...", "C:/...").
bool looksLikePath(const QString& text)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:([\\\\/]|$)"));
    const QChar first = text.front();
    return first == QLatin1Char('/') || first == QLatin1Char('\\') || first == QLatin1Char('~') ||
           first == QLatin1Char('.') || drive.match(text).hasMatch();
}

// The scheme an address names, in lower case; empty when it names none. A
// host with a port ("www.58.com:8080/x", "localhost:3000") names no scheme,
// although its host would pass for one.
QString schemeOf(const QString& text)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]*):"));
    static const QRegularExpression port(QStringLiteral("^[0-9]+([/?#]|$)"));
    const QRegularExpressionMatch m = scheme.match(text);
    if (!m.hasMatch())
        return {};
    if (port.match(QStringView(text).mid(m.capturedEnd())).hasMatch())
        return {};
    return m.captured(1).toLower();
}

} // namespace

LinkAddress::LinkAddress(const QString& stored)
{
    const QString text = stored.trimmed();
    if (text.isEmpty()) {
        m_refusal = QStringLiteral("没有网址，不能打开，请编辑此链接添加网址。");
        return;
    }
    if (hasControlCharacter(text)) {
        m_refusal = QStringLiteral("网址中有控制字符，不能打开，请编辑此链接改正网址。");
        return;
    }
    if (looksLikePath(text)) {
        m_refusal = QStringLiteral("这是文件路径，不是网址，不能打开。只能打开 http、https 或 ftp 网址。");
        return;
    }
    const QString scheme = schemeOf(text);
    if (!scheme.isEmpty() && scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
        scheme != QLatin1String("ftp")) {
        m_refusal =
            QStringLiteral("不能打开以“%1:”开头的地址，只能打开 http、https 或 ftp 网址。").arg(scheme);
        return;
    }
    const QString address = scheme.isEmpty() ? QStringLiteral("http://") + text : text;
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty()) {
        m_refusal = QStringLiteral("网址不完整或有误，不能打开，请编辑此链接改正网址。");
        return;
    }
    m_url = address;
}
