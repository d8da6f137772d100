// The baseline of the start-up measurement: a plain Qt dialog with the install-mode page's client size,
// caption, texts and buttons, and nothing else (no form file, no pictures, no style resources).

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle("Kelvory installer");
  dialog.resize(381, 222);
  auto* heading = new QLabel("Select Install Mode", &dialog);
  heading->move(72, 12);
  auto* text = new QLabel(
      "The Kelvory version 1.0 can be installed for all users (you will be prompted for administrator "
      "privileges) or just for you.",
      &dialog);
  text->setWordWrap(true);
  text->setGeometry(72, 35, 294, 52);
  auto* allUsers = new QPushButton("Install for &all users (recommended)", &dialog);
  allUsers->setGeometry(72, 96, 294, 32);
  auto* meOnly = new QPushButton("Install for &me only", &dialog);
  meOnly->setGeometry(72, 128, 294, 32);
  auto* about = new QPushButton("A&bout me", &dialog);
  about->setGeometry(194, 189, 84, 22);
  auto* exitButton = new QPushButton("E&xit", &dialog);
  exitButton->setGeometry(286, 189, 80, 22);
  QObject::connect(exitButton, &QPushButton::clicked, &dialog, &QDialog::reject);
  dialog.show();
  return app.exec();
}
