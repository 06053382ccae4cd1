#pragma once

#include <QString>
#include <QStringList>

// The seven store files of a data directory, by name, in the order the
// program creates them at start-up. Each store also names its own file; a
// test keeps the two lists equal.
namespace DataFiles {

const QStringList& names();

// The posting log's part of an import, staged beside the store files so that
// it joins their all-or-nothing change (see PostLog); a change of several
// files replaces only these names.
QString stagedPostingsName();

// The store files missing from `dir` (names, in the order above): a name
// that is not there at all. A name that is there but unusable (a pipe, a
// link leading out) is not missing: reading it tells what is wrong.
QStringList missingIn(const QString& dir);

} // namespace DataFiles
