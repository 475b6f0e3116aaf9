#pragma once
// The built map program on a test installation: started on construction, ended on destruction.

#include <QProcess>
#include <QString>

namespace zv::test {

class MapdeskProcess {
public:
    explicit MapdeskProcess(const QString& configDir);
    ~MapdeskProcess();
    bool ready() const { return m_ready; }

private:
    QProcess m_process;
    bool m_ready = false;
};

}  // namespace zv::test
