#include "uninstaller/TLeftBox.h"

#include "fmx/TApplication.h"
#include "fmx/TForm.h"
#include "pack/tzkbutton_class.h"
#include "pack/tzklabel_class.h"
#include "pack/tzkmemo_class.h"
#include "system/SysUtils.h"
#include "system/TStrings.h"

namespace {

// Laid out like the library's message boxes, with room for the list between the text and the button.
constexpr float kWidth = 466;
constexpr float kInner = kWidth - 34;
constexpr float kTextHeight = 34;
constexpr float kListTop = 16 + kTextHeight + 8;
constexpr float kListHeight = 124;
constexpr float kButtonTop = kListTop + kListHeight + 12;
constexpr float kButtonWidth = 80;
// Below the button: the margin and the frame of the outer size (title bar and border).
constexpr float kHeight = kButtonTop + 22 + 16 + 39;

}  // namespace

std::vector<UnicodeString> TLeftBox::ListOf(const std::vector<UnicodeString>& Left) {
  std::vector<UnicodeString> list;
  for (size_t i = 0; i < Left.size() && i < Named; ++i) list.push_back(Left[i]);
  if (Left.size() > Named)
    list.push_back("and " + IntToStr(static_cast<int64_t>(Left.size() - Named)) + " more");
  return list;
}

int TLeftBox::Show(const UnicodeString& Title, const UnicodeString& Text,
                   const std::vector<UnicodeString>& Left) {
  TForm* form = TForm::CreateNew(Application);
  form->SetWidth(kWidth);
  form->SetHeight(kHeight);
  form->SetPosition(TFormPosition::ScreenCenter);
  form->SetBorderStyle(TFmxFormBorderStyle::Single);
  form->SetCaption(Title);

  TzkLabel* label = new TzkLabel(form);
  label->SetParent(form);
  label->TextSettings()->SetWordWrap(true);
  label->TextSettings()->SetHorzAlign(TTextAlign::Leading);
  label->TextSettings()->SetVertAlign(TTextAlign::Leading);
  label->SetAutoSize(false);
  label->SetBounds(8, 16, kInner, kTextHeight);
  label->SetText(Text);

  TzkMemo* list = new TzkMemo(form);
  list->SetParent(form);
  list->SetBounds(8, kListTop, kInner, kListHeight);
  list->SetReadOnly(true);
  list->SetWordWrap(false);
  list->SetTabOrder(1);
  for (const UnicodeString& line : ListOf(Left)) list->Lines()->Add(line);

  TzkButton* ok = new TzkButton(form);
  ok->SetParent(form);
  ok->SetName("pBtnOk");
  ok->SetModalResult(mrOk);
  ok->SetBounds((kWidth - kButtonWidth) / 2, kButtonTop, kButtonWidth, 22);
  ok->SetText("&Ok");
  // First in tab order, so the box opens with the focus on it and Return closes it, as in the other boxes.
  ok->SetTabOrder(0);
  ok->SetTabStop(true);

  const TModalResult result = form->ShowModal();
  delete form;
  return result == mrOk ? 1 : 0;
}
