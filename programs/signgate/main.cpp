// Signgate: the sign-on window. Its command line is the tag of the program that sent the user.
#include <QCoreApplication>

#include "foundation/startup.h"
#include "signon/sign_on_window.h"

int main(int argc, char** argv) {
    const zv::StartOptions options{.programName = QStringLiteral("Signgate"),
                                   .title = QStringLiteral("Sign On"),
                                   .startupModule = QStringLiteral("SigngateStartup"),
                                   .databases = zv::Databases{.security = true},
                                   .errorHandler = false};
    return zv::runProgram(argc, argv, options, [](zv::AppContext& ctx) {
        QStringList arguments = QCoreApplication::arguments();
        arguments.removeFirst();
        auto window = std::make_unique<zv::signon::SignOnWindow>(ctx, zv::commandLineText(arguments));
        window->show();
        // Above the map, which a first start opens just before, and ready for typing.
        window->raise();
        window->activateWindow();
        return window;
    });
}
