#pragma once
// Report documents: laid-out pages saved to a file (.rdf) and opened again in a viewer without
// running the report. A versioned binary file of our own.

#include <QString>

#include "reportengine/document.h"

namespace zv::report {

// Replaces the file atomically. Throws zv::Error (ErrExportFailed).
void saveDocument(const Document& document, const QString& path);
// Throws zv::Error (ErrFileNotFound, ErrDocumentMalformed) naming the file.
Document loadDocument(const QString& path);

}  // namespace zv::report
