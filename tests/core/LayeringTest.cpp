#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

// The sources keep their dependencies pointing one way: the main window over
// the feature windows, over the window kit, over the logic; the command-line
// tool over the logic alone. And no two parts include each other, not even
// through their .cpp files.
namespace {

const QString Src = QStringLiteral(MORROWLEAF_SOURCE_DIR "/src");

enum class Layer
{
    Logic,
    Kit,
    Windows,
    Main,
    Cli,
};

// The files the window library is built from, folder by folder, as the
// folders' CMake lists name them.
QSet<QString> windowFiles()
{
    QSet<QString> files;
    QDirIterator it(Src, {QStringLiteral("CMakeLists.txt")}, QDir::Files, QDirIterator::Subdirectories);
    const QRegularExpression block(QStringLiteral("target_sources\\(morrowleaf_gui PRIVATE([^)]*)\\)"));
    while (it.hasNext()) {
        const QString list = it.next();
        QFile f(list);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        const QString folder = QDir(Src).relativeFilePath(QFileInfo(list).path());
        for (auto m = block.globalMatch(text); m.hasNext();)
            for (const QString& name :
                 m.next().captured(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                files.insert(QDir(folder).filePath(QFileInfo(name).completeBaseName()));
    }
    return files;
}

// A part is a header with its source file: "links/LinkWindow".
QString partOf(const QString& relativeFile)
{
    const QFileInfo info(relativeFile);
    return QDir(info.path()).filePath(info.completeBaseName());
}

Layer layerOf(const QString& part, const QSet<QString>& windows)
{
    if (part.startsWith(QStringLiteral("main/")))
        return Layer::Main;
    if (part.startsWith(QStringLiteral("cli/")))
        return Layer::Cli;
    if (part.startsWith(QStringLiteral("core/ui/")))
        return Layer::Kit;
    if (windows.contains(part))
        return Layer::Windows;
    return Layer::Logic;
}

bool mayInclude(Layer from, Layer to)
{
    if (from == Layer::Cli)
        return to == Layer::Logic || to == Layer::Cli;
    if (to == Layer::Cli)
        return false;
    return static_cast<int>(to) <= static_cast<int>(from);
}

struct Graph
{
    QHash<QString, QSet<QString>> includes; // part -> parts it includes
};

Graph readGraph()
{
    Graph g;
    const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""),
                                     QRegularExpression::MultilineOption);
    QDirIterator it(Src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString part = partOf(QDir(Src).relativeFilePath(path));
        g.includes[part];
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = include.globalMatch(text); m.hasNext();) {
            const QString file = m.next().captured(1);
            // Only the project's own files (a generated header is not one).
            const QString target = partOf(file);
            if (target != part && QFileInfo::exists(QDir(Src).filePath(file)))
                g.includes[part].insert(target);
        }
    }
    return g;
}

} // namespace

TEST(Layering, DependenciesPointFromTheMainWindowDownToTheLogic)
{
    const QSet<QString> windows = windowFiles();
    ASSERT_TRUE(windows.contains(QStringLiteral("links/LinkWindow")));
    const Graph g = readGraph();
    ASSERT_FALSE(g.includes.isEmpty());
    for (auto it = g.includes.begin(); it != g.includes.end(); ++it)
        for (const QString& target : it.value())
            EXPECT_TRUE(mayInclude(layerOf(it.key(), windows), layerOf(target, windows)))
                << it.key().toStdString() << " includes " << target.toStdString();
}

TEST(Layering, NoPartsIncludeEachOther)
{
    const Graph g = readGraph();
    // Depth-first search for a cycle; the path of the first one found is shown.
    QHash<QString, int> state; // 1 on the path, 2 done
    QStringList path;
    std::function<bool(const QString&)> visit = [&](const QString& part) {
        state[part] = 1;
        path.append(part);
        for (const QString& next : g.includes.value(part)) {
            if (state.value(next) == 1) {
                path.append(next);
                return true;
            }
            if (state.value(next) == 0 && visit(next))
                return true;
        }
        path.removeLast();
        state[part] = 2;
        return false;
    };
    for (auto it = g.includes.begin(); it != g.includes.end(); ++it)
        if (state.value(it.key()) == 0)
            ASSERT_FALSE(visit(it.key())) << path.join(QStringLiteral(" -> ")).toStdString();
}
