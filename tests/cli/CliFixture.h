#pragma once

#include "CliArgs.h"
#include "article/ArticleStore.h"
#include "cli/CliApp.h"
#include "support/TempDataDir.h"

#include <QBuffer>
#include <QStringList>
#include <QTextStream>
#include <array>
#include <gtest/gtest.h>
#include <utility>

struct CliRun
{
    int code;
    QStringList lines; // stdout, one item per line
    QString err;
    QString out; // stdout as printed
};

// Runs the command-line tool in-process on a fresh data directory.
class CliTest : public ::testing::Test
{
protected:
    CliRun run(QStringList args, bool withDataDir = true)
    {
        if (withDataDir)
            args = QStringList{QStringLiteral("--data-dir"), dir.path()} + args;
        QBuffer results;
        results.open(QIODevice::WriteOnly);
        QString err;
        QTextStream e(&err);
        const int code = runCli(args, results, e);
        e.flush();
        const QString out = QString::fromUtf8(results.data());
        QStringList lines = out.split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return {code, lines, err, out};
    }

    // The seven data files with their default content, as `init` makes them:
    // the commands that only read refuse a directory without them.
    void initData() { ASSERT_EQ(run({QStringLiteral("init")}).code, 0); }

    // Writes the sentences of one tag through the article store: sentence i's
    // three wordings.
    void saveArticles(int tag, std::initializer_list<std::pair<int, std::array<const char*, 3>>> sentences)
    {
        ArticleStore store;
        ASSERT_TRUE(store.ensureAndLoad().ok());
        QStringList texts;
        ASSERT_TRUE(store.load(tag, texts).ok());
        for (const auto& [i, wordings] : sentences) {
            for (int w = 0; w < 3; ++w)
                texts[i + 40 * w] = QString::fromUtf8(wordings[w]);
        }
        ASSERT_TRUE(store.save(tag, texts).ok());
    }

    TempDataDir dir;
};
