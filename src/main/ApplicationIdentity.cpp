#include "main/ApplicationIdentity.h"

#include "MorrowleafVersion.h"

#include <QApplication>
#include <QIcon>

namespace ApplicationIdentity {

void apply()
{
    QApplication::setApplicationName(QStringLiteral("morrowleaf"));
    QApplication::setApplicationVersion(QString::fromLatin1(MorrowleafVersion));
    QGuiApplication::setDesktopFileName(QStringLiteral("morrowleaf"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/morrowleaf.svg")));
}

} // namespace ApplicationIdentity
