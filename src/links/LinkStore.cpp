#include "links/LinkStore.h"

#include "core/Gbk.h"
#include "core/Settings.h"

#include <QDir>

namespace {

QStringList blankSlots(int width)
{
    return QStringList(LinkStore::RecordCount + 1, QString(width, QLatin1Char(' ')));
}

// What a slot reads back after `text` was written to it: an address whose GBK
// form exceeds its room loses its last characters.
QString asStored(const SlotPlace& place, const QString& text)
{
    return Slot::decodeRoom(Slot::encodeRoom(text, place.width, place.room), place.width);
}

} // namespace

LinkStore::LinkStore()
    : m_linkNames(blankSlots(NameWidth)), m_linkUrls(blankSlots(UrlWidth)), m_lian(RecordCount + 1)
{}

StoreResult LinkStore::ShuTop()
{
    StoreResult result = ensureDataDir();
    m_linkFile = storePath(fileName());

    if (!storeFileExists(m_linkFile)) {
        // Every record blank, then the default sites over records 1 to 30.
        SlotWriter writer(m_linkFile);
        m_linkNames = blankSlots(NameWidth);
        m_linkUrls = blankSlots(UrlWidth);
        const auto& defaults = Settings::defaultLinks();
        for (int k = 1; k <= static_cast<int>(defaults.size()); ++k) {
            m_linkNames[k] = Slot::fit(QString::fromUtf16(defaults[k - 1].name), NameWidth);
            m_linkUrls[k] = Slot::fit(QString::fromLatin1(defaults[k - 1].url), UrlWidth);
        }
        for (int k = 1; k <= RecordCount; ++k) {
            writer.put(namePlace(k), m_linkNames[k]);
            writer.put(urlPlace(k), m_linkUrls[k]);
        }
        result.merge(writer.commit());
    }

    result.merge(readAll(&m_linkNames, &m_linkUrls));
    showRows();
    return result;
}

StoreResult LinkStore::readAll(QStringList* names, QStringList* urls) const
{
    SlotReader reader(m_linkFile);
    for (int k = 1; k <= RecordCount && reader.isOpen(); ++k) {
        if (const auto name = reader.get(namePlace(k)))
            (*names)[k] = *name;
        if (const auto url = reader.get(urlPlace(k)))
            (*urls)[k] = *url;
    }
    return reader.result();
}

void LinkStore::showRows()
{
    m_usedCount = 0;
    for (int k = 1; k <= RecordCount; ++k) {
        m_lian[k] = Slot::trim(m_linkNames[k]);
        if (!m_lian[k].isEmpty())
            ++m_usedCount;
    }
    m_lts = QStringLiteral("已搜藏%1个网址，剩余%2个").arg(m_usedCount).arg(RecordCount - m_usedCount);
}

StoreResult LinkStore::saveRecord(int r, const QString& name, const QString& url)
{
    const QString file = QDir::toNativeSeparators(m_linkFile);
    if (r < 1 || r > RecordCount)
        return StoreResult::failure(QStringLiteral("无法保存文件 %1：没有第%2个链接，序号应为1到%3")
                                        .arg(file)
                                        .arg(r)
                                        .arg(RecordCount));

    const QString fittedName = Slot::fit(name, NameWidth);
    const QString fittedUrl = Slot::fit(url, UrlWidth);
    if (const QString bad = Slot::firstUnstorable(fittedName); !bad.isEmpty())
        return unstorableFailure(m_linkFile, QStringLiteral("名称"), bad);
    if (const QString bad = Slot::firstUnstorable(fittedUrl); !bad.isEmpty())
        return unstorableFailure(m_linkFile, QStringLiteral("网址"), bad);

    SlotWriter writer(m_linkFile);
    writer.put(namePlace(r), fittedName);
    writer.put(urlPlace(r), fittedUrl);
    if (StoreResult saved = writer.commit(); !saved.ok())
        return saved;

    // The record is in the file now: the tables follow it even if the reload
    // below fails, and the rows show the names as the file stores them.
    m_linkNames[r] = asStored(namePlace(r), fittedName);
    m_linkUrls[r] = asStored(urlPlace(r), fittedUrl);
    QStringList names = m_linkNames;
    QStringList urls = m_linkUrls;
    const StoreResult reload = readAll(&names, &urls);
    if (reload.ok()) {
        m_linkNames = names;
        m_linkUrls = urls;
    }
    showRows();
    return reload;
}
