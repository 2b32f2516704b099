#pragma once

// The host's interface: the plug-in object that the host hands to a loaded plug-in.

#include "host/interface/LanguageVersion.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "host/interface/KovaPluginTypen.h"
#include "host/interface/KovaString.h"
#include "host/interface/kova_export.h"

class KovaErweiterung;
// The host's handle of a loaded library; the plug-in only copies the pointer.
class SharedLib;

// The plug-in object that the host creates for a loaded plug-in and hands to
// kova_plugin_initialize. Accessors, copying and assignment are inline and
// marked used, so that every library that includes this carries them; the
// rest belongs to the host's kovaplugin library.
class KOVAPLUGIN_API KovaPlugin {
 public:
  KOVAPLUGIN_INLINE KovaPlugin(const KovaPlugin& other)
      : version(other.version), sharedLib(other.sharedLib), status(other.status), produktVersion(other.produktVersion),
        fileVersion(other.fileVersion), resident(other.resident), hostWert1(other.hostWert1),
        onUnloadFuncName(other.onUnloadFuncName), onLoadFuncName(other.onLoadFuncName), name(other.name),
        hostWert2(other.hostWert2) {}
  // Member by member; each member copes with being assigned to itself.
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
  KOVAPLUGIN_INLINE KovaPlugin& operator=(const KovaPlugin& other) {
    version = other.version;
    sharedLib = other.sharedLib;
    status = other.status;
    produktVersion = other.produktVersion;
    fileVersion = other.fileVersion;
    resident = other.resident;
    hostWert1 = other.hostWert1;
    onUnloadFuncName = other.onUnloadFuncName;
    onLoadFuncName = other.onLoadFuncName;
    name = other.name;
    hostWert2 = other.hostWert2;
    return *this;
  }
  virtual ~KovaPlugin();

  // Tells the plug-in object that the host uses it / no longer uses it.
  virtual void notifyUse() = 0;
  virtual void release() = 0;
  virtual KovaString toString() const;
  virtual bool initialize() = 0;

  KOVAPLUGIN_INLINE kova_plugin_version_t getVersion() const { return version; }
  KOVAPLUGIN_INLINE SharedLib* getSharedLib() const { return sharedLib; }
  KOVAPLUGIN_INLINE kova_plugin_status_t getStatus() const { return status; }
  KOVAPLUGIN_INLINE bool isResident() const { return resident; }
  KOVAPLUGIN_INLINE const KovaString& getName() const { return name; }
  KOVAPLUGIN_INLINE const KovaString& getProduktVersion() const { return produktVersion; }
  KOVAPLUGIN_INLINE const KovaString& getFileVersion() const { return fileVersion; }
  KOVAPLUGIN_INLINE const KovaString getOnUnloadFuncName() const { return onUnloadFuncName; }
  KOVAPLUGIN_INLINE const KovaString getOnLoadFuncName() const { return onLoadFuncName; }

  void setProduktVersion(const KovaString& value);
  void setFileVersion(const KovaString& value);

 protected:
  KovaPlugin(kova_plugin_version_t version, const KovaString& name, SharedLib* sharedLib);
  void setStatus(kova_plugin_status_t value);

 private:
  kova_plugin_version_t version;
  SharedLib* sharedLib;
  kova_plugin_status_t status;
  KovaString produktVersion;
  KovaString fileVersion;
  bool resident;
  std::int32_t hostWert1;
  KovaString onUnloadFuncName;
  KovaString onLoadFuncName;
  KovaString name;
  std::int32_t hostWert2;
};

// The version-1 plug-in object: keeps the extensions that the plug-in adds.
class KOVAPLUGIN_API KovaPluginV1 : public KovaPlugin {
 public:
  // The extensions the host keeps. Each is the host's own copy, never changed
  // after it is added; copies of the plug-in object share them.
  using Erweiterungen = std::vector<std::shared_ptr<const KovaErweiterung>>;

  explicit KovaPluginV1(const KovaString& name, SharedLib* sharedLib = nullptr);
  KOVAPLUGIN_INLINE KovaPluginV1(const KovaPluginV1& other)
      : KovaPlugin(other), erweiterungenTypen(other.erweiterungenTypen), erweiterungen(other.erweiterungen),
        nutzungen(other.nutzungen) {}
  KOVAPLUGIN_INLINE KovaPluginV1& operator=(const KovaPluginV1& other) {
    KovaPlugin::operator=(other);
    erweiterungenTypen = other.erweiterungenTypen;
    erweiterungen = other.erweiterungen;
    nutzungen = other.nutzungen;
    return *this;
  }
  ~KovaPluginV1() override;

  void notifyUse() override;
  void release() override;

  // Number of extensions added, by extension type.
  KOVAPLUGIN_INLINE const std::map<tag_erweiterung_typ, std::int32_t>& listeErweiterungenTypen() const {
    return erweiterungenTypen;
  }

  // Keeps a copy of the extension; the caller may destroy its own right after.
  void addErweiterung(const KovaErweiterung& erweiterung);
  // The extensions added so far, in the order in which they were added.
  const Erweiterungen& getErweiterungen() const;
  // Calls of notifyUse() not yet matched by release().
  std::int32_t getNutzungen() const;

 protected:
  KovaString toString() const override;
  bool initialize() override;

 private:
  std::map<tag_erweiterung_typ, std::int32_t> erweiterungenTypen;
  Erweiterungen erweiterungen;
  std::int32_t nutzungen;
};
