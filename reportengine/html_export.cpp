// HTML pages of a report: placed texts or plain tables of lines, in one file or one a page, with
// their style sheet, contents, frame set, pictures and a web archive as the options ask. Every file
// is made in memory first, then all are written under temporary names and renamed together.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QUrl>
#include <QUuid>
#include <map>
#include <memory>

#include "reportengine/export.h"
#include "reportengine/export_target.h"
#include "reportengine/report_error.h"
#include "reportengine/text_lines.h"

namespace zv::report {

namespace {

// There are twenty twips to a point, so 1440 gives "72.0pt". QString::number() writes a decimal
// point whatever the locale, which CSS needs.
QString pt(double twips) {
    return QString::number(twips / 20.0, 'f', 1) + QStringLiteral("pt");
}

// The family name goes between single quotes in a rule that may itself sit inside a style element.
// Quotes, semicolons, braces and angle brackets would end one of these early, so they are dropped.
QString cssFamily(const QString& family) {
    QString f = family;
    f.remove(u'\'').remove(u'"').remove(u';').remove(u'<').remove(u'>').remove(u'&').remove(u'{').remove(
        u'}');
    return f;
}

// Case and surrounding blanks do not count, and an empty name means UTF-8. head(), contentsXml(),
// frameSet() and webArchive() ask here too, so the declared set agrees with the bytes encoded()
// makes.
bool isUtf8(const QString& charset) {
    const QString c = charset.trimmed().toLower();
    return c.isEmpty() || c == u"utf-8" || c == u"utf8";
}

// The text in the character set; a character the set cannot hold becomes a character reference,
// which a page and an XML file read alike.
QByteArray encoded(const QString& text, const QString& charset) {
    if (isUtf8(charset))
        return text.toUtf8();
    // The name has to be one that knownCharset() accepts; exportHtml() makes sure of it before any
    // page is built.
    QStringEncoder encoder(charset.trimmed().toLatin1().constData());
    QStringDecoder decoder(charset.trimmed().toLatin1().constData());
    // A probe of three ASCII characters. UTF-16 turns them into six bytes, so the comparison fails
    // and the text is encoded whole, because the loop below relies on ASCII being one unchanged
    // byte.
    if (encoder.isValid() && QByteArray(encoder(QStringLiteral("<a>"))) != "<a>") {
        // A set of the whole of Unicode in units wider than a byte, which a reader knows by its mark.
        QStringEncoder wide(charset.trimmed().toLatin1().constData(), QStringConverter::Flag::WriteBom);
        return wide(text);
    }
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Markup is ASCII and is copied as it stands; just the characters beyond it need the set's
        // own bytes or a reference.
        if (c.unicode() < 0x80) {
            out += char(c.unicode());
            continue;
        }
        // A surrogate pair is one character and has to be encoded whole, since neither half means
        // anything alone. For a pair the index moves on by one here and by one more in the loop.
        const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString one = text.mid(i, length);
        i += length - 1;
        const QByteArray bytes = encoder(one);
        // The bytes are kept if the encoder reports no error and they decode to the same
        // character. Reading them back catches an encoder that quietly puts a substitute, such as
        // a question mark, in the character's place.
        if (!encoder.hasError() && QString(decoder(bytes)) == one) {
            out += bytes;
        } else {
            // The reference is plain ASCII and carries the decimal code point: in Latin-1 the euro
            // sign, U+20AC, becomes &#8364;. toUcs4() joins a surrogate pair into one number.
            out += "&#" + QByteArray::number(one.toUcs4().value(0)) + ';';
        }
    }
    return out;
}

// The path is encoded part by part because encoding it whole would turn the slashes into %2F. "my
// pics/a b.png" becomes "my%20pics/a%20b.png".
QString href(const QString& relative) {
    QStringList parts = relative.split(u'/');
    for (QString& part : parts)
        part = QString::fromLatin1(QUrl::toPercentEncoding(part));
    return parts.join(u'/');
}

// One output file held in memory. A null text, not merely an empty one, marks a picture:
// exportHtml() and webArchive() then take the data bytes unchanged, and otherwise encode the text.
struct SiteFile {
    QString path;  // absolute
    QString mime;
    QString text;     // pages, styles, contents
    QByteArray data;  // pictures
};

// The constructor settles the file names and style classes, and build() then renders the files.
// Document and options are held by reference and styles by address, so both arguments must outlive
// the object unchanged. build() moves the collected pictures into its result, so an object serves
// for one call.
class HtmlSite {
public:
    HtmlSite(const Document& document, const QString& path, const ExportOptions& options)
        : m_document(document), m_options(options) {
        const QFileInfo info(path);
        m_folder = info.absolutePath();
        m_entry = info.fileName();
        // "sales.q1.htm" gives the base "sales.q1". A name like ".htm" has nothing before its last
        // dot, so the whole name serves as the base.
        m_base = info.completeBaseName().isEmpty() ? info.fileName() : info.completeBaseName();
        // An empty value tells picture() to embed the images in the page. A relative folder is
        // resolved against the current directory, not the target's folder.
        m_imagesFolder = options.htmlImagesFolder.trimmed().isEmpty()
                             ? QString()
                             : QFileInfo(options.htmlImagesFolder.trimmed()).absoluteFilePath();
        // A frame set shows the contents page in its left frame, so frames turn that page on even
        // without a contents format. The Xml format alone does not, because build() writes its
        // file separately.
        m_contents = options.createFrames || options.tocFormat == ExportOptions::TocFormat::Simple ||
                     options.tocFormat == ExportOptions::TocFormat::Dynamic;
        // This has to precede rendering: the page methods look classes up with operator[], which
        // would silently give class 0 to a style that was not collected.
        collectStyles();
    }

