#pragma once

#include <QString>

// What the program remembers for its user from one run to the next, in a
// settings file of its own, never in the data files: the tag the user last
// had. The file is `morrowleaf/morrowleaf.conf` in the user's configuration
// directory ($XDG_CONFIG_HOME, by default ~/.config, on Linux; the local
// application data folder on Windows).
class UserSettings
{
public:
    UserSettings();

    const QString& path() const { return m_path; }

    // The tag the user last had; 1 when none is kept, or what is kept is no
    // tag number (1 to 100).
    int lastTag() const;
    // Keeps `tag` as the last tag; why it could not be written, empty when it was.
    QString setLastTag(int tag);

private:
    QString m_path;
};
