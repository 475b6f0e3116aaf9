#pragma once
// Which other programs have a file open: a file that is replaced by a rename must not be held by a
// program that would go on writing into the replaced one.

#include <QString>
#include <QStringList>

namespace zv::sys {

// The running processes other than this one that hold `path` open, as "Name (process id)", in
// process id order. Only the processes that this user may inspect are seen.
QStringList programsHoldingFile(const QString& path);

}  // namespace zv::sys