    std::vector<SiteFile> build();

private:
    bool plain() const { return m_options.htmlFormat == ExportOptions::HtmlFormat::Plain; }
    int pageCount() const { return m_document.pageCount(); }
    // The file that holds page `n` (from 1), relative to the folder.
    QString pageFile(int n) const {
        // Under a frame set the path given holds the frame set itself, so the pages move to other
        // names. For "r.htm" that is "r_pages.htm", or "r_1.htm" and on. Without frames page 1 is
        // "r.htm" and page 2, in a file of its own, "r_2.htm".
        if (m_options.createFrames)
            return m_options.singlePage ? m_base + QStringLiteral("_pages.htm")
                                        : m_base + QStringLiteral("_%1.htm").arg(n);
        if (m_options.singlePage || n == 1)
            return m_entry;
        return m_base + QStringLiteral("_%1.htm").arg(n);
    }
    // With the pages in one file the link needs the anchor that plainPage() and placedPage()
    // write, as in "r.htm#page3"; the two must keep the same spelling.
    QString pageLink(int n) const {
        return href(pageFile(n)) + (m_options.singlePage ? QStringLiteral("#page%1").arg(n) : QString());
    }
    QString file(const QString& name) const { return QDir(m_folder).filePath(name); }
    QString contentsFile() const { return m_base + QStringLiteral("_toc.htm"); }
    QString cssFile() const { return m_base + QStringLiteral(".css"); }

    void collectStyles();
    QString styleSheet() const;
    QString head(const QString& title) const;
    QString page(int index);
    QString plainPage(int index);
    QString placedPage(int index);
    QString picture(const ImageItem& image, const QString& attributes);
    QString navigation(int n) const;
    QString contentsPage() const;
    QString contentsXml() const;
    QString frameSet() const;

