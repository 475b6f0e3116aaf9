/*
 * Asks for a file name and writes the pages held in the dialog to it. The caller fills Pages
 * before OK is pressed, since they are read at that moment. Browse only fills the name box;
 * btnOK_Click does the saving and closes the dialog once the file is written.
 */
#include "reportengine/viewer/document_save_window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "reportengine/document_file.h"
#include "reportengine/viewer/ok_cancel.h"

namespace zv::report {

DocumentSaveWindow::DocumentSaveWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSaveRDF"));
    setWindowTitle(QStringLiteral("Save Report Output"));
    auto* outer = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("FileName"));
    auto* label = new QLabel(QStringLiteral("&File Name:"), this);
    label->setBuddy(m_file);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    browse->setAccessibleName(QStringLiteral("Choose the file"));
    // Keeps Enter in the name box from pressing this button, as dialogs otherwise make their push
    // buttons candidates for it.
    browse->setAutoDefault(false);
    row->addWidget(label);
    row->addWidget(m_file, 1);
    row->addWidget(browse);
    outer->addLayout(row);
    auto* options = new QGroupBox(QStringLiteral("&Options"), this);
    options->setObjectName(QStringLiteral("Options"));
    options->setMinimumHeight(60);
    outer->addWidget(options, 1);
    addOkCancel(*this, *outer, [this] { btnOK_Click(); });
    connect(browse, &QPushButton::clicked, this, [this] {
        const auto chosen =
            sys::files().choose({.kind = sys::FileQuestion::Kind::Save,
                                 .title = QStringLiteral("Save Report Output"),
                                 .fileName = m_file->text().trimmed(),
                                 .filter = QStringLiteral("Report Document (*.rdf);;All Files (*)"),
                                 .defaultExt = QStringLiteral("rdf")});
        // Without an answer from the dialog the name typed before stays.
        if (chosen && !chosen->isEmpty())
            m_file->setText(*chosen);
    });
    resize(480, 200);
}

bool DocumentSaveWindow::btnOK_Click() {
    const QString path = m_file->text().trimmed();
    // Without pages or a name nothing is written, no message appears and the dialog stays open.
    if (Pages.empty() || path.isEmpty())
        return false;
    try {
        saveDocument(Pages, path);
    } catch (const Error& error) {
        // The dialog remains open after the message, with the name kept for another try.
        sys::showMessage(QStringLiteral(" %1 - %2").arg(error.number()).arg(error.description()),
                         QStringLiteral("Error Saving RDF File"), sys::Buttons::Ok, sys::Icon::Critical);
        return false;
    }
    // Reached only after saveDocument returned without an error, so an accepted dialog means a
    // written file.
    accept();
    return true;
}

}  // namespace zv::report
