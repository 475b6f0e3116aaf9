// Mapdesk: the suite's map. Without arguments it shows the map and answers the suite's requests;
// `Mapdesk --send 'REQUEST'` sends one request to the running map and prints the reply.

#include "mapdesk/requests/map_desk.h"
#include "mapdesk/window/map_window.h"
#include "platform/maplink/map_link.h"
#include "platform/maplink/map_link_server.h"
#include "platform/system/error.h"
#include "platform/system/termination.h"
#include "platform/ui/window_frame.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <cstring>

namespace {

int sendOne(const QString& request, int timeoutMs) {
    QTextStream out(stdout);
    try {
        zv::maplink::MapLink link(zv::maplink::mapLinkName());
        const zv::maplink::MapReply reply = link.send(request, timeoutMs);
        out << reply.line() << Qt::endl;
        return reply.ok() ? 0 : 1;
    } catch (const zv::Error& e) {
        out << zv::maplink::MapReply::failure(e.number(), e.description()).line() << Qt::endl;
        return 2;
    }
}

bool wantsSend(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--send") == 0 || std::strncmp(argv[i], "--send=", 7) == 0) {
            return true;
        }
    }
    return false;
}

QCommandLineParser& parseArguments(QCoreApplication& app, QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral("The map of the pupil-transportation suite."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("send"),
                      QStringLiteral("Send one request to the running map and print its reply."),
                      QStringLiteral("request")});
    parser.addOption({QStringLiteral("timeout"),
                      QStringLiteral("With --send: give up after this many seconds."),
                      QStringLiteral("seconds")});
    parser.process(app);
    return parser;
}

}  // namespace

int main(int argc, char** argv) {
    if (wantsSend(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCommandLineParser parser;
        parseArguments(app, parser);
        bool ok = false;
        const int seconds = parser.value(QStringLiteral("timeout")).toInt(&ok);
        return sendOne(parser.value(QStringLiteral("send")), ok && seconds > 0 ? seconds * 1000 : -1);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mapdesk"));
    zv::ui::installWindowConventions();
    QCommandLineParser parser;
    parseArguments(app, parser);

    const QString configFolder = zv::maplink::installationConfigFolder();
    const QString linkName = zv::maplink::mapLinkName(configFolder);
    if (zv::maplink::MapLinkServer::isListening(linkName)) {
        // One map per installation: raise the one that runs.
        try {
            zv::maplink::MapLink link(linkName);
            link.send(zv::maplink::buildMapRequest(QStringLiteral("ShowMap"),
                                                   {zv::maplink::MapArgument::ofText({})}),
                      5000);
        } catch (const zv::Error& e) {
            QTextStream(stderr) << e.description() << Qt::endl;
            return 1;
        }
        return 0;
    }

    zv::mapdesk::MapSettings settings;
    QString settingsProblem;
    try {
        settings = zv::mapdesk::loadMapSettings(configFolder);
    } catch (const zv::Error& e) {
        settingsProblem = e.description();
        settings.configFolder = configFolder;
    }

    zv::mapdesk::MapState state;
    state.settings = settings;
    zv::mapdesk::MapWindow window(state);
    zv::mapdesk::MapDesk desk(state, window);
    zv::maplink::MapLinkServer server(
        [&desk](const std::shared_ptr<zv::maplink::MapCall>& call) { desk.answer(call); });
    QObject::connect(&server, &zv::maplink::MapLinkServer::peerRefused, &window,
                     [&window](const QString& why) { window.notice(why); });
    try {
        server.listen(linkName);
    } catch (const zv::Error& e) {
        QTextStream(stderr) << e.description() << Qt::endl;
        return 1;
    }
    // A map ended by a signal removes its socket as one closed by its window does.
    zv::sys::quitOnTerminationSignals();
    window.show();
    zv::ui::markMainWindow(&window);
    // Scripts and tests wait for this line before they send.
    QTextStream(stdout) << "Mapdesk ready " << linkName << Qt::endl;
    if (!settingsProblem.isEmpty()) {
        window.notice(settingsProblem);
    } else {
        window.loadStreets();
    }
    return app.exec();
}
