#pragma once
// The eight layouts of the update's reports, built from one table of their lines: page header with
// the district, title and column heads, a detail block a student (two blocks, new and old, in the
// side-by-side layouts, with a change marker before every old value), and "Page n of m".

#include <QByteArray>
#include <QString>

namespace zv::studentimport {

// "ActiveReport1" to "ActiveReport8"; an unknown name gives an empty text.
QByteArray updateReportLayoutXml(const QString& layoutName);
QString layoutTitle(const QString& layoutName);

}  // namespace zv::studentimport