    const Document& m_document;
    const ExportOptions& m_options;
    QString m_folder, m_entry, m_base, m_imagesFolder;
    bool m_contents = false;
    // From a style's address to its index in m_styles, which is also the number in its CSS class
    // name. Several addresses may share one index.
    std::map<const TextStyle*, int> m_styleClass;
    std::vector<const TextStyle*> m_styles;
    // Filled by picture() while pages are rendered; its size supplies the next picture's number.
    std::vector<SiteFile> m_pictures;
};

// Numbers the styles in order of first use, so the same document gives the same class names on
// each export.
void HtmlSite::collectStyles() {
    std::vector<std::shared_ptr<const TextStyle>> seen;
    for (const Page& page : m_document.pages)
        for (const Item& item : page.items)
            if (const auto* text = std::get_if<TextItem>(&item)) {
                const TextStyle* style = text->style.get();
                if (m_styleClass.count(style))
                    continue;
                // Styles that are equal but not shared take one class.
                int found = -1;
                // This comparison runs once for each new address. If styles A and B are equal, A
                // takes class 0, B finds it here, and the sheet holds one rule, .s0, for both.
                for (size_t k = 0; k < m_styles.size(); ++k)
                    if (*m_styles[k] == *style)
                        found = int(k);
                if (found < 0) {
                    found = int(m_styles.size());
                    m_styles.push_back(style);
                }
                m_styleClass[style] = found;
            }
}

QString HtmlSite::styleSheet() const {
    QString css;
    if (plain()) {
        css += QStringLiteral("table.page{margin:12pt 0}\ntd{vertical-align:top;padding:1pt 6pt}\n");
    } else {
        // The page is the frame of reference for the absolutely placed divs inside it. The
        // pre-wrap setting keeps line breaks and runs of blanks, which placedPage() leaves in the
        // text, and border-box keeps a box's border within its rectangle.
        css += QStringLiteral(
                   "body{background:#ddd;margin:0}\n.page{position:relative;width:%1;height:%2;margin:12pt "
                   "auto;background:#fff;overflow:hidden;color:#000}\n.page div{position:absolute;"
                   "overflow:hidden;white-space:pre-wrap;box-sizing:border-box}\n")
                   .arg(pt(m_document.pageSize.width()), pt(m_document.pageSize.height()));
    }
    css += QStringLiteral(".nav{font-family:sans-serif;font-size:10pt;margin:6pt}\n");
    // Indexed by the numeric value of the alignment, so the order here has to follow that
    // enumeration.
    static const char* const aligns[] = {"left", "center", "right"};
    for (size_t k = 0; k < m_styles.size(); ++k) {
        const TextStyle& s = *m_styles[k];
        // The class number goes in first and the other seven values in one arg() call, which does
        // not look for place markers inside the values it inserts. An invalid background writes
        // nothing and leaves the text transparent.
        css += QStringLiteral(".s%1{font-family:'%2';font-size:%3pt;%4%5text-align:%6;color:%7;%8}\n")
                   .arg(k)
                   .arg(cssFamily(s.font.family), QString::number(s.font.size),
                        s.font.bold ? QStringLiteral("font-weight:bold;") : QString(),
                        s.font.italic ? QStringLiteral("font-style:italic;") : QString(),
                        QLatin1String(aligns[int(s.align)]), s.color.name(),
                        s.background.isValid() ? QStringLiteral("background:%1;").arg(s.background.name())
                                               : QString());
    }
    return css;
}

QString HtmlSite::head(const QString& title) const {
    const QString charset =
        isUtf8(m_options.htmlCharset) ? QStringLiteral("utf-8") : m_options.htmlCharset.trimmed();
    QString out =
        plain()
            ? QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\n<html>\n<head>\n")
            : QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n");
    out += QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=%1\">\n")
               .arg(charset.toHtmlEscaped());
    out += QStringLiteral("<title>%1</title>\n").arg(title.toHtmlEscaped());
    // Placed pages cannot do without the sheet, which carries their positioning rules, so it is
    // embedded when there is no separate file. Plain pages then go without: their alignment, bold
    // and italic are in the markup.
    if (m_options.createCss)
        out +=
            QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"%1\">\n").arg(href(cssFile()));
    else if (!plain())
        out += QStringLiteral("<style>\n") + styleSheet() + QStringLiteral("</style>\n");
    return out + QStringLiteral("</head>\n");
}

