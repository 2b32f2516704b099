#pragma once

// The report's style sheet and script, from ReportStyle.css and
// ReportScript.js as the build embeds them (EmbedFiles.cmake): the text
// after each file's leading comment, ending with a NUL byte.

namespace feldstamm::feldpflege_cli {

extern const char reportStyle[];
extern const char reportScript[];

}  // namespace feldstamm::feldpflege_cli
