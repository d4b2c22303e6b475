// The process entry: the arguments joined back into one command line, as the game expects it.
#include <string>

#include "app/win_main.h"
#include "platform/sjis.h"

int main(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return WinMain(Utf8ToSjis(line).c_str());
}