// Returns the image tag and, when there is an images folder, queues the PNG file for build().
// Rendering a page therefore changes the object, unlike making the contents or the style sheet.
QString HtmlSite::picture(const ImageItem& image, const QString& attributes) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.image.save(&buffer, "PNG");
    if (m_imagesFolder.isEmpty())
        return QStringLiteral("<img alt=\"\" %1 src=\"data:image/png;base64,%2\">")
            .arg(attributes, QString::fromLatin1(png.toBase64()));
    // The number runs on across pages, starting at 1. An image that appears on two pages is stored
    // twice under two names.
    const QString name = m_base + QStringLiteral("_picture%1.png").arg(m_pictures.size() + 1);
    const QString path = QDir(m_imagesFolder).filePath(name);
    m_pictures.push_back({path, QStringLiteral("image/png"), {}, png});
    // The link is relative to the folder of the pages: with pages in "/out" and pictures in
    // "/out/img" it reads "img/r_picture1.png".
    return QStringLiteral("<img alt=\"\" %1 src=\"%2\">")
        .arg(attributes, href(QDir(m_folder).relativeFilePath(path)));
}

// Page 2 of 3 in separate files without contents gets "Previous | Next | Page 2 of 3". One file
// without contents gets no bar.
QString HtmlSite::navigation(int n) const {
    if (m_options.singlePage && !m_contents)
        return {};
    QStringList links;
    // Under a frame set the contents already stand in the left frame, so no link is offered. In a
    // single file this leaves the list empty, and the check below then avoids an empty paragraph.
    if (m_contents && !m_options.createFrames)
        links << QStringLiteral("<a href=\"%1\">Contents</a>").arg(href(contentsFile()));
    if (!m_options.singlePage) {
        if (n > 1)
            links << QStringLiteral("<a href=\"%1\">Previous</a>").arg(pageLink(n - 1));
        if (n < pageCount())
            links << QStringLiteral("<a href=\"%1\">Next</a>").arg(pageLink(n + 1));
        links << QStringLiteral("Page %1 of %2").arg(n).arg(pageCount());
    }
    if (links.isEmpty())
        return {};
    return QStringLiteral("<p class=\"nav\">") + links.join(QStringLiteral(" | ")) + QStringLiteral("</p>\n");
}

