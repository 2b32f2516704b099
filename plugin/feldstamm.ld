/* The dynamic symbol table of feldstamm.so: what feldstamm.dll exports by
   name, nothing else. The entry points, the service factory, and the members,
   virtual tables and type information of the host's plug-in and extension
   classes, whose inline members the plug-in carries. Everything else is local,
   also the standard library's templates that the plug-in instantiates.
   A linker script with the version node alone, given to the linker as an
   input file like the objects: its path is then quoted as theirs are, while
   a path in an option (--version-script) reaches the shell as it is, so that
   a "$" in a folder's name broke the link. */
VERSION {
{
  global:
    kova_plugin_get_types;
    kova_plugin_initialize;
    PLUGIN_NAMESPACE_get_feldinfo_service_instance;
    extern "C++" {
      Bedingung::*;
      "vtable for Bedingung";
      "typeinfo for Bedingung";
      "typeinfo name for Bedingung";
      Abhaengigkeit::*;
      "vtable for Abhaengigkeit";
      "typeinfo for Abhaengigkeit";
      "typeinfo name for Abhaengigkeit";
      KovaPlugin::*;
      "vtable for KovaPlugin";
      "typeinfo for KovaPlugin";
      "typeinfo name for KovaPlugin";
      KovaPluginV1::*;
      "vtable for KovaPluginV1";
      "typeinfo for KovaPluginV1";
      "typeinfo name for KovaPluginV1";
      KovaErweiterung::*;
      "vtable for KovaErweiterung";
      "typeinfo for KovaErweiterung";
      "typeinfo name for KovaErweiterung";
      KovaServiceErweiterung::*;
      "vtable for KovaServiceErweiterung";
      "typeinfo for KovaServiceErweiterung";
      "typeinfo name for KovaServiceErweiterung";
      KovaUaVzServiceErweiterung::*;
      "vtable for KovaUaVzServiceErweiterung";
      "typeinfo for KovaUaVzServiceErweiterung";
      "typeinfo name for KovaUaVzServiceErweiterung";
      KovaFeldInfoDatenServiceErweiterung::*;
      "vtable for KovaFeldInfoDatenServiceErweiterung";
      "typeinfo for KovaFeldInfoDatenServiceErweiterung";
      "typeinfo name for KovaFeldInfoDatenServiceErweiterung";
    };
  local:
    *;
};
}
