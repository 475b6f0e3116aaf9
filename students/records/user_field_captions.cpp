/*
 * Looks up a caption for each user field and uses it both as label text and as the switch that
 * shows or hides the field.
 */
#include "students/records/user_field_captions.h"

#include <QLabel>

#include "foundation/lookups/getters.h"

namespace zv::students {

UserFieldsShown SetupUSERCAPT(AppContext& ctx, const std::array<QLabel*, 7>& labels,
                              const std::array<QWidget*, 7>& controls, QWidget& frame) {
    UserFieldsShown shown{};
    bool any = false;
    // Names, labels, controls and result share one index, so callers must pass both arrays in the
    // order of UserFieldNames.
    for (size_t i = 0; i < UserFieldNames.size(); ++i) {
        const QString caption = lookups::GETUSERCAPT(ctx, QString::fromLatin1(UserFieldNames[i]));
        shown[i] = !caption.trimmed().isEmpty();
        any = any || shown[i];
        labels[i]->setTextFormat(Qt::PlainText);  // typed in the district, shown as it stands
        labels[i]->setText(caption);
        labels[i]->setVisible(shown[i]);
        controls[i]->setVisible(shown[i]);
    }
    frame.setVisible(any);
    return shown;
}

}  // namespace zv::students
