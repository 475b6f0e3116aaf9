// The report fonts: a layout's Arial, Times New Roman and Courier New are drawn with their
// metric-compatible families, so that labels keep the width the layouts were made for.
#include <gtest/gtest.h>

#include <QFontInfo>

#include "reportengine/report_fonts.h"
#include "reportengine/text_measure.h"

namespace zv::report {
namespace {

TEST(ReportFonts, TheLayoutFamiliesAreDrawnWithTheirInstalledMetricTwins) {
    const QStringList missing = missingReportFamilies();
    ASSERT_TRUE(missing.isEmpty()) << "The report fonts are missing (" << missing.join(", ").toStdString()
                                   << "): install the package fonts-liberation2, as packages.txt lists it, "
                                      "or every printed report cuts its labels.";
    const struct {
        const char* layout;
        const char* drawn;
    } cases[] = {{"Arial", "Liberation Sans"},
                 {"times new roman", "Liberation Serif"},
                 {" Courier New ", "Liberation Mono"},
                 {"Liberation Sans", "Liberation Sans"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        EXPECT_EQ(installedFamily(QString::fromLatin1(c.layout)), QString::fromLatin1(c.drawn));
        FontSpec spec;
        spec.family = QString::fromLatin1(c.layout);
        EXPECT_EQ(QFontInfo(fontFor(spec)).family(), QString::fromLatin1(c.drawn)) << "no alias decides";
    }
    EXPECT_EQ(installedFamily("Verdana"), "Verdana") << "other names stand as they are";
}

}  // namespace
}  // namespace zv::report
