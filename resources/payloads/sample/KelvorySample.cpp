// The sample Kelvory program: what the setup program installs until the real product is supplied. One
// window, so an installation can be started and seen.

#include "fmx/FrameworkStart.h"
#include "fmx/TApplication.h"
#include "fmx/TForm.h"
#include "fmx/TLabel.h"

int main(int argc, char** argv) {
  StartFramework(argc, argv);
  Application->Initialize();
  TForm* form = nullptr;
  Application->CreateForm(form);
  form->SetCaption("Kelvory 1.0");
  form->SetClientWidth(360);
  form->SetClientHeight(120);
  form->SetPosition(TFormPosition::ScreenCenter);
  TLabel* label = new TLabel(form);
  label->SetParent(form);
  label->SetBounds(24, 48, 312, 24);
  label->SetText("This is the sample Kelvory program.");
  Application->Run();
  return 0;
}
