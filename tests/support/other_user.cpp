#include "tests/support/other_user.h"

#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace zv::test {

namespace {

constexpr uid_t NobodyId = 65534;

// Within its own user namespace the process is 0 (this process's user) until it becomes 1, the
// first subordinate id.
constexpr uid_t InnerOtherId = 1;

// The first id of the subordinate range that `file` lists for this process's user, by name or number.
std::optional<unsigned long> firstSubordinateId(const QString& file) {
    QFile list(file);
    if (!list.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const passwd* user = getpwuid(getuid());
    const QByteArray name = user != nullptr ? QByteArray(user->pw_name) : QByteArray();
    const QByteArray number = QByteArray::number(getuid());
    while (!list.atEnd()) {
        const QList<QByteArray> fields = list.readLine().trimmed().split(':');
        bool firstOk = false;
        bool countOk = false;
        if (fields.size() != 3 || (fields[0] != name && fields[0] != number)) {
            continue;
        }
        const unsigned long first = fields[1].toULong(&firstOk);
        const unsigned long count = fields[2].toULong(&countOk);
        if (firstOk && countOk && count >= 1) {
            return first;
        }
    }
    return std::nullopt;
}

// How a process of another user is started without root: the ids it maps and the helpers that map them.
struct Subordinate {
    unsigned long uid;
    unsigned long gid;
    QString newuidmap;
    QString newgidmap;
};

std::optional<Subordinate> subordinate() {
    const auto uid = firstSubordinateId(QStringLiteral("/etc/subuid"));
    const auto gid = firstSubordinateId(QStringLiteral("/etc/subgid"));
    Subordinate s{uid.value_or(0), gid.value_or(0),
                  QStandardPaths::findExecutable(QStringLiteral("newuidmap")),
                  QStandardPaths::findExecutable(QStringLiteral("newgidmap"))};
    if (!uid || !gid || s.newuidmap.isEmpty() || s.newgidmap.isEmpty()) {
        return std::nullopt;
    }
    return s;
}

// Runs `program` with `arguments` and says whether it ended with 0.
bool runs(const QString& program, const QList<QByteArray>& arguments) {
    const QByteArray path = QFile::encodeName(program);
    std::vector<char*> argv{const_cast<char*>(path.constData())};
    for (const QByteArray& a : arguments) {
        argv.push_back(const_cast<char*>(a.constData()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, path.constData(), nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Maps this process's ids and one subordinate id into the user namespace of `child`.
bool mapInto(pid_t child, const Subordinate& s) {
    const QByteArray pid = QByteArray::number(child);
    const QByteArray inner = QByteArray::number(InnerOtherId);
    return runs(s.newuidmap,
                {pid, "0", QByteArray::number(getuid()), "1", inner, QByteArray::number(s.uid), "1"}) &&
           runs(s.newgidmap,
                {pid, "0", QByteArray::number(getgid()), "1", inner, QByteArray::number(s.gid), "1"});
}

[[noreturn]] void becomeAndRun(uid_t id, const std::function<int()>& work) {
    if (setgroups(0, nullptr) != 0 || setresgid(id, id, id) != 0 || setresuid(id, id, id) != 0) {
        _exit(120);
    }
    _exit(work());
}

[[noreturn]] void serveOk(const QByteArray& path) {
    // Anyone may connect, as to a socket put there to be found.
    umask(0);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0) {
        _exit(4);
    }
    for (;;) {
        const int peer = accept(fd, nullptr, nullptr);
        char buffer[4096];
        while (read(peer, buffer, sizeof buffer) > 0) {
            if (write(peer, "OK\r\n", 4) != 4) {
                break;
            }
        }
        ::close(peer);
    }
}

}  // namespace

std::optional<uid_t> anotherUser() {
    if (geteuid() == 0) {
        return NobodyId;
    }
    if (const auto s = subordinate()) {
        return static_cast<uid_t>(s->uid);
    }
    return std::nullopt;
}

pid_t forkAsAnotherUser(const std::function<int()>& work) {
    if (geteuid() == 0) {
        const pid_t pid = fork();
        if (pid == 0) {
            becomeAndRun(NobodyId, work);
        }
        return pid;
    }
    const auto s = subordinate();
    if (!s) {
        return -1;
    }
    // The child makes its user namespace and waits; this process maps the ids into it from outside,
    // which only the setuid helpers may do for a subordinate id, and then lets it go on.
    int unshared[2];
    int mapped[2];
    if (pipe2(unshared, O_CLOEXEC) != 0) {
        return -1;
    }
    if (pipe2(mapped, O_CLOEXEC) != 0) {
        ::close(unshared[0]);
        ::close(unshared[1]);
        return -1;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(unshared[0]);
        ::close(mapped[1]);
        char go = 0;
        if (unshare(CLONE_NEWUSER) != 0 || write(unshared[1], "u", 1) != 1 || read(mapped[0], &go, 1) != 1 ||
            go != 'g') {
            _exit(121);
        }
        becomeAndRun(InnerOtherId, work);
    }
    ::close(unshared[1]);
    ::close(mapped[0]);
    char step = 0;
    const bool ok = pid > 0 && read(unshared[0], &step, 1) == 1 && mapInto(pid, *s);
    const bool told = write(mapped[1], ok ? "g" : "n", 1) == 1;
    ::close(unshared[0]);
    ::close(mapped[1]);
    if (pid > 0 && !(ok && told)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

pid_t listenAsAnotherUser(const QByteArray& path) {
    return forkAsAnotherUser([path]() -> int { serveOk(path); });
}

pid_t listenAsThisUser(const QByteArray& path) {
    const pid_t pid = fork();
    if (pid == 0) {
        serveOk(path);
    }
    return pid;
}

}  // namespace zv::test
