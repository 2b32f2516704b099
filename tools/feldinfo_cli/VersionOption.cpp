// feldinfo --version: this program's version and the plug-in's two version texts.

#include "tools/cli/ExitStatus.h"
#include "tools/feldinfo_cli/FeldinfoCommand.h"
#include "tools/feldinfo_cli/FeldinfoOutput.h"

namespace feldstamm::feldinfo_cli {
namespace {

// Set by the build from the project's version.
constexpr const char* programVersion = FELDINFO_VERSION;

}  // namespace

int runVersion(const ProgramOptions& program, Streams& streams) {
  const PluginHost host = loadPlugin(program);
  const RegistrationResult registration = host.getRegistration();
  writeOutput(streams.output, program, versionJson(programVersion, registration),
              versionText(programVersion, registration));
  return cli::statusAnswered;
}

}  // namespace feldstamm::feldinfo_cli
