#pragma once

#include "system/UnicodeString.h"

class TComponent;

// The maker's contact data, built in, and the two actions that open the web page and a new mail.
class TAuthorInfo {
 public:
  explicit TAuthorInfo(TComponent* AOwner);
  ~TAuthorInfo() = default;

  UnicodeString GetAuthorName(UnicodeString& Text);
  UnicodeString GetContactEMail(UnicodeString& Text);
  UnicodeString GetAuthorEMail(UnicodeString& Text);
  UnicodeString GetWebPage(UnicodeString& Text);
  UnicodeString GetPhone(UnicodeString& Text);
  UnicodeString GetSocialPage(UnicodeString& Text);
  UnicodeString GetSocialHandle(UnicodeString& Text);

  // Both return 0; a failed shell call is reported to the user, not to the caller.
  int OpenWebPage();
  int OpenContactMail();

 private:
  // Kept as the owner it was made for, though no routine of its own needs it.
  [[maybe_unused]] TComponent* Owner;
  UnicodeString AuthorName;
  UnicodeString ContactEMail;
  UnicodeString AuthorEMail;
  UnicodeString WebPage;
  UnicodeString Phone;
  UnicodeString SocialPage;
  UnicodeString SocialHandle;
};
