#pragma once
// The view's numbered message box: a beep, then the text in a box titled "Error" with the
// warning icon. Codes without a text show an empty box.
#include <string>

std::string ViewErrorText(int code);
void ShowViewError(int code);
