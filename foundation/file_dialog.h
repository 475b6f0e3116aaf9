#pragma once
// cFileDialog: the open and save dialog, a new object for each use. The filter is given as
// "|"-separated pairs of description and pattern: "Text Files (*.txt)|*.txt|All Files|*.*".

#include <QString>

namespace zv {

class cFileDialog {
public:
    QString DefaultExt;
    QString DialogTitle;
    QString Filter;
    int FilterIndex = 1;
    long Flags = 0;  // kept for callers that set it; the toolkit's dialog needs none
    void* hWndParent = nullptr;
    int MaxFileSize = 260;
    QString InitialDir;
    QString FileName;   // the full path after Show
    QString FileTitle;  // the file name without its folder

    // Shows the open (true) or save (false) dialog; true when the user confirmed a file.
    bool Show(bool openDialog);

    // "Text Files (*.txt)|*.txt" becomes "Text Files (*.txt);;" as the toolkit's dialogs take it.
    static QString toolkitFilter(const QString& filter);
};

}  // namespace zv
