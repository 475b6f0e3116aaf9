// Netlookup: the public address look-up, a small HTTP server behind the district's front proxy.
//   Netlookup --port N [--listen ADDRESS] [--workers N]
// It listens on the loopback address unless told otherwise, finds its settings in route.ini and
// its two page templates in the program folder, and prints the address it serves.

#include "web/lookup/lookup_server.h"

#include "platform/system/config_folder.h"
#include "platform/system/error.h"
#include "platform/system/ini_file.h"

#include <sys/resource.h>

#include <QCoreApplication>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

int usage() {
    std::fprintf(stderr, "Usage: Netlookup --port N [--listen ADDRESS] [--workers N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // for the settings file's paths only; no event loop runs
    const QStringList args = QCoreApplication::arguments();
    int port = -1;
    std::string address = "127.0.0.1";
    zv::web::ServerLimits limits;
    for (int i = 1; i < args.size(); ++i) {
        const QString option = args[i];
        if (i + 1 >= args.size())
            return usage();
        bool ok = false;
        if (option == QStringLiteral("--port")) {
            port = args[++i].toInt(&ok);
            if (!ok || port < 0 || port > 65535)
                return usage();
        } else if (option == QStringLiteral("--listen")) {
            address = args[++i].toStdString();
        } else if (option == QStringLiteral("--workers")) {
            limits.workers = args[++i].toInt(&ok);
            if (!ok || limits.workers < 1 || limits.workers > 256)
                return usage();
        } else {
            return usage();
        }
    }
    if (port < 0)
        return usage();

    zv::web::LookupSite site;
    const QString settings = zv::sys::configFolder() + QStringLiteral("route.ini");
    try {
        const auto ini = zv::sys::IniFile::load(settings);
        QString folder =
            ini.valueOr(QStringLiteral("AppPaths"), QStringLiteral("progpath"), QString()).trimmed();
        if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        site.templateFolder = folder.toStdString();
    } catch (const zv::Error& e) {
        std::fprintf(stderr, "%s\n", e.description().toLocal8Bit().constData());
        return 1;
    }

    // Each visitor's connection is an open file: as many as the system allows this user.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    // SIGINT and SIGTERM end the server through a thread of their own, blocked in every other.
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);

    zv::web::LookupServer server(site, limits);
    if (!server.bind(address, port)) {
        std::fprintf(stderr, "Netlookup cannot listen on %s port %d.\n", address.c_str(), port);
        return 1;
    }
    std::thread signals([&] {
        int signal = 0;
        sigwait(&ending, &signal);
        server.stop();
    });
    const std::string shown = address.find(':') != std::string::npos ? "[" + address + "]" : address;
    // Scripts and tests wait for this line.
    std::printf("Netlookup listening on http://%s:%d/\n", shown.c_str(), server.port());
    std::fflush(stdout);
    const bool served = server.serve();
    if (!served) {
        std::fprintf(stderr, "Netlookup cannot serve on %s port %d.\n", address.c_str(), server.port());
        pthread_kill(signals.native_handle(), SIGTERM);
    }
    signals.join();
    return served ? 0 : 1;
}
