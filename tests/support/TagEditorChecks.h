#pragma once

#include "core/StoreResult.h"
#include "support/TempDataDir.h"
#include "support/WindowDriver.h"

#include <QDir>
#include <QString>
#include <gtest/gtest.h>

// What the title and article editors' tests check of both editors alike.
namespace TagEditorChecks {

// An editor whose tag never loaded (a directory stands where its file
// should be) refuses to save what is typed into box `k`, saying `refusal`,
// and writes nothing.
template <class Editor>
void expectNeverLoadedEditorSavesNothing(const QString& fileName, int k, const QString& refusal)
{
    TempDataDir dir;
    const QString blocked = dir.file(fileName);
    ASSERT_TRUE(QDir().mkpath(blocked));
    Editor editor;
    EXPECT_FALSE(editor.holdsTag());
    WindowDriver::type(editor.box(k), QStringLiteral("会盖掉样本的文字"));

    const StoreResult r = editor.save();
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(refusal)) << r.message().toStdString();
    EXPECT_TRUE(QDir(blocked).isEmpty());
}

} // namespace TagEditorChecks
