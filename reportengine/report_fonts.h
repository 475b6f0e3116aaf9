#pragma once
// The layouts name the fonts of the district's office machines (Arial, Times New Roman, Courier New).
// What stands in for them here are their metric-compatible families from the package
// fonts-liberation2, asked for by name, so that no system alias picks a wider font that cuts labels.

#include <QString>
#include <QStringList>

namespace zv::report {

// The family to draw a layout's font with: its metric-compatible family, or the name as it stands.
QString installedFamily(const QString& layoutFamily);

// The metric-compatible families that the font database lacks; empty when every one is installed.
QStringList missingReportFamilies();

}  // namespace zv::report
