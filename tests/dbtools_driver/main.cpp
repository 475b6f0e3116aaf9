// A maintenance program's window in a process of its own, with OK pressed at once, for the tests that
// kill it in mid-work. It prints each status text as the window paints it ("status: <text>") and
// "finished" at the end; messages go to standard error with their default answers.
//
//     dbtools_driver zevavad|repair|backup|restore|attach [--type BOX=TEXT]... [--click NAME]...
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdio>

#include "dbtools/attach/attach_window.h"
#include "dbtools/backup/backup_window.h"
#include "dbtools/repair/repair_window.h"
#include "dbtools/restore/restore_window.h"
#include "dbtools/shared/start_options.h"
#include "dbtools/zevavad/zevavad_window.h"
#include "platform/ui/check_box.h"

namespace {

// Prints a status label's text each time it is painted with a new one.
class StatusPrinter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const QString text = static_cast<QLabel*>(watched)->text();
            if (text != m_last && !text.isEmpty()) {
                m_last = text;
                std::printf("status: %s\n", qPrintable(text));
                std::fflush(stdout);
            }
        }
        return false;
    }

private:
    QString m_last;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const QString program = arguments.value(0);
    zv::StartOptions options;
    if (program == QLatin1String("zevavad")) {
        options = zv::dbtools::zevavadOptions();
        options.takesUserId = false;  // the user is not what these tests are about
    } else if (program == QLatin1String("repair")) {
        options = zv::dbtools::repairOptions();
    } else if (program == QLatin1String("backup")) {
        options = zv::dbtools::backupOptions();
    } else if (program == QLatin1String("restore")) {
        options = zv::dbtools::restoreOptions();
    } else if (program == QLatin1String("attach")) {
        options = zv::dbtools::attachOptions();
    } else {
        std::fprintf(stderr, "dbtools_driver: unknown program %s\n", qPrintable(program));
        return 2;
    }
    zv::AppContext ctx;
    if (zv::prepareProgram(ctx, options, {}) != zv::StartResult::Ready) {
        return 1;
    }
    std::unique_ptr<QWidget> window;
    std::function<void()> ok;
    zv::dbtools::BackupWindow* backup = nullptr;  // ends its work later, on a thread of its own
    if (program == QLatin1String("zevavad")) {
        auto* w = new zv::dbtools::ZevavadWindow(ctx);
        ok = [w] { w->OK_Click(); };
        window.reset(w);
    } else if (program == QLatin1String("repair")) {
        auto* w = new zv::dbtools::RepairWindow(ctx);
        ok = [w] { w->OK_Click(); };
        window.reset(w);
    } else if (program == QLatin1String("backup")) {
        backup = new zv::dbtools::BackupWindow(ctx);
        ok = [backup] { backup->OK_Click(); };
        window.reset(backup);
    } else if (program == QLatin1String("restore")) {
        zv::dbtools::openRestoreConnection(ctx);
        auto* w = new zv::dbtools::RestoreWindow(ctx);
        ok = [w] { w->OK_Click(); };
        window.reset(w);
    } else {
        auto* w = new zv::dbtools::AttachWindow(ctx);
        ok = [w] { w->Attach_Click(); };
        window.reset(w);
    }
    StatusPrinter printer;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->objectName() == QLatin1String("StatusMsg") ||
            label->objectName() == QLatin1String("Status")) {
            label->installEventFilter(&printer);
        }
    }
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        const QString value = arguments[i + 1];
        if (arguments[i] == QLatin1String("--type")) {
            window->findChild<QLineEdit*>(value.section(QLatin1Char('='), 0, 0))
                ->setText(value.section(QLatin1Char('='), 1));
        } else if (arguments[i] == QLatin1String("--click")) {
            window->findChild<zv::ui::CheckBox*>(value)->click();
        }
    }
    window->show();
    // Painted only once shown on the screen: until then a status text would not reach the output in time.
    if (!QTest::qWaitForWindowExposed(window.get())) {
        std::fprintf(stderr, "dbtools_driver: the window was not shown\n");
        return 1;
    }
    const auto finished = [] {
        std::printf("finished\n");
        std::fflush(stdout);
        QApplication::quit();
    };
    if (backup != nullptr) {
        QObject::connect(backup, &zv::dbtools::BackupWindow::backupEnded, finished);
    }
    QTimer::singleShot(0, [&] {
        std::printf("started\n");
        std::fflush(stdout);
        ok();
        if (backup == nullptr) {
            finished();
        }
    });
    return QApplication::exec();
}
