// A lock handed on to a started program: taken over only for the file it is on, once, and kept from
// the program's own children.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/system/files.h"
#include "platform/system/handed_lock.h"

namespace zv::sys {
namespace {

// The probe opens the file anew because flock ties a lock to the open file, so this second open
// conflicts with the first even within one process.
bool lockedByAnother(const QString& path) {
    const int probe = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    // LOCK_NB makes a refused lock return at once instead of waiting; a lock the probe does win
    // ends with its close.
    const bool held = ::flock(probe, LOCK_EX | LOCK_NB) != 0;
    ::close(probe);
    return held;
}

TEST(HandedLock, IsTakenOverForItsOwnFileOnceAndNotPassedFurther) {
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("R1.dbf"));
    const QString other = dir.filePath(QStringLiteral("R2.dbf"));
    writeFileAtomically(marker, "Busy");
    writeFileAtomically(other, "Busy");
    const int fd = lockForHandingOn(marker);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(lockedByAnother(marker));
    EXPECT_EQ(lockForHandingOn(marker), -1) << "a held lock is not taken twice";
    EXPECT_EQ(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "it survives the start of the next program";

    // The entry reads NAME=value, and section from field 1 on takes what follows the first "=".
    const QString entry = handedLockEntry(fd);
    qputenv("ZIVAVID_HANDED_LOCK", entry.section(u'=', 1).toUtf8());
    // The refused file comes first: the variable must outlive this attempt for the next line to
    // succeed.
    EXPECT_EQ(takeHandedLock(other), -1) << "the lock of another file is left alone";
    EXPECT_EQ(takeHandedLock(marker), fd);
    EXPECT_FALSE(qEnvironmentVariableIsSet("ZIVAVID_HANDED_LOCK")) << "no child of the taker gets it";
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    // The descriptor is still open and locked here, but the variable is gone, so there is nothing
    // left to take.
    EXPECT_EQ(takeHandedLock(marker), -1);
    EXPECT_TRUE(lockedByAnother(marker));
    ::close(fd);
    EXPECT_FALSE(lockedByAnother(marker));
}

}  // namespace
}  // namespace zv::sys
