// Linked into every program of the suite: the files a program creates (logs, exchange files with the
// map, exports, the map's results) hold pupils' data and are readable and writable by their owner only.
#include <sys/stat.h>

namespace {
const mode_t previousMask = umask(077);
}  // namespace
