/*
 * Keeps a Qt plain-text editor and a string list in step in both directions. A change to the list
 * reaches LinesChanged through TMemoLines and rewrites the editor's text. An edit by the user
 * fires textChanged, which reloads the list and then runs OnChange. The shared syncing_ flag stops
 * each direction from echoing back through the other. The class info also registers a
 * Lines.Strings list property that reads and writes every line.
 */
#include "fmx/TMemo.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include "fmx/TClassBuilder.h"
#include "fmx/private/FmxPrivate.h"
#include "fmx/private/TArrowScrollBar.h"
#include "system/TStrings.h"

// The memo's lines: every change is shown in the memo.
class TMemoLines : public TStringList {
 public:
  explicit TMemoLines(TMemo* memo) : memo_(memo) {}

 protected:
  // Runs the list's own change handling first, then mirrors the list into the editor.
  void Changed() override {
    TStringList::Changed();
    memo_->LinesChanged();
  }

 private:
  TMemo* memo_;
};

namespace {

QPlainTextEdit* Edit(const TMemo* memo) {
  return static_cast<QPlainTextEdit*>(WidgetOf(memo));
}

// Joins with single newlines and no trailing one: lines a, b and c become "a\nb\nc", and an empty
// list gives an empty text.
UnicodeString JoinLines(const TStrings* lines) {
  UnicodeString text;
  for (int i = 0; i < lines->Count(); ++i) {
    if (i > 0) text += u'\n';
    text += lines->Get(i);
  }
  return text;
}

}  // namespace

TMemo::TMemo(TComponent* AOwner)
    : TStyledControl(AOwner),
      lines_(std::make_unique<TMemoLines>(this)),
      textSettings_(std::make_unique<TTextSettings>()) {
  auto* edit = new QPlainTextEdit();
  edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab moves the focus on through the form's tab order, as in every control of the framework.
  edit->setTabChangesFocus(true);
  edit->setVerticalScrollBar(new TArrowScrollBar(Qt::Vertical));
  edit->setHorizontalScrollBar(new TArrowScrollBar(Qt::Horizontal));
  InstallWidget(this, edit);
  QObject::connect(edit, &QPlainTextEdit::textChanged, [this] {
    // Set while LinesChanged writes the editor, so that setPlainText neither reloads the list nor
    // fires OnChange; the destructor also sets it.
    if (syncing_) return;
    syncing_ = true;
    lines_->SetText(FromQString(Edit(this)->toPlainText()));
    syncing_ = false;
    // OnChange runs only for edits made in the editor, after the list is updated; a change of
    // Lines by the program returns above and never reaches it.
    if (OnChange) Guarded([this] { OnChange(this); });
  });
  SetCanFocus(true);
  SetBounds(0, 0, 100, 100);
}

TMemo::~TMemo() {
  Destroying();
  // Keeps any textChanged raised while the editor goes away from touching the list or OnChange.
  syncing_ = true;
}

const TClassInfo& TMemo::StaticClassInfo() {
  static TClassInfo& info = []() -> TClassInfo& {
    auto c = RegisterFmxClass<TMemo, TStyledControl>("TMemo");
    c.Bool("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly, false);
    c.Bool("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap, false);
    c.Bool("ShowScrollBars", &TMemo::ShowScrollBars, &TMemo::SetShowScrollBars, true);
    c.Enum("ControlType", &TMemo::ControlType, &TMemo::SetControlType,
           std::vector<std::pair<TControlType, const char*>>{{TControlType::Styled, "Styled"},
                                                             {TControlType::Platform, "Platform"}},
           TControlType::Styled);
    c.Object("TextSettings", &TMemo::TextSettings);
    TPropInfo lines;
    lines.Name = "Lines.Strings";
    lines.Get = [](TPersistent* o) {
      std::vector<UnicodeString> items;
      TStrings* l = static_cast<TMemo*>(o)->Lines();
      for (int i = 0; i < l->Count(); ++i) items.push_back(l->Get(i));
      return TFormValue::ListOf(items);
    };
    lines.Set = [](TPersistent* o, const TFormValue& v) {
      // Only a list value is accepted; any other kind raises EReadError.
      if (v.Kind != TFormValue::TKind::List) throw EReadError("Invalid property value for Lines.Strings");
      TStrings* l = static_cast<TMemo*>(o)->Lines();
      l->BeginUpdate();
      l->Clear();
      for (auto& s : v.Items) l->Add(s);
      l->EndUpdate();
    };
    c.Info().AddProperty(std::move(lines));
    return c.Info();
  }();
  return info;
}

TStrings* TMemo::Lines() const {
  return lines_.get();
}

UnicodeString TMemo::Text() const {
  return lines_->Text();
}

void TMemo::SetText(const UnicodeString& text) {
  lines_->SetText(text);
}

void TMemo::SetReadOnly(bool value) {
  readOnly_ = value;
  Edit(this)->setReadOnly(value);
}

void TMemo::SetWordWrap(bool value) {
  wordWrap_ = value;
  Edit(this)->setLineWrapMode(value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::SetShowScrollBars(bool value) {
  showScrollBars_ = value;
  // Off hides both bars; on shows each bar only when the text overflows in its direction.
  Qt::ScrollBarPolicy policy = value ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  Edit(this)->setVerticalScrollBarPolicy(policy);
  Edit(this)->setHorizontalScrollBarPolicy(policy);
}

void TMemo::GoToTextEnd() {
  QPlainTextEdit* edit = Edit(this);
  edit->moveCursor(QTextCursor::End);
  edit->ensureCursorVisible();
}

UnicodeString TMemo::DefaultStyleLookupName() const {
  return "memostyle";
}

void TMemo::LinesChanged() {
  if (syncing_) return;
  syncing_ = true;
  // Rebuilds the whole text from the list, so the editor always shows exactly the list's lines.
  Edit(this)->setPlainText(ToQString(JoinLines(lines_.get())));
  syncing_ = false;
}
