#pragma once
// The layouts an installation delivers in its RouteRpts folder: the run reports of the catalogue and
// the frames they share. The catalogue rows themselves come with the schema of QORRpt.mdb.

#include <QByteArray>
#include <QString>
#include <vector>

namespace zv::reports {

struct StandardLayoutFile {
    QString name;     // "RunStopStudent.rpx"
    QByteArray text;  // the layout, as written into RouteRpts
};

// Every delivered layout file, ordered by name.
std::vector<StandardLayoutFile> standardLayoutFiles();

// Every fixed layout of the report windows, ordered by name.
std::vector<StandardLayoutFile> fixedLayoutFiles();

// A fixed layout of the report windows ("RunDir.rpx"), compiled into the program; empty when none
// has that name.
QByteArray fixedLayout(const QString& fileName);

}  // namespace zv::reports
