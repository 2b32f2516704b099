// feldinfo: loads the feldstamm plug-in as the Kova host does and asks it.
#include <cstdio>
#include <iostream>
#include <istream>
#include <new>

#include "tools/feldinfo_cli/Kommandozeile.h"
#include "tools/feldinfo_cli/Programm.h"
#include "tools/feldinfo_cli/Standardeingabe.h"

int main(int argc, char** argv) {
  using namespace feldstamm::cli;
  // Whatever escapes still ends with one line and the status of a failure;
  // the texts are literals so that they need no memory.
  try {
    if (!istStandardausgabeOffen()) {
      std::fputs("feldinfo: standard output is closed\n", stderr);
      return statusBedienfehler;
    }
    Standardeingabe eingabePuffer;
    std::istream eingabe(&eingabePuffer);
    const Konsole konsole;
    return fuehreAus(kommandozeileUtf8(argc, argv), eingabe, std::cout, std::cerr);
  } catch (const std::bad_alloc&) {
    std::fputs("feldinfo: out of memory\n", stderr);
  } catch (...) {
    std::fputs("feldinfo: unexpected error\n", stderr);
  }
  return statusBedienfehler;
}