// Turns the lines that textLines() finds into table rows with a cell for each text. Ruled lines
// and boxes are left out, and images follow the table because its rows have no place for them.
QString HtmlSite::plainPage(int index) {
    const Page& page = m_document.pages[size_t(index)];
    QString out =
        QStringLiteral("<a name=\"page%1\"></a>\n<table class=\"page\" border=\"0\" cellspacing=\"0\">\n")
            .arg(index + 1);
    static const char* const aligns[] = {"left", "center", "right"};
    for (const TextLine& line : textLines(page)) {
        out += QStringLiteral("<tr>");
        for (const TextItem* item : line.items) {
            // Escaping comes first; in the other order the inserted break tags would be escaped
            // and show as text.
            QString text = item->text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
            if (item->font().bold)
                text = QStringLiteral("<b>") + text + QStringLiteral("</b>");
            if (item->font().italic)
                text = QStringLiteral("<i>") + text + QStringLiteral("</i>");
            // The text is inserted last, so a report text containing something like "%2" is not
            // taken for a place marker by a later arg().
            out += QStringLiteral("<td align=\"%1\" class=\"s%2\">%3</td>")
                       .arg(QLatin1String(aligns[int(item->align())]))
                       .arg(m_styleClass[item->style.get()])
                       .arg(text);
        }
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</table>\n");
    // Image sizes are in pixels at 96 to the inch, hence 15 twips each: an image 3000 twips wide
    // becomes 200 pixels.
    for (const Item& item : page.items)
        if (const auto* image = std::get_if<ImageItem>(&item))
            out += QStringLiteral("<p>") +
                   picture(*image, QStringLiteral("width=\"%1\" height=\"%2\"")
                                       .arg(qRound(image->rect.width() / 15))
                                       .arg(qRound(image->rect.height() / 15))) +
                   QStringLiteral("</p>\n");
    return out + QStringLiteral("<hr>\n");
}

QString HtmlSite::placedPage(int index) {
    const Page& page = m_document.pages[size_t(index)];
    QString out = QStringLiteral("<div class=\"page\" id=\"page%1\">\n").arg(index + 1);
    const auto place = [](const QRectF& r) {
        return QStringLiteral("left:%1;top:%2;width:%3;height:%4")
            .arg(pt(r.left()), pt(r.top()), pt(r.width()), pt(r.height()));
    };
    // Items keep their document order, and with no z-index a later one is painted over an earlier
    // one, so a filled box must come before the text on it.
    for (const Item& item : page.items) {
        if (const auto* text = std::get_if<TextItem>(&item)) {
            out += QStringLiteral("<div class=\"s%1\" style=\"%2\">%3</div>\n")
                       .arg(m_styleClass[text->style.get()])
                       .arg(place(text->rect), text->text.toHtmlEscaped());
        } else if (const auto* line = std::get_if<LineItem>(&item)) {
            // A line drawn from right to left or from bottom to top would give a negative width or
            // height, so the corners are put in order first.
            const QRectF r = QRectF(line->line.p1(), line->line.p2()).normalized();
            // The line becomes a filled rectangle: its longer extent is the length and the line's
            // width the thickness. From (0,100) to (2880,100) at a width of 20 twips it is 144.0pt
            // wide and 1.0pt high.
            const bool horizontal = r.height() <= r.width();
            out += QStringLiteral("<div style=\"left:%1;top:%2;width:%3;height:%4;background:%5\"></div>\n")
                       .arg(pt(r.left()), pt(r.top()), pt(horizontal ? r.width() : line->width),
                            pt(horizontal ? line->width : r.height()), line->color.name());
        } else if (const auto* box = std::get_if<BoxItem>(&item)) {
            // A line width of zero writes no border and an invalid fill no background, so such a
            // box lets what lies under it show through.
            out +=
                QStringLiteral("<div style=\"%1;%2%3\"></div>\n")
                    .arg(place(box->rect),
                         box->lineWidth > 0
                             ? QStringLiteral("border:%1 solid %2;").arg(pt(box->lineWidth), box->line.name())
                             : QString(),
                         box->fill.isValid() ? QStringLiteral("background:%1;").arg(box->fill.name())
                                             : QString());
        } else if (const auto* image = std::get_if<ImageItem>(&item)) {
            // The image is fitted into its rectangle with its proportions kept, so it may leave
            // part of the rectangle blank.
            out += QStringLiteral("<div style=\"%1\">").arg(place(image->rect)) +
                   picture(*image, QStringLiteral("style=\"width:100%;height:100%;object-fit:contain\"")) +
                   QStringLiteral("</div>\n");
        }
    }
    return out + QStringLiteral("</div>\n");
}

QString HtmlSite::page(int index) {
    return plain() ? plainPage(index) : placedPage(index);
}

QString HtmlSite::contentsPage() const {
    const bool dynamic = m_options.tocFormat == ExportOptions::TocFormat::Dynamic;
    QString out = head(m_document.title) + QStringLiteral("<body>\n");
    // The target must equal the name of the right-hand frame in frameSet(); otherwise the links
    // would not open in that frame.
    const QString target = m_options.createFrames ? QStringLiteral(" target=\"pages\"") : QString();
    QString items;
    for (int n = 1; n <= pageCount(); ++n)
        items += QStringLiteral("<li><a href=\"%1\"%2>Page %3</a></li>\n").arg(pageLink(n), target).arg(n);
    // Style and script are written into the page, so this form needs no further file. The mark on
    // the chosen link is useful under a frame set, where the contents stay loaded while the other
    // frame changes.
    if (dynamic) {
        // A list that opens and closes, and marks the page last chosen.
        out +=
            QStringLiteral(
                "<style>.toc{font-family:sans-serif;font-size:10pt}.toc a.chosen{font-weight:bold}</style>\n"
                "<details class=\"toc\" open>\n<summary>%1</summary>\n<ol>\n%2</ol>\n</details>\n"
                "<script>document.querySelectorAll('.toc a').forEach(function(a){a.addEventListener('click',"
                "function(){document.querySelectorAll('.toc a').forEach(function(b){b.className='';});"
                "a.className='chosen';});});</script>\n")
                .arg(m_document.title.isEmpty() ? QStringLiteral("Contents")
                                                : m_document.title.toHtmlEscaped(),
                     items);
    } else {
        out += QStringLiteral("<h3>%1</h3>\n<ul>\n%2</ul>\n")
                   .arg(m_document.title.isEmpty() ? QStringLiteral("Contents")
                                                   : m_document.title.toHtmlEscaped(),
                        items);
    }
    return out + QStringLiteral("</body>\n</html>\n");
}

QString HtmlSite::contentsXml() const {
    const QString charset =
        isUtf8(m_options.htmlCharset) ? QStringLiteral("UTF-8") : m_options.htmlCharset.trimmed();
    // toHtmlEscaped() produces just the entities for angle brackets, ampersand and double quote,
    // which XML defines as well, so it serves here too.
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n<contents title=\"%2\">\n")
                      .arg(charset.toHtmlEscaped(), m_document.title.toHtmlEscaped());
    // The link goes in last because its percent-encoded characters could be read as place markers
    // by a later arg().
    for (int n = 1; n <= pageCount(); ++n)
        out += QStringLiteral("  <page number=\"%1\" href=\"%2\">Page %1</page>\n")
                   .arg(n)
                   .arg(pageLink(n).toHtmlEscaped());
    return out + QStringLiteral("</contents>\n");
}

