#pragma once

#include "core/StoreResult.h"

#include <QString>

// The two forms every store failure takes: "无法读取文件 <path>：<reason>" and
// "无法保存文件 <path>：<reason>", the path in the platform's own form (the
// file name alone while no path is known yet).
namespace StoreMessages {

StoreResult readFailure(const QString& path, const QString& reason);
StoreResult saveFailure(const QString& path, const QString& reason);
// A save refused (a conflict) because `record` ("标签 1 的标题") changed on
// disk since its editor read it; in the save failure's form.
StoreResult changedByOthers(const QString& path, const QString& record);

} // namespace StoreMessages
