/*
 * Exercises the system layer under the programs: finding files by name, reading, copying and
 * appending, ini settings, program names, and password hashes with the sign-on proofs. The tests
 * use real files in temporary folders, among them pipes and links to devices, where a wrong open
 * would hang instead of failing. A file that may not be read comes back as an empty optional,
 * while a refused copy, append or load of settings throws an Error. Proofs are made with a
 * password and an identity and then checked with the public key alone.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <thread>

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/ini_file.h"
#include "platform/system/seams.h"
#include "tests/support/pipe_probe.h"

using namespace zv;

namespace {
// The file is closed, and so written out, on return, before the test reads it. A failed ASSERT
// leaves only this helper: the failure is recorded, but the calling test goes on.
void writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}
}  // namespace

TEST(Files, NamesAreFoundWithoutRegardToCaseAndEitherSeparator) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Prog/Work");
    writeText(dir.filePath("Prog/Work/RunDone.txt"), "x");
    // Each part differs in case from the disk, and the answer must be spelled as on the disk. On a
    // file system that minds case, the name as given would not open.
    EXPECT_EQ(sys::resolveCaseBlind(dir.path() + "\\prog\\WORK\\rundone.TXT"),
              dir.filePath("Prog/Work/RunDone.txt"));
    // A missing last part keeps the case given, under the folder found.
    EXPECT_EQ(sys::resolveCaseBlind(dir.path() + "/PROG/new.txt"), dir.filePath("Prog/new.txt"));
    EXPECT_TRUE(sys::fileExists(dir.path() + "/prog/work/RUNDONE.txt"));
    EXPECT_FALSE(sys::fileExists("  "));
}

TEST(Files, ANameFromDataCannotLeaveItsFolder) {
    // Both separators are refused, even where a backslash is an ordinary character in a name. Dots
    // and blanks name no file in the folder but the folder itself or its parent.
    for (const char* bad : {"../x", "a/b", "a\\b", "..", ".", "", "  "}) {
        EXPECT_FALSE(sys::fileInFolder("/tmp/", QString::fromLatin1(bad)).has_value()) << bad;
    }
    // The folder need not exist: an acceptable name is simply joined to it.
    EXPECT_EQ(sys::fileInFolder("/nonexistent/folder/", "R12time.txt").value(),
              "/nonexistent/folder/R12time.txt");
}

// The exchange files are read by windows while they draw: a pipe in a file's place would hold the reader
// until another program opened it, and a device would never end. Neither is read, nor taken for a done
// flag.
TEST(Files, OnlyAPlainFileIsRead) {
    QTemporaryDir dir;
    // Both start with the wrong answer, so a callback that never ran would fail the checks below.
    std::optional<QByteArray> read = QByteArray("not read");
    bool flagged = true;
    // The probe has to report that nobody opened the pipe; an empty result alone would not show
    // that.
    EXPECT_FALSE(test::readerOpensPipe(dir.filePath("BndryDone.txt"), [&] {
        read = sys::readFile(dir.filePath("BndryDone.txt"));
        flagged = sys::doneFlagWritten(dir.path(), QStringLiteral("BndryDone.txt"));
    }));
    EXPECT_FALSE(read.has_value());
    EXPECT_FALSE(flagged);
    const QString device = dir.filePath("Match.txt");
    // The link has an ordinary name, so the refusal must come from what it leads to. Reading
    // /dev/zero to its end would never finish.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    EXPECT_FALSE(sys::readFile(device).has_value());
    EXPECT_FALSE(sys::doneFlagWritten(dir.path(), QStringLiteral("Match.txt")));
    EXPECT_FALSE(sys::readFile(dir.path()).has_value()) << "a folder";

    // Nor is one written: every program appends to its log, and opening a pipe to write waits for a
    // reader.
    int refusal = 0;
    EXPECT_FALSE(test::writerWritesIntoPipe(dir.filePath("log.txt"), [&] {
        try {
            sys::appendLine(dir.filePath("log.txt"), "line");
        } catch (const Error& e) {
            refusal = e.number();
        }
    }));
    // The value stays 0 if appendLine returns without throwing, so this also checks that it threw.
    EXPECT_EQ(refusal, ErrBadFileName);
}

TEST(Files, CopyMakesAnExactCopyAndWritesAreAtomic) {
    QTemporaryDir dir;
    const QString src = dir.filePath("src.txt"), dst = dir.filePath("dst.txt");
    writeText(src, "short");
    // The old content is longer than the new, so a copy that wrote over it without cutting it off
    // would leave its tail behind.
    writeText(dst, "a much longer old content that must not survive");
    sys::copyFileExact(src, dst);
    EXPECT_EQ(sys::readFile(dst).value(), "short");
    // The failure must come before the destination is touched, which is why dst is read again
    // afterwards.
    EXPECT_THROW(sys::copyFileExact(dir.filePath("missing"), dst), Error);
    EXPECT_EQ(sys::readFile(dst).value(), "short");
    // A pipe in the source's place is refused unopened: opening it would wait for a writer for good.
    bool refused = false;
    EXPECT_FALSE(test::readerOpensPipe(dir.filePath("pipe.rpx"), [&] {
        try {
            sys::copyFileExact(dir.filePath("pipe.rpx"), dst);
        } catch (const Error&) {
            refused = true;
        }
    }));
    EXPECT_TRUE(refused);
    EXPECT_EQ(sys::readFile(dst).value(), "short");

    sys::appendLine(dst, "line");
    // The line end goes after the text and none is put before it, so "line" joins the unfinished
    // "short".
    EXPECT_EQ(sys::readFile(dst).value(), "shortline\r\n");
    try {
        sys::appendLine(dir.filePath("no/such/folder/log.txt"), "x");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrPathNotFound);
    }
}

TEST(Settings, ReadingIsCaseBlindAndWritingKeepsEverythingElse) {
    QTemporaryDir dir;
    const QString path = dir.filePath("route.ini");
    // Holds what a careless rewrite would lose: a comment, blanks around a value, an empty line
    // and keys the test does not change.
    writeText(path,
              "; district settings\r\n[AppPaths]\r\ndatapath=/data/\r\nprogpath = /prog/ \r\n\r\n"
              "[AppSettings]\r\nERRORHANDLING=True\r\n");
    auto ini = sys::IniFile::load(dir.filePath("ROUTE.INI"));
    EXPECT_EQ(ini.value("apppaths", "DATAPATH").value(), "/data/");
    // Blanks around the value are dropped on reading, yet the line itself keeps them when the file
    // is saved, as the text compared at the end shows.
    EXPECT_EQ(ini.value("AppPaths", "progpath").value(), "/prog/");
    // A missing key gives no value at all; valueOr puts the caller's own in its place.
    EXPECT_FALSE(ini.value("AppPaths", "QORpath").has_value());
    EXPECT_EQ(ini.valueOr("AppSettings", "MAPSoftware", "none"), "none");

    // Three cases of writing: a key that exists is changed in its place, a new key goes to the end
    // of its section ahead of the empty line, and a new section goes to the end of the file.
    ini.setValue("AppPaths", "datapath", "/new/");
    ini.setValue("AppPaths", "QORpath", "/product/");
    ini.setValue("WebMapVals", "MinScore", "60");
    ini.save();
    const auto again = sys::IniFile::load(path);
    // The text has plain line feeds although the file was written with \r\n.
    EXPECT_EQ(again.text(),
              "; district settings\n[AppPaths]\ndatapath=/new/\nprogpath = /prog/ \nQORpath=/product/\n\n"
              "[AppSettings]\nERRORHANDLING=True\n[WebMapVals]\nMinScore=60\n");
}

TEST(Settings, AMissingOrGarbledFileIsNamed) {
    QTemporaryDir dir;
    try {
        sys::IniFile::load(dir.filePath("route.ini"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrFileNotFound);
        EXPECT_TRUE(e.description().contains("route.ini"));
    }
    writeText(dir.filePath("bad.ini"), "[AppPaths]\ndatapath=/x/\nthis line has no equals sign\n");
    try {
        sys::IniFile::load(dir.filePath("bad.ini"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().contains("bad.ini"));
        EXPECT_TRUE(e.description().contains("line 3"));
    }
    // The length is given because the first byte is zero: taken as a C string the array would be
    // empty.
    writeText(dir.filePath("bin.ini"), QByteArray("\x00\x01\x02", 3));
    EXPECT_THROW(sys::IniFile::load(dir.filePath("bin.ini")), Error);
}

TEST(Settings, AFileInTheWindowsCodePageOrWithAByteOrderMarkIsReadAndKeptOnSaving) {
    // The letter beyond ASCII ends the file: a decoder that waits for more bytes must not miss it.
    const std::pair<const char*, QByteArray> files[] = {
        {"UTF-8", "[AppPaths]\r\ndatapath=/srv/Caf\xc3\xa9"},
        {"UTF-8 with a byte-order mark", "\xef\xbb\xbf[AppPaths]\r\ndatapath=/srv/Caf\xc3\xa9"},
        {"Windows-1252", "[AppPaths]\r\ndatapath=/srv/Caf\xe9"},
    };
    // The last letter is the two bytes c3 a9 in UTF-8 and the one byte e9 in Windows-1252. In
    // UTF-8 an e9 begins a longer sequence, so alone at the end of a file it is unfinished, and
    // that must lead to the other code page.
    for (const auto& [encoding, bytes] : files) {
        SCOPED_TRACE(encoding);
        QTemporaryDir dir;
        const QString path = dir.filePath("route.ini");
        writeText(path, bytes);
        auto ini = sys::IniFile::load(path);
        // With a byte-order mark this also shows that the mark is not taken as part of the first
        // section's name, as the value would then not be found.
        EXPECT_EQ(ini.valueOr("AppPaths", "datapath", {}), QString::fromUtf8("/srv/Caf\u00e9"));
        ini.setValue("AppPaths", "progpath", "/prog/");
        ini.save();
        // Compares what is read back, not the bytes, so the test does not fix the encoding that
        // save writes.
        EXPECT_EQ(sys::IniFile::load(path).valueOr("AppPaths", "datapath", {}),
                  QString::fromUtf8("/srv/Caf\u00e9"));
    }
}

TEST(Settings, APipeOrADeviceInPlaceOfTheFileIsRefusedUnread) {
    QTemporaryDir dir;
    // Kept in a variable because the thread uses its bytes until it is joined.
    const QByteArray pipe = QFile::encodeName(dir.filePath("route.ini"));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    // Something feeds the pipe settings; they must not be taken.
    std::thread writer([&] {
        // This open waits until somebody opens the pipe for reading, so it needs a thread of its
        // own.
        const int fd = ::open(pipe.constData(), O_WRONLY);
        const QByteArray text = "[AppPaths]\ndatapath=/x/\n";
        EXPECT_EQ(::write(fd, text.constData(), static_cast<size_t>(text.size())), text.size());
        ::close(fd);
    });
    EXPECT_THROW(sys::IniFile::load(dir.filePath("route.ini")), Error);
    // Without O_NONBLOCK this open would itself wait if no writer had come yet. The descriptor
    // must stay open until after the join: a write to a pipe without a reader raises SIGPIPE,
    // which would end the whole program.
    const int release = ::open(pipe.constData(), O_RDONLY | O_NONBLOCK);  // lets the writer finish
    writer.join();
    ::close(release);

    // Reading /dev/null ends at once and gives nothing, so unless its kind is checked it would
    // pass for an empty settings file.
    ASSERT_TRUE(QFile::link("/dev/null", dir.filePath("device.ini")));
    try {
        sys::IniFile::load(dir.filePath("device.ini"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().contains("device.ini"));
    }
}

TEST(Programs, ExecutableNamesLoseTheirSuffix) {
    // The suffix goes whatever its case, a folder before a backslash goes too, and a name without
    // a suffix stays as it is.
    EXPECT_EQ(sys::programName("Legmill.Exe"), "Legmill");
    EXPECT_EQ(sys::programName("C:\\Zivavid\\Scratchsweep.exe"), "Scratchsweep");
    EXPECT_EQ(sys::programName("Hubmenu"), "Hubmenu");
}

#include <sodium.h>

#include "platform/system/credentials.h"

TEST(Credentials, OnlyThePasswordMakesAProofThatOthersAccept) {
    const QString hash = sys::hashPassword("s3cret pass");
    EXPECT_TRUE(hash.startsWith("$argon2id$"));
    EXPECT_TRUE(sys::verifyPassword(hash, "s3cret pass"));
    EXPECT_FALSE(sys::verifyPassword(hash, "s3cret Pass"));
    EXPECT_FALSE(sys::verifyPassword("", ""));

    const auto identity = sys::newSigningIdentity("s3cret pass");
    // The time is passed in, so the result does not depend on the clock. The proof made below runs
    // out at 8:00 that day: a check at 7:00 passes, one a day later does not.
    const QDateTime now(QDate(2025, 9, 2), QTime(7, 0));
    // The identity was made with the right password, so a wrong one gives no proof at all, rather
    // than one that fails later.
    EXPECT_FALSE(sys::makeSignOnProof("ADMIN", "wrong", identity, now.addSecs(3600)).has_value());
    const auto proof = sys::makeSignOnProof("ADMIN", "s3cret pass", identity, now.addSecs(3600));
    ASSERT_TRUE(proof.has_value());
    EXPECT_TRUE(sys::checkSignOnProof(*proof, "ADMIN", identity.publicKey, now));
    EXPECT_FALSE(sys::checkSignOnProof(*proof, "OTHER", identity.publicKey, now));  // for another user
    EXPECT_FALSE(sys::checkSignOnProof(*proof, "ADMIN", identity.publicKey, now.addDays(1)));  // expired
    QString forged = *proof;
    // A first character of 9 becomes 8 and any other becomes 9, so the text differs from the
    // signed one in every case.
    forged[0] = forged[0] == '9' ? '8' : '9';  // a later expiry is not signed
    EXPECT_FALSE(sys::checkSignOnProof(forged, "ADMIN", identity.publicKey, now));
    EXPECT_FALSE(sys::checkSignOnProof("garbage", "ADMIN", identity.publicKey, now));
}

TEST(Credentials, AStoredHashCostlierThanTheSuitesOwnIsRefusedWithoutBeingWorkedOut) {
    // A damaged or planted row could ask for any number of passes (up to four thousand million, a sign-on
    // that never ends); no hash of the suite's own costs more than its interactive limits.
    ASSERT_GE(sodium_init(), 0);
    const QByteArray password = "s3cret pass";
    // Calls libsodium directly in order to choose the cost, which hashPassword does not take. The
    // cost is written into the hash text, and that is where a verifier finds it.
    const auto hashWith = [&](unsigned long long passes, size_t memory) {
        char out[crypto_pwhash_STRBYTES];
        EXPECT_EQ(crypto_pwhash_str(out, password.constData(), password.size(), passes, memory), 0);
        return QString::fromLatin1(out);
    };
    // A hash exactly at both limits must still be accepted.
    EXPECT_TRUE(sys::verifyPassword(
        hashWith(crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE), password));
    // These two are correct hashes of the right password, so only their cost can make them fail.
    // Each goes over one limit alone, first by a single pass and then by twice the memory, so a
    // check of just one of them would be noticed.
    EXPECT_FALSE(sys::verifyPassword(
        hashWith(crypto_pwhash_OPSLIMIT_INTERACTIVE + 1, crypto_pwhash_MEMLIMIT_INTERACTIVE), password));
    EXPECT_FALSE(sys::verifyPassword(
        hashWith(crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE * 2), password));
    // The first asks for 4294967295 passes, the second leaves out its passes, and the third has a
    // letter where the memory should be. Each must give false without an error, and the first
    // without starting the work.
    const QString garbled[] = {"$argon2id$v=19$m=65536,t=4294967295,p=1$c2FsdHNhbHQ$aGFzaA",
                               "$argon2id$v=19$m=65536$c2FsdHNhbHQ$aGFzaA", "$argon2id$v=19$m=x,t=2,p=1$$"};
    for (const QString& hash : garbled) {
        EXPECT_FALSE(sys::verifyPassword(hash, password)) << qPrintable(hash);
    }
}
