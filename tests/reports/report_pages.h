#pragma once
// Looking at laid-out pages in the report tests: their texts, the texts that print over one another
// or off the page, and pictures of the first pages (kept when ZIVAVID_REPORT_PICTURES names a folder).

#include <QString>
#include <QStringList>

#include "reportengine/document.h"

namespace zv::test {

// Every text of the document (or of one page), in page order.
QStringList texts(const report::Document& doc, int page = -1);
// The same, a line each.
QString allText(const report::Document& doc, int page = -1);
// "page 2: "Smith" over "Jones"", "page 1: "X" leaves the page"; empty when the pages are clean.
QStringList faults(const report::Document& doc);
// "page 1: "MTWThF" is cut": texts that do not fit their box, by width or, wrapped, by height.
QStringList cutTexts(const report::Document& doc);
// Pictures of the first pages, for looking at; kept when ZIVAVID_REPORT_PICTURES names a folder.
void savePictures(const report::Document& doc, const QString& name);

}  // namespace zv::test
