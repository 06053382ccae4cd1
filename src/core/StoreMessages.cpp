#include "core/StoreMessages.h"

#include <QDir>

namespace StoreMessages {

namespace {

StoreResult failure(const QString& what, const QString& path, const QString& reason)
{
    if (path.isEmpty())
        return StoreResult::failure(QStringLiteral("%1：%2").arg(what, reason));
    return StoreResult::failure(
        QStringLiteral("%1 %2：%3").arg(what, QDir::toNativeSeparators(path), reason));
}

} // namespace

StoreResult readFailure(const QString& path, const QString& reason)
{
    return failure(QStringLiteral("无法读取文件"), path, reason);
}

StoreResult saveFailure(const QString& path, const QString& reason)
{
    return failure(QStringLiteral("无法保存文件"), path, reason);
}

} // namespace StoreMessages