// This page is stored under the path given. Both frames point to files build() also makes: the
// contents, which frames always turn on, and the file of page 1.
QString HtmlSite::frameSet() const {
    return QStringLiteral(
               "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\">\n<html>\n<head>\n"
               "<meta http-equiv=\"Content-Type\" content=\"text/html; "
               "charset=%1\">\n<title>%2</title>\n</head>\n"
               "<frameset cols=\"20%,80%\">\n<frame name=\"contents\" src=\"%3\">\n<frame name=\"pages\" "
               "src=\"%4\">\n</frameset>\n</html>\n")
        .arg((isUtf8(m_options.htmlCharset) ? QStringLiteral("utf-8") : m_options.htmlCharset.trimmed())
                 .toHtmlEscaped(),
             m_document.title.toHtmlEscaped(), href(contentsFile()), href(pageFile(1)));
}

// The order of the result matters: webArchive() treats the first file as the page to show, which
// is the frame set when there is one and page 1 otherwise.
std::vector<SiteFile> HtmlSite::build() {
    std::vector<SiteFile> files;
    const QString html = QStringLiteral("text/html");
    if (m_options.createFrames)
        files.push_back({file(m_entry), html, frameSet(), {}});
    // All pages share one head and body here, with a single navigation bar on top, and are told
    // apart by their anchors.
    if (m_options.singlePage) {
        QString out = head(m_document.title) + QStringLiteral("<body>\n") + navigation(1);
        for (int p = 0; p < pageCount(); ++p)
            out += page(p);
        files.push_back({file(pageFile(1)), html, out + QStringLiteral("</body>\n</html>\n"), {}});
    } else {
        for (int p = 0; p < pageCount(); ++p) {
            // The title "Sales" gives "Sales - Page 2"; without a title it is "Page 2" alone.
            const QString out =
                head(m_document.title + (m_document.title.isEmpty() ? QString() : QStringLiteral(" - ")) +
                     QStringLiteral("Page %1").arg(p + 1)) +
                QStringLiteral("<body>\n") + navigation(p + 1) + page(p) +
                QStringLiteral("</body>\n</html>\n");
            files.push_back({file(pageFile(p + 1)), html, out, {}});
        }
    }
    if (m_contents)
        files.push_back({file(contentsFile()), html, contentsPage(), {}});
    if (m_options.tocFormat == ExportOptions::TocFormat::Xml)
        files.push_back(
            {file(m_base + QStringLiteral("_toc.xml")), QStringLiteral("text/xml"), contentsXml(), {}});
    if (m_options.createCss)
        files.push_back({file(cssFile()), QStringLiteral("text/css"), styleSheet(), {}});
    // This has to wait until the pages above are rendered, since rendering them is what fills the
    // list.
    for (SiteFile& picture : m_pictures)
        files.push_back(std::move(picture));
    return files;
}

