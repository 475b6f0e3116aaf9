/*
 * Writes laid-out pages to a binary stream and reads them back in the same order: a header, then
 * for each page an item count and its items. saveDocument sends items through writeItem into a
 * temporary file that is committed at the end; loadDocument rebuilds them through readItem.
 * Nothing but matching code ties the two sides together, so a field added, dropped or moved in one
 * must change in the other, along with kVersion. The reader checks tags, lengths, counts and the
 * stream's status, and throws rather than return part of a document.
 */
#include "reportengine/document_file.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <cmath>

#include "platform/system/files.h"
#include "reportengine/export_target.h"
#include "reportengine/layout_file.h"
#include "reportengine/report_error.h"

namespace zv::report {

namespace {

// QDataStream writes big-endian unless told otherwise, so the file begins with these bytes in this
// order.
constexpr quint32 kMagic = 0x5A565244;  // "ZVRD"
constexpr quint16 kVersion = 1;
// These numbers are stored in saved files: a new kind of item takes a new number, and the present
// ones must keep theirs.
enum Tag : quint8 { TextTag = 1, LineTag = 2, BoxTag = 3, ImageTag = 4 };

QDataStream& operator<<(QDataStream& out, const FontSpec& font) {
    return out << font.family << font.size << font.bold << font.italic << font.underline;
}

QDataStream& operator>>(QDataStream& in, FontSpec& font) {
    return in >> font.family >> font.size >> font.bold >> font.italic >> font.underline;
}

void writeItem(QDataStream& out, const Item& item) {
    if (const auto* text = std::get_if<TextItem>(&item)) {
        // A text without a number still writes false and 0, so the record has the same fields
        // either way and the reader needs no branch.
        out << quint8(TextTag) << text->rect << text->text << text->font() << quint8(text->align())
            << text->wrap() << text->color() << text->background() << text->number().has_value()
            << text->number().value_or(0);
    } else if (const auto* line = std::get_if<LineItem>(&item)) {
        out << quint8(LineTag) << line->line << line->width << line->color;
    } else if (const auto* box = std::get_if<BoxItem>(&item)) {
        out << quint8(BoxTag) << box->rect << box->lineWidth << box->line << box->fill;
    } else if (const auto* image = std::get_if<ImageItem>(&item)) {
        // The picture goes through a byte array because its length is then stored before it, which
        // tells the reader where the PNG ends.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image->image.save(&buffer, "PNG");
        out << quint8(ImageTag) << image->rect << png;
    }
}

// Every length of an item lies on some paper a layout can have: a made-up position far off it would
// have an export write blanks up to it, or a drawing reach nowhere.
bool onAnyPaper(double length) {
    // The sign is free, so an item may begin left of or above the paper, down to -MaxPaperTwips.
    return std::isfinite(length) && std::abs(length) <= MaxPaperTwips;
}

bool onAnyPaper(const QRectF& rect) {
    return onAnyPaper(rect.x()) && onAnyPaper(rect.y()) && onAnyPaper(rect.width()) &&
           onAnyPaper(rect.height());
}

bool onAnyPaper(const QLineF& line) {
    return onAnyPaper(line.x1()) && onAnyPaper(line.y1()) && onAnyPaper(line.x2()) && onAnyPaper(line.y2());
}

// Returns false for values that were read but make no sense. A stream that ends early yields
// zeros, which may pass these checks, so the caller must also look at the stream's status.
bool readItem(QDataStream& in, Item& item) {
    quint8 tag = 0;
    in >> tag;
    switch (tag) {
        case TextTag: {
            TextItem text;
            TextStyle style;
            quint8 align = 0;
            bool hasNumber = false;
            double number = 0;
            in >> text.rect >> text.text >> style.font >> align >> style.wrap >> style.color >>
                style.background >> hasNumber >> number;
            // Checked while still a plain number, before the cast below turns it into an Align.
            if (align > quint8(Align::Right) || !onAnyPaper(text.rect))
                return false;
            style.align = Align(align);
            // The file repeats the style with each text; this brings equal styles back to one
            // shared object.
            text.style = shareTextStyle(style);
            if (hasNumber)
                text.setNumber(number);
            item = std::move(text);
            return true;
        }
        case LineTag: {
            LineItem line;
            in >> line.line >> line.width >> line.color;
            item = line;
            return onAnyPaper(line.line) && onAnyPaper(line.width);
        }
        case BoxTag: {
            BoxItem box;
            in >> box.rect >> box.lineWidth >> box.line >> box.fill;
            item = box;
            return onAnyPaper(box.rect) && onAnyPaper(box.lineWidth);
        }
        case ImageTag: {
            ImageItem image;
            QByteArray png;
            in >> image.rect >> png;
            if (!onAnyPaper(image.rect))
                return false;
            // The result is not checked: bytes that do not decode leave a null image, and the
            // document still opens.
            image.image.loadFromData(png, "PNG");
            item = std::move(image);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

void saveDocument(const Document& document, const QString& path) {
    ExportTarget target(path);
    {
        // The enclosing block closes the file before the commit puts it in place.
        QFile file(target.temporaryPath());
        if (!file.open(QIODevice::WriteOnly))
            target.fail(file.errorString());
        QDataStream out(&file);
        // Qt's encoding of colours, rectangles and the like depends on this version, so
        // loadDocument must set the same one.
        out.setVersion(QDataStream::Qt_6_4);
        out << kMagic << kVersion << document.title << document.pageSize << quint32(document.pages.size());
        for (const Page& page : document.pages) {
            out << quint32(page.items.size());
            for (const Item& item : page.items)
                writeItem(out, item);
        }
        // QFile buffers its writes, so a full disk may show only at the flush.
        if (out.status() != QDataStream::Ok || !file.flush())
            target.fail(file.errorString());
    }
    target.commit();
}

Document loadDocument(const QString& path) {
    // Read whole as a plain file: a pipe in its place would wait for a writer.
    const std::optional<QByteArray> content = sys::readFile(path);
    if (!content)
        throw Error(ErrFileNotFound,
                    QStringLiteral("The report document \"%1\" cannot be opened.").arg(path));
    QBuffer file;
    file.setData(*content);
    file.open(QIODevice::ReadOnly);
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    auto malformed = [&](const QString& why) {
        return Error(ErrDocumentMalformed,
                     QStringLiteral("The report document \"%1\" cannot be read: %2.").arg(path, why));
    };
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    // Tested before the version, so a foreign file is not called a newer one. An empty file reads
    // as 0 and ends here too.
    if (magic != kMagic)
        throw malformed(QStringLiteral("it is not a report document"));
    if (version != kVersion)
        throw malformed(QStringLiteral("it was written by a newer version (%1)").arg(version));
    Document document;
    quint32 pages = 0;
    in >> document.title >> document.pageSize >> pages;
    // The paper is one a layout can have. Counts are checked against what is left of the file, and
    // pages and items are added as they are read, so a damaged count cannot exhaust memory.
    const auto onPaper = [](double length) { return length > 0 && length <= MaxPaperTwips; };
    // A page takes at least the four bytes of its item count, so a file of 500 bytes that claims
    // 4,000,000 pages is refused before the loop.
    if (in.status() != QDataStream::Ok || !onPaper(document.pageSize.width()) ||
        !onPaper(document.pageSize.height()) || pages > quint32(file.size()))
        throw malformed(QStringLiteral("it is damaged"));
    for (quint32 p = 0; p < pages; ++p) {
        Page& page = document.pages.emplace_back();
        quint32 items = 0;
        in >> items;
        // An item takes at least its tag byte: with 100 bytes left, a count of 101 is refused.
        if (in.status() != QDataStream::Ok || items > quint32(file.size() - file.pos()))
            throw malformed(QStringLiteral("it is damaged"));
        for (quint32 i = 0; i < items; ++i) {
            Item item;
            if (!readItem(in, item) || in.status() != QDataStream::Ok)
                throw malformed(QStringLiteral("it is damaged"));
            page.items.push_back(std::move(item));
        }
    }
    return document;
}

}  // namespace zv::report
