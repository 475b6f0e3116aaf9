#pragma once
// The frame that every window of the suite shares, applied by one watcher on the application so
// that a window follows it without asking:
//
// - a window opens no larger than the screen's free area, and on it;
// - a window opened from another (a dialog, an editor) opens centred on its opener;
// - a window remembers its place, frame and all, per user (QSettings), under its object name, through
//   the toolkit's own geometry record: a main window comes back exactly where it was closed, its
//   title bar on the screen, and a window opened from another keeps its size;
// - Escape never closes a main window: only a window opened from another answers it;
// - Enter, where no control takes it, presses the button that has the focus, or else the window's
//   default button (QPushButton::setDefault); a window without one does nothing, and a list keeps
//   Enter for its rows. A dialog does not make its first button the default by itself;
// - buttons, check boxes and the labels of controls get a mnemonic each where none is given, none
//   repeating within the window.
//
// A program's main() installs it once, after making its QApplication (runProgram does).

#include <QString>

class QLabel;
class QPushButton;
class QSettings;
class QWidget;

namespace zv::ui {

// Installs the watcher. `memoryFile` names an INI file for the windows' sizes and positions; empty
// is the user's own settings of the application. Safe to call more than once (the last file holds).
void installWindowConventions(const QString& memoryFile = {});
void removeWindowConventions();
// The signed-on user whose sizes and positions are read and written ("" for the program's own).
void setWindowMemoryUser(const QString& userId);

// Marks every shown window that has no opener as a main window of the program. runProgram calls it
// once the first window is up.
void markMainWindows();
void markMainWindow(QWidget* window);
bool isMainWindow(const QWidget* window);

// The suite's one heading style: the desktop's own family, bold, larger, in the palette's link
// colour.
void styleHeading(QLabel* label);
// A label in that style, showing its text as plain text.
QLabel* heading(const QString& name, const QString& text, QWidget* parent = nullptr);
// A stored text for a tooltip, which reads markup: shown as it stands, so that a tag in it cannot size
// the tooltip by a picture or make it read a file.
QString toolTipText(const QString& text);

// Gives each button, check box, option and control label of `window` without a mnemonic one that
// no other control in sight with it uses: the controls outside tabs share the letters with each tab
// page, and the pages may repeat each other's. Captions keep their letters; a caption whose every
// letter is taken keeps none. The watcher calls it when the window is first shown.
void assignMnemonics(QWidget* window);
// The mnemonic letter of a caption ("&Find Now" gives 'f'), or a null character.
QChar mnemonicOf(const QString& caption);

// The window's default button in sight, or nullptr.
QPushButton* defaultButtonOf(const QWidget* window);
// What Enter does in `window` when no control took it (the watcher calls it): presses the focused
// button or the default one. False when it leaves the key to the window.
bool pressForEnter(QWidget* window);

// Puts `window` at least partly on the screen it is nearest to, no larger than its free area.
void keepOnScreen(QWidget* window);

}  // namespace zv::ui
