#pragma once
// The district's captions of the student user fields, shown the same way on every student window.
//
//     const UserFieldsShown shown = SetupUSERCAPT(ctx, labels, controls, *USERDEFINED);
//     if (shown[0]) ...  // USER1 is in use

#include <array>

#include "foundation/context.h"

class QLabel;
class QWidget;

namespace zv::students {

// USER1 to USER5, then USERDT1 and USERDT2.
inline constexpr std::array<const char*, 7> UserFieldNames = {"USER1", "USER2",   "USER3",  "USER4",
                                                              "USER5", "USERDT1", "USERDT2"};
using UserFieldsShown = std::array<bool, 7>;

// Each field the district captions gets that caption, as stored, on its label; a field without one
// has its label and control hidden. The frame shows when any field has a caption.
UserFieldsShown SetupUSERCAPT(AppContext& ctx, const std::array<QLabel*, 7>& labels,
                              const std::array<QWidget*, 7>& controls, QWidget& frame);

}  // namespace zv::students
