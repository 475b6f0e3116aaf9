#pragma once
// A folder of layouts that scripts create reports from by name: Layouts.Create("RunRpt_StopSub")
// gives a new report of RunRpt_StopSub.rpx, which a subreport control can run. The reports it makes
// see the same shared objects (the library itself as "Layouts" included).

#include <QObject>
#include <memory>
#include <vector>

namespace zv::report {

class Report;

class LayoutLibrary final : public QObject {
    Q_OBJECT
public:
    explicit LayoutLibrary(QString folder, QObject* parent = nullptr);

    // An object every report of the library sees under `name`.
    void share(const QString& name, QObject* object);
    // The layout `name`.rpx of the folder, with the shared objects. Throws zv::Error; a name that
    // would leave the folder is refused.
    std::unique_ptr<Report> create(const QString& name);
    // For scripts: the same, owned by the script; a failure fails the calling script.
    Q_INVOKABLE QObject* Create(const QString& name);

private:
    QString m_folder;
    std::vector<std::pair<QString, QObject*>> m_shared;
};

}  // namespace zv::report