// One web archive (MIME, multipart/related) of the files, the first the page a browser shows.
QByteArray webArchive(const std::vector<SiteFile>& files, const QString& charset) {
    // The boundary must not occur in any part. The bodies are base64, whose alphabet has no
    // underscore, so none of their lines can match it, and the random part sets one archive apart
    // from another.
    const QByteArray boundary = "----=_Zivavid_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    QByteArray out = "MIME-Version: 1.0\r\nContent-Type: multipart/related; type=\"text/html\"; boundary=\"" +
                     boundary + "\"\r\n\r\nThis is a web archive of a report.\r\n";
    const QByteArray set = (isUtf8(charset) ? QStringLiteral("utf-8") : charset.trimmed()).toLatin1();
    for (const SiteFile& f : files) {
        const QByteArray body = f.text.isNull() ? f.data : encoded(f.text, charset);
        out += "\r\n--" + boundary + "\r\nContent-Type: " + f.mime.toLatin1();
        if (!f.text.isNull())
            out += "; charset=\"" + set + '"';
        // Each part carries the address its file would have on disk. A browser resolves the
        // relative links of a page against that page's address and so finds the other parts.
        out += "\r\nContent-Transfer-Encoding: base64\r\nContent-Location: " +
               QUrl::fromLocalFile(f.path).toEncoded() + "\r\n\r\n";
        const QByteArray base64 = body.toBase64();
        // MIME allows at most 76 characters on a line of base64. A body of 100 bytes encodes to
        // 136 characters, written as lines of 76 and 60.
        for (qsizetype i = 0; i < base64.size(); i += 76)
            out += base64.mid(i, 76) + "\r\n";
    }
    // Two more hyphens after the boundary mark the end of the last part.
    return out + "\r\n--" + boundary + "--\r\n";
}

// Works in three passes: check every target, write every temporary file, then rename. A failure in
// the first two leaves existing files untouched, and the targets' destructors remove the temporary
// files.
void writeFiles(const std::vector<std::pair<QString, QByteArray>>& contents) {
    // ExportTarget cannot be copied or moved, so the vector holds pointers to it.
    std::vector<std::unique_ptr<ExportTarget>> targets;
    for (const auto& [path, bytes] : contents)
        targets.push_back(std::make_unique<ExportTarget>(path));
    for (size_t k = 0; k < contents.size(); ++k) {
        QFile out(targets[k]->temporaryPath());
        const QByteArray& bytes = contents[k].second;
        // Writes are buffered, so a full disk may show only at the flush; without it a truncated
        // file could be renamed over a good one.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
            targets[k]->fail(out.errorString());
        // Closed before the rename, because Windows does not rename a file that is still open.
        out.close();
    }
    for (auto& target : targets)
        target->commit();
}

}  // namespace

// Tries the name the same way encoded() does, so a name accepted here yields a working encoder
// there.
bool knownCharset(const QString& name) {
    return isUtf8(name) || QStringEncoder(name.trimmed().toLatin1().constData()).isValid();
}

void exportHtml(const Document& document, const QString& path, const ExportOptions& options) {
    if (path.trimmed().isEmpty())
        throw Error(ErrExportFailed, QStringLiteral("The report cannot be exported without a file name."));
    if (!knownCharset(options.htmlCharset))
        throw Error(
            ErrExportFailed,
            QStringLiteral("The report cannot be exported to \"%1\": the character set \"%2\" is not known.")
                .arg(path, options.htmlCharset.trimmed()));
    // The images folder is not created; it has to exist already, and this is checked even for an
    // archive, where no picture file is written to it.
    if (!options.htmlImagesFolder.trimmed().isEmpty() &&
        !QFileInfo(options.htmlImagesFolder.trimmed()).isDir())
        throw Error(ErrExportFailed,
                    QStringLiteral(
                        "The report cannot be exported to \"%1\": the images folder \"%2\" does not exist.")
                        .arg(path, options.htmlImagesFolder.trimmed()));
    HtmlSite site(document, path, options);
    const std::vector<SiteFile> files = site.build();
    std::vector<std::pair<QString, QByteArray>> contents;
    // The archive is the one file written, at the path given; the paths of the parts serve merely
    // as their addresses inside it.
    if (options.mimeArchive) {
        contents.emplace_back(path, webArchive(files, options.htmlCharset));
    } else {
        for (const SiteFile& f : files)
            contents.emplace_back(f.path, f.text.isNull() ? f.data : encoded(f.text, options.htmlCharset));
    }
    writeFiles(contents);
}

}  // namespace zv::report
