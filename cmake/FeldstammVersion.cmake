# The plug-in's two versions, each written here once. The registration's
# texts and the Windows version resource (plugin/Version.h.in), the project's
# version and with it the packages' come from these numbers.
#
#   FELDSTAMM_PRODUKT_VERSION  the product the plug-in belongs to
#   FELDSTAMM_FILE_VERSION     this library; also the project's version
#
# Included before project(), which takes the file version.
set(FELDSTAMM_PRODUKT_VERSION 11 5 10 29969)
set(FELDSTAMM_FILE_VERSION 2010 1 28 0)

# The forms in which the numbers are used: "11, 5, 10, 29969" in the texts and
# the resource, "2010.1.28.0" for CMake and the packages.
list(JOIN FELDSTAMM_PRODUKT_VERSION ", " FELDSTAMM_PRODUKT_VERSION_COMMAS)
list(JOIN FELDSTAMM_FILE_VERSION ", " FELDSTAMM_FILE_VERSION_COMMAS)
list(JOIN FELDSTAMM_FILE_VERSION "." FELDSTAMM_FILE_VERSION_DOTTED)
