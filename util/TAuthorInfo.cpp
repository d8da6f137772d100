/*
 * Holds fixed contact strings set in the constructor and hands them out through getters that also
 * copy into the caller's string. It opens the web page or a mailto link through the shell. A
 * failed shell call is shown to the user in a message box, while the caller always gets 0.
 */
#include "util/TAuthorInfo.h"

#include <cstdint>

#include "util/ShellWrappers.h"
#include "winapi/ShellExecute.h"

namespace {
// The shell counts a call as done only above 32; lower values are its error codes.
bool ShellSucceeded(const UnicodeString& file) {
  const auto answer = reinterpret_cast<std::intptr_t>(
      ShellExecuteW(nullptr, u"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return answer > 32;
}
}  // namespace

TAuthorInfo::TAuthorInfo(TComponent* AOwner)
    : Owner(AOwner),
      AuthorName("Ivo Marten Halberg"),
      ContactEMail("contact@zandrik.example"),
      AuthorEMail("ivo.halberg@zandrik.example"),
      WebPage("https://zandrik.example/"),
      Phone("+1 555 0142"),
      SocialPage("https://social.example/zandrik"),
      SocialHandle("@zandrik") {}

UnicodeString TAuthorInfo::GetAuthorName(UnicodeString& Text) {
  // Assigns the value to Text and returns a copy of it, so a caller may use either.
  return Text = AuthorName;
}
UnicodeString TAuthorInfo::GetContactEMail(UnicodeString& Text) {
  return Text = ContactEMail;
}
UnicodeString TAuthorInfo::GetAuthorEMail(UnicodeString& Text) {
  return Text = AuthorEMail;
}
UnicodeString TAuthorInfo::GetWebPage(UnicodeString& Text) {
  return Text = WebPage;
}
UnicodeString TAuthorInfo::GetPhone(UnicodeString& Text) {
  return Text = Phone;
}
UnicodeString TAuthorInfo::GetSocialPage(UnicodeString& Text) {
  return Text = SocialPage;
}
UnicodeString TAuthorInfo::GetSocialHandle(UnicodeString& Text) {
  return Text = SocialHandle;
}

int TAuthorInfo::OpenWebPage() {
  if (!ShellSucceeded(WebPage)) ShowInfoMessage("Error to execute open web page: " + WebPage);
  return 0;
}

int TAuthorInfo::OpenContactMail() {
  // The mailto: prefix makes the shell pass the address to the default mail handler.
  if (!ShellSucceeded("mailto:" + ContactEMail))
    ShowInfoMessage("Error to execute open E-Mail: " + ContactEMail);
  return 0;
}
