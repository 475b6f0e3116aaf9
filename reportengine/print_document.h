#pragma once
// Prints laid-out pages on a printer, each page on its own sheet at its own size.

#include <QPrinter>

#include "reportengine/document.h"

namespace zv::report {

// Prints the printer's page range (all pages when it names none). Throws zv::Error when the
// printer cannot be started.
void printDocument(QPrinter& printer, const Document& document);

}  // namespace zv::report
