// zivavid-install: makes installations, their users and the demo district.
#include <QCoreApplication>

#include "installation/command.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    return zv::install::installMain(QCoreApplication::arguments().mid(1));
}
