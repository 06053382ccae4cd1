/*
 * Builds failure results in two fixed forms, with the path in native separators when it is known
 * and left out when it is empty. changedByOthers takes the save form's text and marks the result
 * as a conflict.
 */
#include "core/StoreMessages.h"

#include <QDir>

namespace StoreMessages {

namespace {

StoreResult failure(const QString& what, const QString& path, const QString& reason)
{
    // An empty path drops both the path and the space before it.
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

StoreResult changedByOthers(const QString& path, const QString& record)
{
    const QString reason = QStringLiteral("%1在打开之后已被其他程序修改，这次没有保存；"
                                          "框里仍是你输入的内容，再按一次保存就会覆盖")
                               .arg(record);
    // saveFailure is used only for its text; the result is rebuilt as a conflict, so isConflict()
    // tells callers a second save will overwrite.
    return StoreResult::conflict(saveFailure(path, reason).message());
}

} // namespace StoreMessages
