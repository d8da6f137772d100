// Draws the layout of a form file into a PNG, so a page can be looked at without running the wizard.
// The form's own class and its event handlers are not part of this tool: the root is read as a plain
// TForm and event lines are skipped.
// An optional third argument names the style resource to draw it with.

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <string>

#include "fmx/TApplication.h"
#include "fmx/TForm.h"
#include "fmx/TStyleManager.h"
#include "fmx/private/FmxPrivate.h"
#include "system/Exception.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: formshot <form file> <picture.png> [WIN7STYLE|WIN8STYLE|WIN10STYLE|WIN11STYLE]\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "formshot: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  text = std::regex_replace(text, std::regex(R"(^(\s*object\s+\w+\s*:\s*)\w+)"), "$1TForm",
                            std::regex_constants::format_first_only);
  text = std::regex_replace(text, std::regex(R"(\n[ \t]*On\w+[ \t]*=[^\n]*)"), "");
  Application->Initialize();
  try {
    if (argc == 4) TStyleManager::SetStyle(UnicodeString(argv[3]));
    TForm form(nullptr);
    form.LoadFromText(UnicodeString::FromUtf8(text), UnicodeString(argv[1]));
    form.Show();
    Application->ProcessMessages();
    if (!FormWidgetOf(&form)->grab().save(QString::fromLocal8Bit(argv[2]), "PNG")) {
      std::cerr << "formshot: cannot write " << argv[2] << "\n";
      return 1;
    }
    form.Hide();
  } catch (const Exception& e) {
    std::cerr << "formshot: " << e.Message.ToUtf8() << "\n";
    return 1;
  }
  return 0;
}
