// Form files as the UI stand-in reads them: any text is read into a form or raises EReadError, and a form
// that failed leaves nothing of what it had created. The roots are stand-ins for the wizard's pages
// TForm1..TForm8, with the published methods their form files name and no fields, so the seeds (the
// pages' own form files) read whole.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "FuzzSupport.h"
#include "fmx/FmxTypes.h"
#include "fmx/TApplication.h"
#include "fmx/TClassBuilder.h"
#include "fmx/TForm.h"
#include "fmx/TFormReader.h"
#include "system/Exception.h"
#include "system/TMemoryStream.h"

namespace {

template <int N>
class TFuzzPage : public TForm {
 public:
  explicit TFuzzPage(TComponent* AOwner) : TForm(AOwner) { StaticClassInfo(); }
  static const TClassInfo& StaticClassInfo() {
    static const char* const name[] = {"",       "TForm1", "TForm2", "TForm3", "TForm4",
                                       "TForm5", "TForm6", "TForm7", "TForm8"};
    static TClassInfo& info = []() -> TClassInfo& {
      auto c = RegisterFmxClass<TFuzzPage, TForm>(name[N]);
      for (const char* method :
           {"FormCreate", "FormActivate", "rbIAcceptChange", "rbIDoNotAcceptChange", "btnAboutMeClick",
            "btnBrowseClick", "btnExitClick", "btnNextClick", "actionBackExecute", "actionExitExecute",
            "actionFinishExecute", "actionInstallExecute", "actionInstallForAllUsersExecute",
            "actionInstallForMeOnlyExecute", "actionNextExecute", "pTimerTimer"}) {
        c.Method(method, &TFuzzPage::Notified);
      }
      c.Method("FormClose", &TFuzzPage::Closed);
      return c.Info();
    }();
    return info;
  }
  void Notified(TObject*) {}
  void Closed(TObject*, TCloseAction&) {}
};

// The page whose class the text names first; TForm1 for any other.
TForm* RootFor(std::string_view text) {
  const size_t at = text.substr(0, 200).find("TForm");
  const char digit = at != std::string_view::npos && at + 5 < text.size() ? text[at + 5] : '1';
  switch (digit) {
    case '2':
      return new TFuzzPage<2>(nullptr);
    case '3':
      return new TFuzzPage<3>(nullptr);
    case '4':
      return new TFuzzPage<4>(nullptr);
    case '5':
      return new TFuzzPage<5>(nullptr);
    case '6':
      return new TFuzzPage<6>(nullptr);
    case '7':
      return new TFuzzPage<7>(nullptr);
    case '8':
      return new TFuzzPage<8>(nullptr);
    default:
      return new TFuzzPage<1>(nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  Application->Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream stream;
  if (size > 0) stream.WriteBuffer(data, static_cast<int64_t>(size));
  stream.SetPosition(0);
  const UnicodeString text = TFormReader::TextOf(&stream);
  std::unique_ptr<TForm> root(RootFor(std::string_view(reinterpret_cast<const char*>(data), size)));
  try {
    TFormReader::ReadRoot(root.get(), text, "fuzz.fmx");
  } catch (const EReadError&) {
    if (root->ComponentCount() != 0) Finding("a form that failed to read keeps components");
  }
  root.reset();
  // Events the input posted are handled here, as the program's message loop would handle them.
  Application->ProcessMessages();
  return 0;
}
