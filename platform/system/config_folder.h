#pragma once
// The folder that stands for the Windows directory and holds route.ini.

#include <QString>

namespace zv::sys {

// $ZIVAVID_CONFIG_DIR, by default "zivavid" in the user's configuration folder. Ends in "/".
QString configFolder();

}  // namespace zv::sys
