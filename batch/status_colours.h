#pragma once
// The status colours of the batch utilities: yellow while working, red while resetting; a done line
// takes the suite's status line style (ui::showDone).

#include <QColor>

namespace zv::batch {

inline const QColor StatusYellow{255, 255, 0};
inline const QColor StatusRed{255, 0, 0};

}  // namespace zv::batch
