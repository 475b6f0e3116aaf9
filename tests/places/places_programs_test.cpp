#include <gtest/gtest.h>

#include "tests/support/installation_fixture.h"
#include "tests/support/programs.h"

using namespace zv;

class PlacesProgram : public ::testing::TestWithParam<const char*> {};

// Each program of this folder starts on a demo installation and reaches its first window.
TEST_P(PlacesProgram, StartsOnADemoInstallation) {
    auto inst = test::TempInstallation::demo();
    // Real message boxes: one at the start would hold the program until the time-out.
    const test::ProgramRun run = test::runProgram(QString::fromLatin1(GetParam()), {}, inst->configDir(),
                                                  {"ZIVAVID_REPORT_FIRST_WINDOW=1", "ZIVAVID_MESSAGES="});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains("first-window")) << run.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Programs, PlacesProgram, ::testing::Values("Schools", "Stops"),
                         [](const auto& param) { return std::string(param.param); });
