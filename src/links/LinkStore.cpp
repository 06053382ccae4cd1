#include "links/LinkStore.h"

#include "core/Settings.h"

namespace {

QStringList blankSlots(int width)
{
    return QStringList(LinkStore::RecordCount + 1, QString(width, QLatin1Char(' ')));
}

} // namespace

void LinkStore::writeDefaults(SlotImage& image)
{
    const auto& defaults = Settings::defaultLinks();
    for (int k = 1; k <= RecordCount; ++k) {
        const bool preset = k <= static_cast<int>(defaults.size());
        image.put(namePlace(k), preset ? QString::fromUtf16(defaults[k - 1].name) : QString());
        image.put(urlPlace(k), preset ? QString::fromLatin1(defaults[k - 1].url) : QString());
    }
}

LinkStore::LinkStore()
    : m_file(fileName(), &LinkStore::writeDefaults), m_linkNames(blankSlots(NameWidth)),
      m_linkUrls(blankSlots(UrlWidth)), m_lian(RecordCount + 1)
{}

StoreResult LinkStore::ensureAndLoad()
{
    StoreResult result = m_file.ensure();
    result.merge(readAll(&m_linkNames, &m_linkUrls));
    showRows();
    return result;
}

StoreResult LinkStore::readAll(QStringList* names, QStringList* urls) const
{
    SlotReader reader(m_file.path());
    for (int k = 1; k <= RecordCount && reader.isOpen(); ++k) {
        reader.getInto((*names)[k], namePlace(k));
        reader.getInto((*urls)[k], urlPlace(k));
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
    m_lts = StoreFile::countLine(m_usedCount, QStringLiteral("个网址"));
}

StoreResult LinkStore::saveRecord(int r, const QString& name, const QString& url)
{
    if (r < 1 || r > RecordCount)
        return m_file.noSuchRecord(StoreFile::Access::Save, r, RecordCount, QStringLiteral("个网址"));

    const QString fittedName = Slot::fit(name, NameWidth);
    const QString fittedUrl = Slot::fit(url, UrlWidth);
    if (const QString bad = Slot::firstUnstorable(fittedName); !bad.isEmpty())
        return m_file.unstorable(QStringLiteral("名称"), bad);
    if (const QString bad = Slot::firstUnstorable(fittedUrl); !bad.isEmpty())
        return m_file.unstorable(QStringLiteral("网址"), bad);

    SlotWriter writer = m_file.writer();
    writer.put(namePlace(r), fittedName);
    writer.put(urlPlace(r), fittedUrl);
    if (StoreResult saved = writer.commit(); !saved.ok())
        return saved;

    // The record is in the file now: the tables follow it even if the reload
    // below fails, and the rows show the names as the file stores them.
    m_linkNames[r] = Slot::asStored(namePlace(r), fittedName);
    m_linkUrls[r] = Slot::asStored(urlPlace(r), fittedUrl);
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
