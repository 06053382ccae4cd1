#pragma once

#include <QString>

// What a stored link may hand to the browser. The link file can come from
// anywhere, so only web addresses go on: http, https and ftp. An address
// without a scheme ("www.58.com") gets "http://" in front, as a browser's
// address bar does; anything else (file:, javascript:, a path, a .desktop
// file) is refused, with the reason in words the user reads in the row's tooltip.
class LinkAddress
{
public:
    // Checks a stored address (surrounding white space does not count).
    explicit LinkAddress(const QString& stored);

    bool isOpenable() const { return m_refusal.isEmpty(); }
    // The address for the browser; empty when refused.
    const QString& url() const { return m_url; }
    // Why it is refused; empty when it may be opened.
    const QString& refusal() const { return m_refusal; }

private:
    QString m_url;
    QString m_refusal;
};
