// feldinfo register: what the plug-in registered.

#include "tools/cli/ExitStatus.h"
#include "tools/feldinfo_cli/FeldinfoCommand.h"
#include "tools/feldinfo_cli/FeldinfoOutput.h"

namespace feldstamm::feldinfo_cli {
namespace {

// The command takes no arguments; the empty type only gives read and run the common signature.
struct Options {};

void read(CLI::App& /*command*/, Options& /*options*/) {}

int run(const Options& /*options*/, const ProgramOptions& program, Streams& streams) {
  const PluginHost host = loadPlugin(program);
  // Declared after `host` and so destroyed before it: the host outlives the extension pointers
  // held here.
  const RegistrationResult registration = host.getRegistration();
  // Both forms of the answer are built before the call, whichever one `program` asks for.
  writeOutput(streams.output, program, registrationJson(registration), registrationText(registration));
  return cli::statusAnswered;
}

}  // namespace

CommandRow registerCommand() {
  return cli::commandRow("register", "the plug-in types, versions and extensions",
                         {"feldinfo register", "feldinfo --json register"}, {"feldinfo register"}, read, run);
}

}  // namespace feldstamm::feldinfo_cli
