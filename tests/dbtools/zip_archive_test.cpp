// The backup archive against the stock zip tools: what we write they accept, and what they write we read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "dbtools/archive/zip_archive.h"
#include "platform/system/error.h"
#include "tests/dbtools/dbtools_fixture.h"

using namespace zv;
using namespace zv::dbtools;
using namespace zv::dbtools::test;

namespace {

// Keeps every file of a test in one temporary folder that goes away with it. Names are taken
// relative to that folder and may lead into a subfolder, which the test must create first.
class ZipArchiveTest : public ::testing::Test {
public:
    QTemporaryDir dir;
    QString file(const QString& name) const { return dir.filePath(name); }
    QByteArray content(int size, char seed) const {
        QByteArray bytes;
        bytes.reserve(size);
        for (int i = 0; i < size; ++i) {
            // The pattern repeats every 91 bytes, as 7 and 13 share no factor, so it compresses
            // well. The added value runs from 0 to 72: with seed 'a', byte 8 adds 1 * 8 and gives
            // 'i'.
            bytes.append(static_cast<char>(seed + (i % 7) * (i % 13)));
        }
        return bytes;
    }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile out(file(name));
        // A failed ASSERT leaves this helper only; the test that called it goes on.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QByteArray read(const QString& name) const {
        QFile in(file(name));
        // A file that cannot be opened reads as empty, which never equals the non-empty content
        // the tests compare it with.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
};

}  // namespace

TEST_F(ZipArchiveTest, WhatWeWriteTheStockToolsTestAndExtract) {
    const QByteArray routing = content(300000, 'a');
    const QByteArray trip = content(5000, 'q');
    // The entries hold bare pointers into the two byte arrays, which must therefore outlive the
    // call.
    writeArchive(
        file("QORBACK.ZIP"),
        {{"Zivavid.mdb", reinterpret_cast<const unsigned char*>(routing.constData()), routing.size()},
         {"trip.mdb", reinterpret_cast<const unsigned char*>(trip.constData()), trip.size()}});
    const ToolRun tested = runTool("unzip", {"-t", file("QORBACK.ZIP")});
    EXPECT_EQ(tested.exitCode, 0) << qPrintable(tested.output);
    const ToolRun listed = runTool("unzip", {"-v", file("QORBACK.ZIP")});
    // unzip -v names the method of each entry; "Defl" shows that the data was compressed and not
    // merely stored.
    EXPECT_TRUE(listed.output.contains("Defl")) << qPrintable(listed.output);
    QDir().mkpath(file("out"));
    // unzip extracts into its working folder, here "out", which keeps the results apart from the
    // archive.
    ASSERT_EQ(runTool("unzip", {"-q", file("QORBACK.ZIP")}, file("out")).exitCode, 0);
    EXPECT_EQ(read("out/Zivavid.mdb"), routing);
    EXPECT_EQ(read("out/trip.mdb"), trip);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"QORBACK.ZIP"});  // no temporary file
    // The archive holds whole databases, so neither the group nor others may read it.
    EXPECT_EQ(QFile::permissions(file("QORBACK.ZIP")) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}

TEST_F(ZipArchiveTest, ReadsAnArchiveOfTheStockZipToolByNameWithoutRegardToCase) {
    const QByteArray routing = content(100000, 'b');
    write("ZIVAVID.MDB", routing);
    write("notes.txt", "other");
    QDir().mkpath(file("data"));
    write("data/trip.mdb", "in a folder");
    // zip keeps the folder in the entry name, so the third entry is "data/trip.mdb" and not
    // "trip.mdb".
    ASSERT_EQ(runTool("zip", {"-q", "QORBACK.ZIP", "ZIVAVID.MDB", "notes.txt", "data/trip.mdb"}, dir.path())
                  .exitCode,
              0);

    const ArchiveReader reader(file("QORBACK.ZIP"));
    const auto entry = reader.find("Zivavid.mdb");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->size, routing.size());
    EXPECT_FALSE(reader.find("trip.mdb"));  // an entry inside a folder is not it
    reader.extract(*entry, file("restored"));
    EXPECT_EQ(read("restored"), routing);
}

TEST_F(ZipArchiveTest, ADamagedArchiveOrEntryIsRefusedByNameAndLeavesNothingBehind) {
    const QByteArray routing = content(200000, 'c');
    write("Zivavid.mdb", routing);
    ASSERT_EQ(runTool("zip", {"-q", "good.zip", "Zivavid.mdb"}, dir.path()).exitCode, 0);
    const QByteArray good = read("good.zip");

    // Cut short, not an archive at all, and an entry whose bytes were changed inside.
    write("short.zip", good.left(good.size() / 2));
    write("text.zip", "this is not an archive");
    QByteArray flipped = good;
    // XOR with a value other than zero is sure to change the byte. The archive's directory lies at
    // its end and stays whole, so opening and find still work and the damage comes out only in
    // extract.
    flipped[good.size() / 3] = static_cast<char>(flipped[good.size() / 3] ^ 0x55);
    write("flipped.zip", flipped);
    // missing.zip is never written: a file that does not exist must be refused with its name in
    // the error, like a damaged one.
    for (const char* name : {"short.zip", "text.zip", "missing.zip"}) {
        try {
            ArchiveReader reader(file(name));
            ADD_FAILURE() << name << " was opened";
        } catch (const Error& e) {
            EXPECT_TRUE(e.description().contains(name)) << qPrintable(e.description());
        }
    }
    const ArchiveReader reader(file("flipped.zip"));
    const auto entry = reader.find("ZIVAVID.MDB");
    ASSERT_TRUE(entry);
    EXPECT_THROW(reader.extract(*entry, file("restored")), Error);
    EXPECT_FALSE(QFile::exists(file("restored")));
}

TEST_F(ZipArchiveTest, TwoEntriesOfOneNameAreRefused) {
    write("zivavid.mdb", "one");
    QDir().mkpath(file("b"));
    write("b/Zivavid.mdb", "two");
    ASSERT_EQ(runTool("zip", {"-q", "two.zip", "zivavid.mdb"}, dir.path()).exitCode, 0);
    // This adds to the same archive from folder b. The names differ only in case, so zip keeps
    // both, while find disregards case and meets two matches.
    ASSERT_EQ(runTool("zip", {"-q", "-j", file("two.zip"), "Zivavid.mdb"}, file("b")).exitCode, 0);
    const ArchiveReader reader(file("two.zip"));
    EXPECT_THROW(reader.find("Zivavid.mdb"), Error);
}

TEST_F(ZipArchiveTest, AFailedWriteKeepsTheEarlierArchive) {
    write("QORBACK.ZIP", "the earlier backup");
    const QByteArray bytes = content(1000, 'd');
    // A folder in the way of the temporary file: the write cannot finish.
    QDir().mkpath(file("QORBACK.ZIP.part/x"));
    // The folder stands at the archive's name plus ".part" and is not empty, so it cannot simply
    // be removed and replaced.
    EXPECT_THROW(writeArchive(file("QORBACK.ZIP"),
                              {{"Zivavid.mdb", reinterpret_cast<const unsigned char*>(bytes.constData()),
                                bytes.size()}}),
                 Error);
    EXPECT_EQ(read("QORBACK.ZIP"), "the earlier backup");
}
