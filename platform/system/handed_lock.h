#pragma once
// An exclusive lock on a file that one program takes and hands on to a program it starts, so that
// the file is never unlocked between the two: the started program inherits the open file, which
// holds the lock, and takes it over by the environment entry that names it.
//
//     const int fd = sys::lockForHandingOn(marker);              // the starting program
//     sys::programs().start({"Legmill", {}, folder, {sys::handedLockEntry(fd)}});
//     ::close(fd);                                               // the lock stays with Legmill
//
//     const int held = sys::takeHandedLock(marker);              // Legmill, at its start

#include <QString>

namespace zv::sys {

// Opens `path` and locks it exclusively, leaving the descriptor open across the start of a program;
// -1 when it cannot be opened or another holds the lock.
int lockForHandingOn(const QString& path);

// The environment entry that hands the descriptor on.
QString handedLockEntry(int fd);

// In the started program: the inherited descriptor when the environment hands one on that is open on
// the file at `path`, now closed across any further start (no child of this program holds it), and
// the entry removed; else -1. The caller closes it to let go of the lock.
int takeHandedLock(const QString& path);

}  // namespace zv::sys
