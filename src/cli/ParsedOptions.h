#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// An option the tool takes, before the command (--data-dir) or after it (--tag).
struct CliOption
{
    QString name; // "--tag"
    // A switch (--unique) stands alone; any other option carries a value,
    // "--tag 3" or "--tag=3".
    bool isSwitch = false;
    QString alias = {}; // another spelling, "-h" for "--help"
    // The option acts at once (--help, --version): what follows it is not read.
    bool endsReading = false;
};

// What may follow the options besides them.
enum class CliWords
{
    None,    // nothing: a word is an error
    Any,     // words (a file, a text), in any place among the options
    Command, // the first word is a command, which ends the reading
};

// The options and words read from the arguments, or the first usage problem
// met. One parser for every command, so that they all read alike:
// - "--name value" and "--name=value" are the same; the value is the next
//   argument whatever it is ("--tag --count" gives --tag the value "--count");
// - a switch takes no value ("--unique=1" is an error);
// - "--" ends the options: every argument after it is a word;
// - any other argument starting with "--" must be a known option; before a
//   command, any argument starting with "-";
// - an option given twice keeps its last value.
class ParsedOptions
{
public:
    static ParsedOptions parse(const QStringList& args, qsizetype from, const QList<CliOption>& known,
                               CliWords words);

    // The usage problem, for the user; empty when every argument was read.
    const QString& problem() const { return m_problem; }
    bool has(const QString& name) const { return m_values.contains(name); }
    QString value(const QString& name) const { return m_values.value(name); }
    const QStringList& words() const { return m_words; }
    // Where the reading stopped: at the command with CliWords::Command, else
    // after the last argument read.
    qsizetype end() const { return m_end; }

private:
    QString m_problem;
    QHash<QString, QString> m_values;
    QStringList m_words;
    qsizetype m_end = 0;
};
