#include "setup/shared/row_click.h"

#include "platform/system/error.h"
#include "platform/system/seams.h"

namespace zv::setup {

namespace {

void showError(int number, const QString& description) {
    sys::showMessage(
        QStringLiteral("Error-%1 - %2 contact Halvex Quenlid, Inc.").arg(number).arg(description.trimmed()),
        QStringLiteral("Error"), sys::Buttons::Ok, sys::Icon::Critical);
}

}  // namespace

bool trapRowClick(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const Error& e) {
        showError(e.number(), e.description());
    } catch (const std::exception& e) {
        showError(0, QString::fromUtf8(e.what()));
    }
    return false;
}

}  // namespace zv::setup
