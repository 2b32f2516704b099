// feldpflege report: the HTML page of every form's fields by year, written
// to a file (the counts on standard output) or to standard output.

#include "tools/cli/Charset.h"
#include "tools/cli/FileOutput.h"
#include "tools/cli/UsageError.h"
#include "tools/feldpflege_cli/FeldpflegeCommand.h"
#include "tools/feldpflege_cli/Report.h"

namespace feldstamm::feldpflege_cli {
namespace {

struct ReportOptions {
  std::string file;          // --html FILE; "-" for standard output
  bool changesOnly = false;  // --changes-only
};

void readReport(CLI::App& command, ReportOptions& options) {
  command.add_option("--html", options.file, "the HTML file to write (replaced whole; - for standard output)")
      ->required()
      ->type_name("FILE");
  command.add_flag("--changes-only", options.changesOnly, "open the page showing only the fields that change");
}

// The report's file name is echoed in the output, which is UTF-8 text.
void checkFileName(const std::string& file) {
  try {
    cli::checkUtf8(file);
  } catch (const cli::ConversionError& error) {
    throw cli::UsageError(std::string("--html: ") + error.what());
  }
}

std::string runReport(const ReportOptions& options, const DataSet& data, OutputFormat format, std::ostream& /*hints*/) {
  const ReportView view = options.changesOnly ? ReportView::changes : ReportView::all;
  if (options.file == "-") {
    // The report itself to standard output, as "-" means elsewhere.
    return reportHtml(collectReport(data), view);
  }
  checkFileName(options.file);
  const ReportData report = collectReport(data);
  cli::replaceFile(options.file, reportHtml(report, view));
  return render(countsResult(options.file, report), format);
}

}  // namespace

CommandRow reportCommand() {
  return cli::commandRow(
      "report", "writes an HTML page of every form's fields by year",
      {"feldpflege report --html report.html", "feldpflege report --changes-only --html changes.html"},
      {"feldpflege report --html report.html"}, &readReport, &runReport);
}

}  // namespace feldstamm::feldpflege_cli
