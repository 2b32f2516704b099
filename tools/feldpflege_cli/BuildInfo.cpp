/*
 * Fills a BuildInfo with file version, product version and source date.
 */
#include "tools/feldpflege_cli/Report.h"

namespace feldstamm::feldpflege_cli {

BuildInfo getBuildInfo() { return {FELDPFLEGE_FILE_VERSION, FELDPFLEGE_PRODUCT_VERSION, FELDPFLEGE_SOURCE_DATE}; }

}  // namespace feldstamm::feldpflege_cli
