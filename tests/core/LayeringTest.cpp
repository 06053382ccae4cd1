#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// The sources keep their dependencies pointing one way: the main window over
// the feature windows, over the window kit, over the logic; the command-line
// tool over the logic alone. The shared core depends on nothing else, a
// feature folder on the core and itself alone, and no two parts include each
// other, not even through their .cpp files. Each rule is shown to catch a
// violation planted in a small tree of its own.
namespace {

const QString Src = QStringLiteral(MORROWLEAF_SOURCE_DIR "/src");

const QStringList FeatureFolders = {QStringLiteral("title"),     QStringLiteral("article"),
                                    QStringLiteral("assist"),    QStringLiteral("links"),
                                    QStringLiteral("search"),    QStringLiteral("accounts"),
                                    QStringLiteral("clippings"), QStringLiteral("postings")};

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
QSet<QString> windowFiles(const QString& src)
{
    QSet<QString> files;
    QDirIterator it(src, {QStringLiteral("CMakeLists.txt")}, QDir::Files, QDirIterator::Subdirectories);
    const QRegularExpression block(QStringLiteral("target_sources\\(morrowleaf_gui PRIVATE([^)]*)\\)"));
    while (it.hasNext()) {
        const QString list = it.next();
        QFile f(list);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        const QString folder = QDir(src).relativeFilePath(QFileInfo(list).path());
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

QString folderOf(const QString& part)
{
    return part.section(QLatin1Char('/'), 0, 0);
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

using Graph = QHash<QString, QSet<QString>>; // part -> parts it includes

Graph readGraph(const QString& src)
{
    Graph g;
    const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""),
                                     QRegularExpression::MultilineOption);
    QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString part = partOf(QDir(src).relativeFilePath(path));
        g[part];
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = include.globalMatch(text); m.hasNext();) {
            const QString file = m.next().captured(1);
            // Only the project's own files (a generated header is not one).
            const QString target = partOf(file);
            if (target != part && QFileInfo::exists(QDir(src).filePath(file)))
                g[part].insert(target);
        }
    }
    return g;
}

struct Violation
{
    QString rule;
    QString what;
};

// The rules, each a name and whether `from` may include `to`.
struct Rule
{
    const char* name;
    std::function<bool(const QString& from, const QString& to, const QSet<QString>& windows)> allows;
};

const Rule Rules[] = {
    // The shared core depends on nothing but itself.
    {"core",
     [](const QString& from, const QString& to, const QSet<QString>&) {
         return folderOf(from) != QStringLiteral("core") || folderOf(to) == QStringLiteral("core");
     }},
    // A feature folder depends on the core and itself alone.
    {"feature",
     [](const QString& from, const QString& to, const QSet<QString>&) {
         const QString folder = folderOf(from);
         return !FeatureFolders.contains(folder) || folderOf(to) == folder ||
                folderOf(to) == QStringLiteral("core");
     }},
    // The command-line tool links no widgets.
    {"cli",
     [](const QString& from, const QString& to, const QSet<QString>& windows) {
         const Layer target = layerOf(to, windows);
         return layerOf(from, windows) != Layer::Cli ||
                (target != Layer::Kit && target != Layer::Windows && target != Layer::Main);
     }},
    // The main window and start-up are no one's dependency.
    {"main",
     [](const QString& from, const QString& to, const QSet<QString>&) {
         return folderOf(to) != QStringLiteral("main") || folderOf(from) == QStringLiteral("main");
     }},
    // Main window over windows over window kit over logic; the tool apart.
    {"direction",
     [](const QString& from, const QString& to, const QSet<QString>& windows) {
         const Layer source = layerOf(from, windows);
         const Layer target = layerOf(to, windows);
         if (source == Layer::Cli || target == Layer::Cli)
             return source == target || source == Layer::Cli;
         return static_cast<int>(target) <= static_cast<int>(source);
     }},
};

