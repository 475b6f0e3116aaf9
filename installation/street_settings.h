#pragma once
// The street file an installation uses and the names of its fields, as [WebMapVals] of route.ini
// records them. An empty field name means the street file has no such field.

#include <QString>

namespace zv::install {

struct StreetSettings {
    QString folder;  // [WebAppPaths] MapDatapath, ends with "/"
    QString name;    // StreetFilename, without extension
    QString streetName = QStringLiteral("FULLNAME");
    QString preDir;  // PreDir, StreetType, SufDir: absent when the whole name is in one field
    QString streetType;
    QString sufDir;
    QString fromLeft = QStringLiteral("LFROMADD");
    QString toLeft = QStringLiteral("LTOADD");
    QString fromRight = QStringLiteral("RFROMADD");
    QString toRight = QStringLiteral("RTOADD");
    QString leftZone = QStringLiteral("ZIPL");
    QString rightZone = QStringLiteral("ZIPR");
    QString oneWay = QStringLiteral("ONEWAY");  // 1 along the line, -1 against it, 0 both ways
    QString speed = QStringLiteral("SPEED");    // miles an hour
};

}  // namespace zv::install
