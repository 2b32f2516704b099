#ifndef FELDSTAMM_PLUGIN_VERSION_H
#define FELDSTAMM_PLUGIN_VERSION_H

/* The plug-in's versions, in the one place that both the registration and the
   Windows version resource read them from. The resource compiler understands
   only preprocessor definitions, hence the macros. */

#define FELDSTAMM_FILE_VERSION 2010, 1, 28, 0
#define FELDSTAMM_FILE_VERSION_TEXT "2010, 1, 28, 0"
#define FELDSTAMM_PRODUKT_VERSION 11, 5, 10, 29969
#define FELDSTAMM_PRODUKT_VERSION_TEXT "11, 5, 10, 29969"

#endif
