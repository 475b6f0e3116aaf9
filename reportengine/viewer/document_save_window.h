#pragma once
// "Save Report Output": the pages of a preview saved as a report document (.rdf), which the viewer's
// Open shows again without running the report.

#include <QDialog>

#include "reportengine/document.h"

class QLineEdit;

namespace zv::report {

class DocumentSaveWindow final : public QDialog {
    Q_OBJECT
public:
    explicit DocumentSaveWindow(QWidget* parent = nullptr);

    Document Pages;
    QLineEdit* fileName() const { return m_file; }
    // Saves and closes; a failure is shown and the window stays. True when saved.
    bool btnOK_Click();

private:
    QLineEdit* m_file;
};

}  // namespace zv::report
