#pragma once

// Shared by the stand-in's .cpp files only: how the framework objects meet their Qt widgets.

#include <QWidget>

class TControl;
class TFmxObject;
class TCommonCustomForm;
class UnicodeString;
class QString;

struct TControlImpl {
  QWidget* widget = nullptr;
};

#include <QFont>

inline constexpr const char* kDefaultUiFamily = "Liberation Sans";
inline constexpr int kDefaultUiPixelSize = 12;
// The application's default font: kDefaultUiFamily when it is installed, else the host's sans-serif.
QFont DefaultUiFont();

// Makes sure the one QApplication exists (a test fixture may have made it already) and is prepared: it
// uses DefaultUiFont, access keys act at once, frame reports reach the forms.
void EnsureQtApplication();
// Makes the QApplication from the program's own arguments, from which Qt takes its options (-display,
// -style, -platform); argc and argv must stay valid for the rest of the process. Without a display it
// says so on standard error and ends the process with exit code -1.
void StartQtApplication(int& argc, char** argv);

QString ToQString(const UnicodeString& text);
UnicodeString FromQString(const QString& text);

class TFont;
#include "fmx/FmxTypes.h"
// base with the family, pixel size and styles that font sets; what font leaves unset stays as in base.
QFont ToQFont(const TFont& font, QFont base);
Qt::Alignment ToQtHorzAlignment(TTextAlign horz);
Qt::Alignment ToQtAlignment(TTextAlign horz, TTextAlign vert);

QWidget* WidgetOf(const TControl* control);
// Gives a control its widget; the control owns and deletes it.
void InstallWidget(TControl* control, QWidget* widget);
// The widget into which the children of object are placed (a control's widget, a form's client area).
QWidget* ContainerWidgetOf(TFmxObject* object);
QWidget* FormWidgetOf(const TCommonCustomForm* form);

#include <QImage>

struct TBitmapImpl {
  QImage image;
};

#include <QObject>
#include <functional>

// Calls back on a left click inside a widget that has no click signal of its own.
class TClickFilter : public QObject {
 public:
  TClickFilter(QWidget* widget, std::function<void()> onClick);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> onClick_;
};

class QLabel;
class TBitmap;
// Shows bitmap in label, fitted into the label's size with its proportions kept.
void ShowBitmap(QLabel* label, const TBitmap* bitmap);

#include <QTreeWidgetItem>

struct TTreeViewItemImpl {
  QTreeWidgetItem item;
};

#include <QEventLoop>
#include <QPointer>
#include <vector>

class TFormWindow;

#include "fmx/private/TWindowFrame.h"

struct TFormImpl {
  TFormWindow* window = nullptr;
  std::vector<QEventLoop*> loops;
  bool released = false;
  // What the window manager last reported for this window.
  std::optional<TWindowFrame> reportedFrame;
  // The form window that shows this one modally, while it does.
  QPointer<QWidget> showingWindow;
};

// Runs a handler called from Qt; an exception goes to the application's exception handling instead of
// crossing Qt's event delivery.
void Guarded(const std::function<void()>& handler);

// Applies the active style again to every control whose style is loaded.
void RestyleAll();

class TTreeViewItem;
// The tree items among parent's children, in order: a tree view and an item count and index their
// items the same way, skipping children of other kinds.
int CountTreeItems(const TFmxObject* parent);
TTreeViewItem* TreeItemAt(const TFmxObject* parent, int index);
