#include "tests/reports/report_pages.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>

#include "reportengine/page_painter.h"
#include "reportengine/text_measure.h"

namespace zv::test {

QStringList texts(const report::Document& doc, int page) {
    QStringList all;
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (page >= 0 && i != page)
            continue;
        for (const report::Item& item : doc.pages[size_t(i)].items) {
            if (const auto* t = std::get_if<report::TextItem>(&item))
                all << t->text;
        }
    }
    return all;
}

QString allText(const report::Document& doc, int page) {
    return texts(doc, page).join('\n');
}

QStringList faults(const report::Document& doc) {
    QStringList found;
    for (int p = 0; p < doc.pageCount(); ++p) {
        std::vector<const report::TextItem*> texts;
        for (const report::Item& item : doc.pages[size_t(p)].items) {
            if (const auto* t = std::get_if<report::TextItem>(&item); t && !t->text.trimmed().isEmpty())
                texts.push_back(t);
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            const QRectF a = texts[i]->rect.adjusted(1, 1, -1, -1);
            if (a.left() < 0 || a.top() < 0 || a.right() > doc.pageSize.width() ||
                a.bottom() > doc.pageSize.height())
                found << QStringLiteral("page %1: \"%2\" leaves the page").arg(p + 1).arg(texts[i]->text);
            for (size_t j = i + 1; j < texts.size(); ++j) {
                if (a.intersects(texts[j]->rect.adjusted(1, 1, -1, -1)))
                    found << QStringLiteral("page %1: \"%2\" over \"%3\"")
                                 .arg(p + 1)
                                 .arg(texts[i]->text, texts[j]->text);
            }
        }
    }
    return found;
}

QStringList cutTexts(const report::Document& doc) {
    QStringList found;
    for (int p = 0; p < doc.pageCount(); ++p) {
        for (const report::Item& item : doc.pages[size_t(p)].items) {
            const auto* t = std::get_if<report::TextItem>(&item);
            if (!t || t->text.trimmed().isEmpty())
                continue;
            const QFontMetricsF metrics(report::fontFor(t->font()));
            double widest = 0;
            for (const QString& word :
                 t->text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                widest = std::max(widest, metrics.horizontalAdvance(word));
            const bool tooWide = t->wrap() ? widest > t->rect.width() + 1
                                           : metrics.horizontalAdvance(t->text) > t->rect.width() + 1;
            // A text that wraps into more lines than its box holds; one line always shows.
            const double oneLine = report::textHeight(t->font(), 1e9, t->text, false);
            const double wrapped = report::textHeight(t->font(), t->rect.width(), t->text, t->wrap());
            const bool tooHigh = wrapped > oneLine + 1 && wrapped > t->rect.height() + 1;
            if (tooWide || tooHigh)
                found << QStringLiteral("page %1: \"%2\" is cut").arg(p + 1).arg(t->text);
        }
    }
    return found;
}

void savePictures(const report::Document& doc, const QString& name) {
    const QString folder = qEnvironmentVariable("ZIVAVID_REPORT_PICTURES");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    for (int i = 0; i < std::min(doc.pageCount(), 2); ++i)
        report::renderPage(doc, i, 96).save(QStringLiteral("%1/%2-%3.png").arg(folder, name).arg(i + 1));
}

}  // namespace zv::test
