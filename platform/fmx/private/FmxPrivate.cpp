#include "fmx/private/FmxPrivate.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMouseEvent>

#include "fmx/TCommonCustomForm.h"
#include "fmx/TControl.h"
#include "fmx/TFont.h"
#include "fmx/TTextSettings.h"
#include "fmx/TTreeViewItem.h"
#include "system/UnicodeString.h"

QFont DefaultUiFont() {
  // The pages are laid out for the target platform's UI font at 12 pixels; of the free families,
  // Liberation Sans has the closest widths (measured on the page texts: every one fits the control its
  // page gives it, where the wider DejaVu Sans and Noto Sans clip the install-mode buttons). Without it
  // the host's sans-serif family is the nearest choice left.
  QFont font(QFontDatabase::hasFamily(kDefaultUiFamily) ? QString(kDefaultUiFamily) : QString("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(kDefaultUiPixelSize);
  return font;
}

void EnsureQtApplication() {
  if (!QApplication::instance()) {
    static int argc = 1;
    static char name[] = "kelvory-setup";
    static char* argv[] = {name, nullptr};
    // Lives for the rest of the process, as the platform's application object does.
    new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
  }
  // Also when a test fixture made the application: fontconfig's default family must never decide.
  static QApplication* fontChosenFor = nullptr;
  if (fontChosenFor != QApplication::instance()) {
    fontChosenFor = static_cast<QApplication*>(QApplication::instance());
    QApplication::setFont(DefaultUiFont());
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
