/*
 * Backs the panel with a Qt frame that draws a styled panel outline and fills its background,
 * forwards clicks on the frame to Click, and names panelstyle as its default style lookup.
 */
#include "fmx/TPanel.h"

#include <QFrame>

#include "fmx/TClassBuilder.h"
#include "fmx/private/FmxPrivate.h"

TPanel::TPanel(TComponent* AOwner) : TStyledControl(AOwner) {
  auto* frame = new QFrame();
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setAutoFillBackground(true);
  InstallWidget(this, frame);
  new TClickFilter(frame, [this] { Click(); });
  SetBounds(0, 0, 120, 100);
}

const TClassInfo& TPanel::StaticClassInfo() {
  static TClassInfo& info = RegisterFmxClass<TPanel, TStyledControl>("TPanel").Info();
  return info;
}

UnicodeString TPanel::DefaultStyleLookupName() const {
  return "panelstyle";
}
