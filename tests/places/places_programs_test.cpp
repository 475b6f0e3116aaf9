#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include "tests/support/installation_fixture.h"

using namespace zv;

class PlacesProgram : public ::testing::TestWithParam<const char*> {};

// Each program of this folder starts on a demo installation and reaches its first window.
TEST_P(PlacesProgram, StartsOnADemoInstallation) {
    auto inst = test::TempInstallation::demo();
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZIVAVID_CONFIG_DIR", inst->configDir());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZIVAVID_REPORT_FIRST_WINDOW", "1");
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QDir(qEnvironmentVariable("ZIVAVID_BIN_DIR", QCoreApplication::applicationDirPath()))
                      .filePath(QString::fromLatin1(GetParam())),
                  {});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    const QByteArray out = program.readAll();
    EXPECT_TRUE(out.contains("first-window")) << out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Programs, PlacesProgram, ::testing::Values("Schools", "Stops"),
                         [](const auto& param) { return std::string(param.param); });
