#pragma once

#include "system/UnicodeString.h"
#include "winapi/WinTypes.h"

// The body of the program's Windows entry function. The four arguments are not read: the command line
// comes from ParamStr. Always returns 0; the pages usually end the process earlier through crt::exit.
int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow);

// Steps of WinMain, apart so that each can be run on its own.

// Runs body inside the start-up's two handlers: an exception of the Exception family is shown as it
// is, any other one as an Exception with an empty message. Returns 0 either way.
int RunStartUpGuarded(void (*body)());

// Chooses the install mode from the first command-line argument and creates the first page as the
// main form: "//allusers", compared case-sensitively in the user's locale, means all users and TForm2;
// anything else means the current user only and TForm1.
void CreateFirstPage(const UnicodeString& firstArgument);
