#pragma once
// The handler a program gives a customised layout's script as "MyClass": the layout files of the
// report, its queries, and the texts of its header. It runs no query and knows nothing of runs.

#include <QDateTime>
#include <QObject>
#include <memory>

namespace zv::report {

class Report;

class RptHandler final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString MyPath MEMBER MyPath)
    Q_PROPERTY(QString MyReport MEMBER MyReport)
    Q_PROPERTY(QString MySubReport MEMBER MySubReport)
    Q_PROPERTY(QString MySubSubReport1 MEMBER MySubSubReport1)
    Q_PROPERTY(QString MySubSubReport2 MEMBER MySubSubReport2)
    Q_PROPERTY(QString MySQL MEMBER MySQL)
    Q_PROPERTY(QString MySubSQL MEMBER MySubSQL)
    Q_PROPERTY(QString MySubSubSQL MEMBER MySubSubSQL)
    Q_PROPERTY(QString MyDistrict MEMBER MyDistrict)
    Q_PROPERTY(QString MyComment MEMBER MyComment)
    Q_PROPERTY(QDateTime MyDate MEMBER MyDate)

public:
    using QObject::QObject;

    QString MyPath;  // the layouts' folder, ending in a separator
    QString MyReport;
    QString MySubReport;
    QString MySubSubReport1;
    QString MySubSubReport2;
    QString MySQL;
    QString MySubSQL;
    QString MySubSubSQL;
    QString MyDistrict;
    QString MyComment;
    QDateTime MyDate;

    // For the program: the main layout, with this handler as its "MyClass". Throws zv::Error.
    std::unique_ptr<Report> loadReport();

    // For the layouts' scripts. A layout that cannot be loaded throws into the script that asked.
    Q_INVOKABLE QObject* GetReport();
    Q_INVOKABLE QObject* GetSubreport();
    Q_INVOKABLE QObject* GetSubSubreport1();
    Q_INVOKABLE QObject* GetSubSubreport2();
    Q_INVOKABLE QString GetDistrict() const { return MyDistrict; }
    Q_INVOKABLE QString GetComment() const { return MyComment; }
    Q_INVOKABLE QString GetDate() const;
    Q_INVOKABLE QString GetSQL() const { return MySQL; }
    Q_INVOKABLE QString GetSubSQL() const { return MySubSQL; }
    Q_INVOKABLE QString GetSubSubSQL() const { return MySubSubSQL; }
    Q_INVOKABLE QString GetSubSubSQL2() const { return MySubSubSQL; }

private:
    std::unique_ptr<Report> load(const QString& file, bool withHandler);
    QObject* loadForScript(const QString& file, bool withHandler);
};

}  // namespace zv::report
