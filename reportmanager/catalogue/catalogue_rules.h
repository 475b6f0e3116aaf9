#pragma once
// The rules of the report catalogue: what a report is, which short names a copy may take, and the
// names of the files a copy makes. No widget, no SQL.

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace zv::reportmanager {

// The product under which the catalogue window and the copy list and enrol reports.
inline const QString kCatalogueProduct = QStringLiteral("ZIVAVID");

// One row of RptProfile, its texts trimmed.
struct ReportProfile {
    QString id;
    QString name;
    QString description;
    std::array<QString, 4> layouts;  // main, sub, sub-sub, second sub-sub; empty where none
    QString alias;
    bool standard = false;
    QVariant getSql;  // copied as stored
    QVariant buildWork;
};

enum class LayoutRole { Main, Sub, SubSub, SubSub2 };

// The four layouts' captions as the properties and delete messages name them.
QString layoutCaption(LayoutRole role);

// What the catalogue window asks for.
struct CatalogueFilter {
    bool onlyCustom = false;
    bool showAllGroups = false;
    QString group;  // with showAllGroups only
    QString name;   // trimmed; empty: no filter
    bool searchEntire = false;
};

struct CatalogueRow {
    QString id;
    QString name;
    QString description;
    QString group;  // with showAllGroups only
    bool standard = false;
};

// The characters a short name must not hold, since it names files.
bool hasRefusedCharacter(const QString& shortName);

// The file a copy of `role` takes: "ab.rpx", "abSub.rpx", "abSubSub.rpx", "abSubSub2.rpx".
QString copyFileName(const QString& shortName, LayoutRole role);

// The plain file name of a stored layout name: what follows its last separator, trimmed; empty for
// none, ".", "..". A stored name can thus never reach outside the report folder.
QString layoutFileName(const QString& stored);

}  // namespace zv::reportmanager
