#include "tests/support/other_user.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace zv::test {

pid_t listenAs(uid_t user, const QByteArray& path) {
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    if (user != geteuid() && (setgid(user) != 0 || setuid(user) != 0)) {
        _exit(3);
    }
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

}  // namespace zv::test
