#include "fmx/private/FmxPrivate.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMouseEvent>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fmx/TCommonCustomForm.h"
#include "fmx/TControl.h"
#include "fmx/TFont.h"
#include "fmx/TTextSettings.h"
#include "fmx/TTreeViewItem.h"
#include "fmx/private/DisplayResources.h"
#include "fmx/private/TAccessKeyFilter.h"
#include "fmx/private/TProgramIcon.h"
#include "fmx/private/TWindowFrame.h"
#include "system/UnicodeString.h"
#include "winapi/ElevatedRun.h"
#include "winapi/HostUser.h"
#include "winapi/ProcessEnv.h"
#include "winapi/ShellExecute.h"
#include "winapi/StringApi.h"

QFont DefaultUiFont() {
  // The pages are laid out for the target platform's UI font at 12 pixels; of the free families,
  // Liberation Sans has the closest widths (measured on the page texts: every one fits the control its
  // page gives it, where the wider DejaVu Sans and Noto Sans clip the install-mode buttons). Without it
  // the host's sans-serif family is the nearest choice left. The fallback is left to the font matching:
  // asking first whether the family is installed made fontconfig list every font at each start.
  QFont font;
  font.setFamilies({QString(kDefaultUiFamily), QString("Sans Serif")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(kDefaultUiPixelSize);
  return font;
}

namespace {

std::string ProgramName(const char* argv0) {
  const std::string path = argv0 != nullptr ? argv0 : "";
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The program's path while Qt opens its display; the message names it.
const char* startingProgram = nullptr;
QtMessageHandler handlerBeforeStart = nullptr;

// Qt ends the process with an abort when no platform can be opened; the program says what is missing
// instead and ends as a failed program does, before it has done anything.
void NoDisplayMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    if (handlerBeforeStart != nullptr) {
      handlerBeforeStart(type, context, message);
    } else {
      std::fprintf(stderr, "%s\n", qPrintable(message));
    }
    return;
  }
  const std::string path = startingProgram != nullptr ? startingProgram : "";
  std::fprintf(stderr,
               "No display: %s is a graphical program. Run it on a desktop session, or under a virtual "
               "display:  xvfb-run -a %s\n",
               ProgramName(path.c_str()).c_str(), path.c_str());
  std::fflush(stderr);
  std::_Exit(255);
}

}  // namespace

void StartQtApplication(int& argc, char** argv) {
  if (QApplication::instance()) return;
  startingProgram = argc > 0 ? argv[0] : nullptr;
  // With root's rights plugins come from the framework's own folder alone, asked before the application
  // exists so that no qt.conf decides it: the folder beside the program and QT_PLUGIN_PATH are not
  // necessarily root's, and a plugin is code that would run as root.
  // First, before the language, the display or the bus is read: what root may take from the environment
  // that the user who asked for its rights handed over. The cookie that user named is read with that user's
  // rights alone, before the display library would open it with root's.
  if (const std::string refused = PrepareElevatedRun(); !refused.empty())
    std::fprintf(stderr, "%s\n", refused.c_str());
  if (IsUserAnAdmin()) QCoreApplication::setLibraryPaths({QLibraryInfo::path(QLibraryInfo::PluginsPath)});
  handlerBeforeStart = qInstallMessageHandler(NoDisplayMessageHandler);
  // Lives for the rest of the process, as the platform's application object does.
  new QApplication(argc, argv);
  if (ElevatedForAnotherUser()) IgnoreDisplayResources();
  qInstallMessageHandler(handlerBeforeStart);
  startingProgram = nullptr;
  QApplication::setQuitOnLastWindowClosed(false);
}

void EnsureQtApplication() {
  if (!QApplication::instance()) {
    // A program that did not start the framework with its arguments: its file name alone, from the system.
    static std::string self = [] {
      std::u16string path(32768, u'\0');  // the longest path Windows allows
      path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
      const std::u16string name = path.substr(path.find_last_of(u'\\') + 1);
      return name.empty() ? std::string("kelvory") : Utf16ToUtf8(name);
    }();
    static int argc = 1;
    static char* argv[] = {self.data(), nullptr};
    StartQtApplication(argc, argv);
  }
  // Also when a test fixture made the application: fontconfig's default family must never decide.
  static QApplication* preparedApplication = nullptr;
  if (preparedApplication != QApplication::instance()) {
    preparedApplication = static_cast<QApplication*>(QApplication::instance());
    QApplication::setFont(DefaultUiFont());
    preparedApplication->installEventFilter(new TAccessKeyFilter(preparedApplication));
    TFrameReportFilter::InstallOnce();
    if (const QIcon icon = ProgramIcon(); !icon.isNull()) QApplication::setWindowIcon(icon);
  }
}

QFont ToQFont(const TFont& f, QFont font) {
  if (!f.Family().IsEmpty()) font.setFamily(ToQString(f.Family()));
  if (f.Size() > 0) font.setPixelSize(static_cast<int>(f.Size() + 0.5f));
  font.setBold(f.Style().Contains(TFontStyle::fsBold));
  font.setItalic(f.Style().Contains(TFontStyle::fsItalic));
  font.setUnderline(f.Style().Contains(TFontStyle::fsUnderline));
  font.setStrikeOut(f.Style().Contains(TFontStyle::fsStrikeOut));
  return font;
}

Qt::Alignment ToQtHorzAlignment(TTextAlign horz) {
  return horz == TTextAlign::Leading    ? Qt::AlignLeft
         : horz == TTextAlign::Trailing ? Qt::AlignRight
                                        : Qt::AlignHCenter;
}

Qt::Alignment ToQtAlignment(TTextAlign horz, TTextAlign vert) {
  return ToQtHorzAlignment(horz) | (vert == TTextAlign::Leading    ? Qt::AlignTop
                                    : vert == TTextAlign::Trailing ? Qt::AlignBottom
                                                                   : Qt::AlignVCenter);
}

QString ToQString(const UnicodeString& text) {
  return QString::fromUtf16(text.c_str(), static_cast<qsizetype>(text.Length()));
}

UnicodeString FromQString(const QString& text) {
  return UnicodeString(reinterpret_cast<const WideChar*>(text.utf16()), static_cast<int>(text.size()));
}

QWidget* WidgetOf(const TControl* control) {
  TControlImpl* impl = control->Impl();
  if (!impl->widget) {
    impl->widget = new QWidget();
    impl->widget->setAttribute(Qt::WA_NoSystemBackground);
  }
  return impl->widget;
}

void InstallWidget(TControl* control, QWidget* widget) {
  TControlImpl* impl = control->Impl();
  delete impl->widget;
  impl->widget = widget;
}

QWidget* ContainerWidgetOf(TFmxObject* object) {
  if (auto* control = dynamic_cast<TControl*>(object)) return WidgetOf(control);
  if (auto* form = dynamic_cast<TCommonCustomForm*>(object)) return FormWidgetOf(form);
  return nullptr;
}

TClickFilter::TClickFilter(QWidget* widget, std::function<void()> onClick)
    : QObject(widget), onClick_(std::move(onClick)) {
  widget->installEventFilter(this);
}

bool TClickFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    auto* widget = static_cast<QWidget*>(watched);
    if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint()) &&
        widget->isEnabled()) {
      Guarded(onClick_);
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

#include <QLabel>
#include <QPixmap>

#include "fmx/TBitmap.h"

void ShowBitmap(QLabel* label, const TBitmap* bitmap) {
  if (!bitmap || bitmap->IsEmpty() || label->width() <= 0 || label->height() <= 0) {
    label->setPixmap(QPixmap());
    return;
  }
  QImage scaled = bitmap->Impl()->image.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
  label->setPixmap(QPixmap::fromImage(scaled));
}

#include "fmx/TApplication.h"
#include "system/Exception.h"

void Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (Exception& e) {
    Application->HandleException(&e);
  } catch (std::exception& e) {
    Exception wrapped(UnicodeString(e.what()));
    Application->HandleException(&wrapped);
  } catch (...) {
    // Anything else would unwind through Qt's event delivery, which cannot take it.
    Exception wrapped("");
    Application->HandleException(&wrapped);
  }
}

int CountTreeItems(const TFmxObject* parent) {
  int n = 0;
  for (int i = 0; i < parent->ChildrenCount(); ++i)
    if (dynamic_cast<TTreeViewItem*>(parent->Children(i))) ++n;
  return n;
}

TTreeViewItem* TreeItemAt(const TFmxObject* parent, int index) {
  int n = 0;
  for (int i = 0; i < parent->ChildrenCount(); ++i) {
    if (auto* item = dynamic_cast<TTreeViewItem*>(parent->Children(i))) {
      if (n == index) return item;
      ++n;
    }
  }
  return nullptr;
}
