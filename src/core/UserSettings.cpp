/*
 * Reads and writes the last tag in an INI-format settings file under the user's generic
 * configuration location. Each call opens the file anew through QSettings, so nothing is held
 * between calls and each read sees the latest write.
 */
#include "core/UserSettings.h"

#include "core/SharedState.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString LastTagKey = QStringLiteral("lastTag");

QString standardPath()
{
    // Named after the program, whatever program (a test, say) asks.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(QStringLiteral("morrowleaf/morrowleaf.conf"));
}

} // namespace

UserSettings::UserSettings() : m_path(standardPath()) {}

int UserSettings::lastTag() const
{
    const QSettings settings(m_path, QSettings::IniFormat);
    bool ok = false;
    const int tag = settings.value(LastTagKey).toString().toInt(&ok);
    // A missing key, or text that is not an integer from 1 to TagCount, falls back to 1; e.g. "0"
    // or "abc" both give 1.
    return ok && tag >= 1 && tag <= TagCount ? tag : 1;
}

QString UserSettings::setLastTag(int tag)
{
    QSettings settings(m_path, QSettings::IniFormat);
    settings.setValue(LastTagKey, tag);
    // Writing now lets status() report whether the file took the value; an empty string means it
    // did, else the message names the path with native separators.
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return {};
    return QStringLiteral("没能记下当前的标签：设置文件 %1 无法写入").arg(QDir::toNativeSeparators(m_path));
}
