#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QTemporaryDir>

#include "report_fixture.h"
#include "reportengine/document_file.h"
#include "reportengine/report_error.h"

using namespace zv;
using namespace zv::report;
using namespace zv::report::test;

TEST(DocumentFile, SavedPagesOpenAgainAsTheyWere) {
    Document document;
    document.title = "RunStops";
    document.pageSize = QSizeF(15840, 12240);
    QImage photo(8, 6, QImage::Format_RGB32);
    photo.fill(Qt::red);
    document.pages.resize(2);
    document.pages[0].items = {
        TextItem{QRectF(10, 20, 3000, 260), "C:\\{stop} <1>",
                 TextStyle{FontSpec{"Courier New", 9, true}, Align::Right, false, Qt::blue, Qt::yellow},
                 12.5},
        LineItem{QLineF(0, 300, 9000, 300), 30, Qt::black}, BoxItem{QRectF(5, 5, 50, 60), 15, Qt::red, {}},
        ImageItem{QRectF(0, 400, 800, 600), photo}};
    document.pages[1].items = {TextItem{QRectF(0, 0, 100, 100), "second"}};

    QTemporaryDir dir;
    saveDocument(document, dir.filePath("saved.rdf"));
    const Document again = loadDocument(dir.filePath("saved.rdf"));
    EXPECT_EQ(again.title, "RunStops");
    EXPECT_EQ(again.pageSize, document.pageSize);
    ASSERT_EQ(again.pageCount(), 2);
    const auto& text = std::get<TextItem>(again.pages[0].items[0]);
    EXPECT_EQ(text.text, "C:\\{stop} <1>");
    EXPECT_EQ(text.font(), (FontSpec{"Courier New", 9, true}));
    EXPECT_EQ(text.align(), Align::Right);
    EXPECT_EQ(text.background(), QColor(Qt::yellow));
    EXPECT_EQ(text.number(), 12.5);
    EXPECT_EQ(std::get<LineItem>(again.pages[0].items[1]).line, QLineF(0, 300, 9000, 300));
    EXPECT_FALSE(std::get<BoxItem>(again.pages[0].items[2]).fill.isValid());
    EXPECT_EQ(std::get<ImageItem>(again.pages[0].items[3]).image.pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(pageTexts(again.pages[1]), QStringList{"second"});

    // Not a document, or cut short: a clear message, nothing half-read.
    writeText(dir.filePath("layout.rdf"), "<report/>");
    QFile::copy(dir.filePath("saved.rdf"), dir.filePath("cut.rdf"));
    QFile::resize(dir.filePath("cut.rdf"), QFileInfo(dir.filePath("saved.rdf")).size() / 2);
    for (const char* name : {"layout.rdf", "cut.rdf"}) {
        try {
            loadDocument(dir.filePath(name));
            ADD_FAILURE() << name;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrDocumentMalformed);
            EXPECT_TRUE(e.description().contains(name)) << e.what();
        }
    }
}

// A document whose header or counts were damaged: its page size must be a real paper size, and a
// count larger than what the file could hold is refused before room is made for it.
TEST(DocumentFile, DamagedSizesAndCountsAreRefused) {
    struct Case {
        const char* name;
        QSizeF pageSize;
        quint32 items;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {{"nan.rdf", QSizeF(nan, 12240), 0},
                          {"zero.rdf", QSizeF(0, 0), 0},
                          {"negative.rdf", QSizeF(-12240, 15840), 0},
                          {"huge.rdf", QSizeF(1e30, 1e30), 0},
                          {"items.rdf", QSizeF(12240, 15840), 4000000}};
    QTemporaryDir dir;
    for (const Case& c : cases) {
        QFile file(dir.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QDataStream out(&file);
        out.setVersion(QDataStream::Qt_6_4);
        out << quint32(0x5A565244) << quint16(1) << QString("t") << c.pageSize << quint32(1) << c.items;
        // Enough bytes after the count that a count checked only against the file's length passes.
        file.write(QByteArray(4100000, char(9)));
        file.close();
        try {
            const Document document = loadDocument(dir.filePath(c.name));
            ADD_FAILURE() << c.name << " opened with " << document.pages.at(0).items.size() << " items";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrDocumentMalformed) << c.name;
        }
    }
}

// A pipe chosen as a document, or a link to one, is not opened: opening it would wait for a writer.
TEST(DocumentFile, APipeIsNotOpened) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe.rdf");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QFile::link(pipe, dir.filePath("link.rdf"));
    // A writer holds the pipe open with a whole document in it: opening would not wait then, reading would.
    Document document;
    document.pageSize = QSizeF(12240, 15840);
    document.pages.resize(1);
    saveDocument(document, dir.filePath("whole.rdf"));
    QFile whole(dir.filePath("whole.rdf"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const int writer = ::open(QFile::encodeName(pipe).constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    for (const char* name : {"pipe.rdf", "link.rdf"}) {
        ASSERT_EQ(::write(writer, bytes.constData(), size_t(bytes.size())), bytes.size());
        try {
            loadDocument(dir.filePath(name));
            ADD_FAILURE() << name;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrFileNotFound) << name << ": " << e.what();
        }
    }
    ::close(writer);
}

// A damaged or made-up document whose items lie far off any paper, or nowhere, is refused: a text
// 250,000,000 inches to the right would have the text export write four gigabytes of blanks before it.
TEST(DocumentFile, ItemsOffAnyPaperAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        Item item;
    };
    LineItem endless;
    endless.line = QLineF(0, 0, inf, 100);
    LineItem thick;
    thick.line = QLineF(0, 0, 100, 100);
    thick.width = 1e300;
    BoxItem box;
    box.rect = QRectF(nan, 0, 100, 100);
    const Case cases[] = {{"far.rdf", TextItem{QRectF(2.5e11, 0, 1000, 260), "far"}},
                          {"tall.rdf", TextItem{QRectF(0, 0, 1000, 1e20), "tall"}},
                          {"endless.rdf", endless},
                          {"thick.rdf", thick},
                          {"nowhere.rdf", box}};
    QTemporaryDir dir;
    for (const Case& c : cases) {
        Document document;
        document.pageSize = QSizeF(12240, 15840);
        document.pages.resize(1);
        document.pages[0].items.push_back(TextItem{QRectF(0, 0, 1000, 260), "near"});
        document.pages[0].items.push_back(c.item);
        saveDocument(document, dir.filePath(c.name));
        try {
            loadDocument(dir.filePath(c.name));
            ADD_FAILURE() << c.name << " opened";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrDocumentMalformed) << c.name;
        }
    }
}
