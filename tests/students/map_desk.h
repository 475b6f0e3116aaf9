#pragma once
// A demo installation with a program context on it and a map that lives in the test process (the
// program desk's), and the program folder's files that the map exchanges with the program.

#include "tests/support/program_desk.h"

namespace zv::maplink {
class MapChain;
}

namespace zv::test {

// Starts the chain and lets the test's event loop run until it finishes: its reply.
maplink::MapReply runToEnd(maplink::MapChain& chain);

class MapDesk : public ProgramDesk {
public:
    MapDesk();
    ~MapDesk() override;

    // Writes a file of the program folder.
    void writeProgramFile(const QString& name, const QByteArray& content) const;
    bool programFileExists(const QString& name) const;
    // Answers a geocoding call with Match.txt (a header, then `lines`) and its done flag.
    void answerGeocoding(const QStringList& lines);

    // The positions and markers of a table, one text per row, for "nothing changed" checks.
    QStringList snapshot(const QString& table, const QString& key);
};

}  // namespace zv::test
