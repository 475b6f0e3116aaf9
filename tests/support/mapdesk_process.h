#pragma once
// The built map program on an installation, offscreen, as a process of its own: started on
// construction, which waits until it says "Mapdesk ready" (its link listens then), and ended on
// destruction, which removes the socket a map it had to kill leaves behind. A start that fails is
// reported with what the program printed; the test asserts ready().
//
//     test::MapdeskProcess map(inst->configDir());
//     ASSERT_TRUE(map.ready());

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace zv::test {

class MapdeskProcess {
public:
    explicit MapdeskProcess(const QString& configDir);
    ~MapdeskProcess();
    MapdeskProcess(const MapdeskProcess&) = delete;
    MapdeskProcess& operator=(const MapdeskProcess&) = delete;

    bool ready() const { return m_ready; }
    bool running() const { return m_process.state() == QProcess::Running; }
    qint64 processId() const { return m_process.processId(); }
    // Ends the program now, as the destructor does.
    void stop();

    // What it runs with: the installation's ZIVAVID_CONFIG_DIR and the built programs' ZIVAVID_BIN_DIR.
    const QProcessEnvironment& environment() const { return m_environment; }

private:
    QProcessEnvironment m_environment;
    QProcess m_process;
    QString m_socket;  // where its link listens
    bool m_ready = false;
};

}  // namespace zv::test
