// A family's journey in a real browser: headless Chromium opens the entry page of a running
// Netlookup on the demo district, fills the address and the grade, submits, and reads the school,
// the eligibility and the stops the district holds for that address. Both pages are kept as
// screenshots (in $ZIVAVID_SCREENSHOT_DIR when it is set).

#include "tests/web/headless_browser.h"
#include "tests/web/web_fixture.h"

#include "tests/support/programs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace zv::test {
namespace {

class LookupJourney : public WebDemo {
protected:
    void TearDown() override {
        if (m_lookup.state() != QProcess::NotRunning) {
            m_lookup.terminate();
            m_lookup.waitForFinished(10000);
        }
    }
    // Starts Netlookup on a free loopback port; its address, or "" when it did not start.
    QString startLookup() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZIVAVID_CONFIG_DIR"), m_demo->configDir());
        m_lookup.setProcessEnvironment(env);
        m_lookup.start(builtProgram(QStringLiteral("Netlookup")),
                       {QStringLiteral("--port"), QStringLiteral("0")});
        QString address;
        eventually(
            [&] {
                const QString out = QString::fromUtf8(m_lookup.readAllStandardOutput());
                const auto match =
                    QRegularExpression(QStringLiteral("listening on (http://\\S+)")).match(out);
                if (match.hasMatch())
                    address = match.captured(1);
                return !address.isEmpty() || m_lookup.state() == QProcess::NotRunning;
            },
            30000);
        return address;
    }
    void keep(HeadlessBrowser& browser, const QString& name) {
        const QString folder = qEnvironmentVariableIsSet("ZIVAVID_SCREENSHOT_DIR")
                                   ? qEnvironmentVariable("ZIVAVID_SCREENSHOT_DIR")
                                   : m_demo->configDir();
        QDir().mkpath(folder);
        const QByteArray png = browser.screenshot();
        EXPECT_TRUE(png.startsWith("\x89PNG")) << name.toStdString();
        QFile file(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(png);
    }

    QProcess m_lookup;
};

TEST_F(LookupJourney, AFamilyReadsTheSchoolTheEligibilityAndTheStopsOnATelephone) {
    const RidingStudent student = ridingStudent();
    const QString address = startLookup();
    ASSERT_FALSE(address.isEmpty()) << m_lookup.readAllStandardError().toStdString();
    ASSERT_TRUE(address.startsWith(QStringLiteral("http://127.0.0.1:")));

    HeadlessBrowser browser;
    ASSERT_TRUE(browser.started()) << "headless Chromium did not start";
    ASSERT_TRUE(browser.open(address));
    EXPECT_EQ(browser.evaluate(QStringLiteral("document.title")), QStringLiteral("Lakemont Bus Stop Finder"));
    EXPECT_EQ(browser.evaluate(QStringLiteral("document.characterSet")), QStringLiteral("UTF-8"));
    EXPECT_EQ(browser.evaluate(QStringLiteral("document.querySelector('meta[name=viewport]') !== null")),
              QStringLiteral("true"));
    // Every field has its label.
    EXPECT_EQ(browser.evaluate(
                  QStringLiteral("[...document.querySelectorAll('input,select')].every(f => f.labels.length "
                                 "=== 1)")),
              QStringLiteral("true"));
    // A telephone's screen holds the page without sideways scrolling.
    EXPECT_EQ(browser.evaluate(QStringLiteral("document.documentElement.scrollWidth <= window.innerWidth")),
              QStringLiteral("true"));
    keep(browser, QStringLiteral("lookup-entry.png"));

    const QString fill =
        QStringLiteral(
            "document.getElementById('addr').value = %1; document.getElementById('grade').value = %2; "
            "document.querySelector('button[type=submit]').click();")
            .arg(QStringLiteral("'%1'").arg(QString::fromStdString(student.address)),
                 QStringLiteral("'%1'").arg(QString::fromStdString(student.grade)));
    ASSERT_TRUE(browser.evaluateAndWaitForLoad(fill));
    const QString text = browser.evaluate(QStringLiteral("document.body.innerText"));
    EXPECT_TRUE(text.contains(QStringLiteral("School is %1").arg(QString::fromStdString(student.schoolName))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Eligible for Transport"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(" - " + student.pickUpStop + ", Bus #")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(" - " + student.dropOffStop + ", Bus #")))
        << text.toStdString();
    keep(browser, QStringLiteral("lookup-result.png"));

    // The link back leads to the entry page again.
    ASSERT_TRUE(browser.evaluateAndWaitForLoad(QStringLiteral("document.querySelector('main a').click();")));
    EXPECT_EQ(browser.evaluate(QStringLiteral("document.querySelector('form') !== null")),
              QStringLiteral("true"));

    // A long word without a break (a pasted link, a grade the district lacks, named in the
    // message) wraps instead of running off the screen, on the result page and on a message alone.
    for (const QString& typed :
         {QStringLiteral("document.getElementById('addr').value = '1' + 'W'.repeat(199);"),
          QStringLiteral("document.getElementById('addr').value = %1; const g = "
                         "document.getElementById('grade'); g.add(new Option('G'.repeat(150))); "
                         "g.selectedIndex = g.options.length - 1;")
              .arg(QStringLiteral("'%1'").arg(QString::fromStdString(student.address)))}) {
        ASSERT_TRUE(browser.open(address));
        ASSERT_TRUE(browser.evaluateAndWaitForLoad(
            typed + QStringLiteral(" document.querySelector('button[type=submit]').click();")));
        const QString shown = browser.evaluate(QStringLiteral("document.body.innerText"));
        EXPECT_TRUE(shown.contains(QStringLiteral("WWWW")) || shown.contains(QStringLiteral("GGGG")));
        EXPECT_EQ(
            browser.evaluate(QStringLiteral("document.documentElement.scrollWidth <= window.innerWidth")),
            QStringLiteral("true"))
            << shown.toStdString();
    }
}

}  // namespace
}  // namespace zv::test
