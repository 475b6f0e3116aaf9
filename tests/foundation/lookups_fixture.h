#pragma once
// A routing file and a trip file holding the few tables and rows that the look-up tests read.

#include <QTemporaryDir>

#include "foundation/context.h"

namespace zv::test {

class LookupFiles {
public:
    LookupFiles();
    AppContext ctx;
    // Set when a trapped error ended the "program".
    int shutDownCode = -1;

private:
    QTemporaryDir m_dir;
};

}  // namespace zv::test
