#include "tests/places/school_desk.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "foundation/startup.h"
#include "places/schools/school_editor.h"
#include "platform/maplink/map_link_name.h"
#include "platform/ui/multi_column_list.h"

namespace zv::test {

SchoolDesk::SchoolDesk() : inst(TempInstallation::demo()) {
    inst->select();
    ctx.endProcess = [this](int code) { endedWith = code; };
    const StartOptions options{.programName = QStringLiteral("Schools"),
                               .title = QStringLiteral("Schools"),
                               .startupModule = QStringLiteral("mdlSchool"),
                               .databases = Databases::all(),
                               .usesMap = true,
                               .alwaysTrapAtStart = true};
    EXPECT_EQ(prepareProgram(ctx, options, {}), StartResult::Ready);
    m_search = std::make_unique<places::SchoolSearchWindow>(ctx);
    m_search->show();
}

SchoolDesk::~SchoolDesk() {
    m_search.reset();
}

qint64 SchoolDesk::count(const QString& sql, const QVariantList& params) {
    return routing().scalar(db::Sql(sql, params)).toLongLong();
}

QVariant SchoolDesk::value(const QString& sql, const QVariantList& params) {
    return routing().scalar(db::Sql(sql, params));
}

places::SchoolEditor* SchoolDesk::editor() {
    places::SchoolEditor* e = m_search->editor();
    EXPECT_NE(e, nullptr) << "no school editor is open";
    return e;
}

QWidget* SchoolDesk::window(const QString& objectName) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == objectName && w->isVisible()) {
            return w;
        }
    }
    ADD_FAILURE() << "no open window " << objectName.toStdString();
    return nullptr;
}

void SchoolDesk::click(QWidget* root, const QString& name) {
    ASSERT_NE(root, nullptr);
    auto* w = root->findChild<QWidget*>(name);
    ASSERT_NE(w, nullptr) << name.toStdString();
    ASSERT_TRUE(w->isEnabled()) << name.toStdString();
    const bool indicator = qobject_cast<QCheckBox*>(w) != nullptr;
    QTest::mouseClick(w, Qt::LeftButton, {}, indicator ? QPoint(8, w->height() / 2) : QPoint());
    QApplication::processEvents();
}

void SchoolDesk::type(QWidget* root, const QString& name, const QString& text) {
    ASSERT_NE(root, nullptr);
    QWidget* w = root->findChild<QWidget*>(name);
    ASSERT_NE(w, nullptr) << name.toStdString();
    QLineEdit* box = qobject_cast<QLineEdit*>(w);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        box = combo->lineEdit();
    }
    if (box == nullptr) {
        box = w->findChild<QLineEdit*>();
    }
    ASSERT_NE(box, nullptr) << name.toStdString();
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

QString SchoolDesk::text(QWidget* root, const QString& name) {
    QWidget* w = root->findChild<QWidget*>(name);
    if (auto* box = qobject_cast<QLineEdit*>(w)) {
        return box->text();
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        return combo->currentText();
    }
    ADD_FAILURE() << "no text box " << name.toStdString();
    return {};
}

void SchoolDesk::select(QWidget* root, const QString& list, const QStringList& codes) {
    auto* view = root->findChild<ui::MultiColumnList*>(list);
    ASSERT_NE(view, nullptr) << list.toStdString();
    view->clearSelection();
    bool first = true;
    for (const QString& code : codes) {
        const int row = view->findRow(code);
        ASSERT_GE(row, 0) << code.toStdString();
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier,
                          cell.center());
        first = false;
    }
    QApplication::processEvents();
}

void SchoolDesk::findSchools() {
    click(m_search.get(), QStringLiteral("cmdFind"));
}

void SchoolDesk::editSchool(const QString& code) {
    findSchools();
    select(m_search.get(), QStringLiteral("lstSchool"), {code});
    click(m_search.get(), QStringLiteral("cmdEdit"));
}

void SchoolDesk::startMap() {
    m_server =
        std::make_unique<maplink::MapLinkServer>([this](const std::shared_ptr<maplink::MapCall>& call) {
            requests.push_back(call->request());
            if (answer) {
                answer(call);
            } else {
                call->reply(maplink::MapReply::okay());
            }
        });
    m_server->listen(maplink::mapLinkName(ctx.paths.configDir));
}

MapdeskProcess::MapdeskProcess(const QString& configDir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZIVAVID_CONFIG_DIR"), configDir);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_process.setProcessEnvironment(env);
    const QString folder = qEnvironmentVariable("ZIVAVID_BIN_DIR", QCoreApplication::applicationDirPath());
    m_process.start(QDir(folder).filePath(QStringLiteral("Mapdesk")), {});
    if (!m_process.waitForStarted(10000)) {
        ADD_FAILURE() << "Mapdesk did not start: " << m_process.errorString().toStdString();
        return;
    }
    QByteArray out;
    while (!out.contains("Mapdesk ready") && m_process.waitForReadyRead(20000)) {
        out += m_process.readAllStandardOutput();
    }
    m_ready = out.contains("Mapdesk ready");
    EXPECT_TRUE(m_ready) << out.toStdString() << m_process.readAllStandardError().toStdString();
}

MapdeskProcess::~MapdeskProcess() {
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

}  // namespace zv::test