// A cycle of parts including each other, as a path; empty when there is none.
QString firstCycle(const Graph& g)
{
    QHash<QString, int> state; // 1 on the path, 2 done
    QStringList path;
    std::function<bool(const QString&)> visit = [&](const QString& part) {
        state[part] = 1;
        path.append(part);
        for (const QString& next : g.value(part)) {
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
    for (auto it = g.begin(); it != g.end(); ++it)
        if (state.value(it.key()) == 0 && visit(it.key()))
            return path.join(QStringLiteral(" -> "));
    return {};
}

QList<Violation> violations(const QString& src)
{
    const QSet<QString> windows = windowFiles(src);
    const Graph g = readGraph(src);
    QList<Violation> found;
    for (auto it = g.begin(); it != g.end(); ++it)
        for (const QString& target : it.value())
            for (const Rule& rule : Rules)
                if (!rule.allows(it.key(), target, windows))
                    found.append(
                        {QString::fromLatin1(rule.name), it.key() + QStringLiteral(" includes ") + target});
    if (const QString cycle = firstCycle(g); !cycle.isEmpty())
        found.append({QStringLiteral("cycle"), cycle});
    return found;
}

QString describe(const QList<Violation>& found)
{
    QStringList lines;
    for (const Violation& v : found)
        lines.append(v.rule + QStringLiteral(": ") + v.what);
    return lines.join(QLatin1Char('\n'));
}

// A small source tree that keeps every rule: the core with a window kit
// part, a store and an editor window in one feature folder, a store in
// another, the tool and the main window.
using Files = QList<QPair<QString, QString>>;
const Files CleanTree = {
    {QStringLiteral("core/Slot.h"), QString()},
    {QStringLiteral("core/Slot.cpp"), QStringLiteral("#include \"core/Slot.h\"\n")},
    {QStringLiteral("core/ui/Kit.h"), QStringLiteral("#include \"core/Slot.h\"\n")},
    {QStringLiteral("title/TitleStore.h"), QStringLiteral("#include \"core/Slot.h\"\n")},
    {QStringLiteral("title/TitleEditor.h"),
     QStringLiteral("#include \"core/ui/Kit.h\"\n#include \"title/TitleStore.h\"\n")},
    {QStringLiteral("title/CMakeLists.txt"),
     QStringLiteral("target_sources(morrowleaf_gui PRIVATE\n    TitleEditor.cpp\n)\n")},
    {QStringLiteral("article/ArticleStore.h"), QStringLiteral("#include \"core/Slot.h\"\n")},
    {QStringLiteral("cli/CliApp.cpp"), QStringLiteral("#include \"title/TitleStore.h\"\n")},
    {QStringLiteral("main/MainWindow.h"), QStringLiteral("#include \"title/TitleEditor.h\"\n")},
    {QStringLiteral("main/main.cpp"), QStringLiteral("#include \"main/MainWindow.h\"\n")},
};

void writeTree(const QString& src, const Files& files)
{
    for (const auto& [name, text] : files) {
        const QString path = QDir(src).filePath(name);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
}

} // namespace

TEST(Layering, TheSourcesKeepEveryRule)
{
    ASSERT_TRUE(windowFiles(Src).contains(QStringLiteral("links/LinkWindow")));
    ASSERT_FALSE(readGraph(Src).isEmpty());
    const QList<Violation> found = violations(Src);
    EXPECT_TRUE(found.isEmpty()) << describe(found).toStdString();
}

TEST(Layering, EachRuleCatchesAViolationPlantedInASmallTree)
{
    struct Case
    {
        const char* rule;
        Files planted; // added to the clean tree
        const char* why;
    };
    const Case cases[] = {
        {"core",
         {{QStringLiteral("core/Extra.cpp"), QStringLiteral("#include \"title/TitleStore.h\"\n")}},
         "the core includes a feature's store"},
        {"feature",
         {{QStringLiteral("title/Extra.cpp"), QStringLiteral("#include \"article/ArticleStore.h\"\n")}},
         "one feature folder includes another"},
        {"cli",
         {{QStringLiteral("cli/Extra.cpp"), QStringLiteral("#include \"core/ui/Kit.h\"\n")}},
         "the tool includes the window kit"},
        {"main",
         {{QStringLiteral("article/Extra.cpp"), QStringLiteral("#include \"main/MainWindow.h\"\n")}},
         "a feature includes the main window"},
        {"direction",
         {{QStringLiteral("title/Extra.cpp"), QStringLiteral("#include \"core/ui/Kit.h\"\n")}},
         "logic includes the window kit"},
        {"cycle",
         {{QStringLiteral("title/A.h"), QStringLiteral("#include \"title/B.h\"\n")},
          {QStringLiteral("title/B.h"), QString()},
          {QStringLiteral("title/B.cpp"), QStringLiteral("#include \"title/A.h\"\n")}},
         "two parts include each other, one through its .cpp file"},
    };
    {
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        ASSERT_NO_FATAL_FAILURE(writeTree(root.path(), CleanTree));
        const QList<Violation> found = violations(root.path());
        ASSERT_TRUE(found.isEmpty()) << "the clean tree: " << describe(found).toStdString();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        ASSERT_NO_FATAL_FAILURE(writeTree(root.path(), CleanTree + c.planted));
        const QList<Violation> found = violations(root.path());
        const bool caught = std::any_of(found.begin(), found.end(),
                                        [&](const Violation& v) { return v.rule == QLatin1String(c.rule); });
        EXPECT_TRUE(caught) << c.rule << " not among:\n" << describe(found).toStdString();
    }
}
