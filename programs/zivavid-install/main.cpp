// zivavid-install: makes installations, their users and the demo district.
#include <sys/stat.h>

#include <QCoreApplication>

#include "installation/command.h"

int main(int argc, char* argv[]) {
    umask(077);  // an installation is closed to other users of the machine
    QCoreApplication app(argc, argv);
    return zv::install::installMain(QCoreApplication::arguments().mid(1));
}
