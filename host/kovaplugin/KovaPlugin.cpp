#include "host/interface/KovaPlugin.h"

#include <sstream>

// The framework carries Bedingung too, whose members are all inline: a Windows
// program that uses it imports its members and virtual table from here.
#include "host/interface/Bedingung.h"
#include "host/interface/KovaErweiterung.h"

KovaPlugin::KovaPlugin(kova_plugin_version_t version, const KovaString& name, SharedLib* sharedLib)
    : version(version), sharedLib(sharedLib), status(KOVA_PLUGIN_STATUS_GELADEN), resident(false), hostWert1(0),
      name(name), hostWert2(0) {}

KovaPlugin::~KovaPlugin() = default;

KovaString KovaPlugin::toString() const {
  std::ostringstream out;
  out << "KovaPlugin{name=" << name << ", produktVersion=" << produktVersion << ", fileVersion=" << fileVersion << "}";
  return KovaString(out.str());
}

void KovaPlugin::setProduktVersion(const KovaString& value) { produktVersion = value; }
void KovaPlugin::setFileVersion(const KovaString& value) { fileVersion = value; }
void KovaPlugin::setStatus(kova_plugin_status_t value) { status = value; }

KovaPluginV1::KovaPluginV1(const KovaString& name, SharedLib* sharedLib)
    : KovaPlugin(KOVA_PLUGIN_VERSION_1, name, sharedLib), nutzungen(0) {}

KovaPluginV1::~KovaPluginV1() = default;

void KovaPluginV1::notifyUse() { ++nutzungen; }
void KovaPluginV1::release() {
  if (nutzungen > 0) {
    --nutzungen;
  }
}

KovaString KovaPluginV1::toString() const {
  std::ostringstream out;
  out << "KovaPluginV1{name=" << getName() << ", produktVersion=" << getProduktVersion()
      << ", fileVersion=" << getFileVersion() << ", erweiterungen=" << erweiterungen.size() << "}";
  return KovaString(out.str());
}

bool KovaPluginV1::initialize() {
  setStatus(KOVA_PLUGIN_STATUS_INITIALISIERT);
  return true;
}

namespace {

// The host's own copy of an extension, of its most derived known type.
std::shared_ptr<const KovaErweiterung> kopiere(const KovaErweiterung& erweiterung) {
  if (const auto* feldInfo = dynamic_cast<const KovaFeldInfoDatenServiceErweiterung*>(&erweiterung)) {
    return std::make_shared<const KovaFeldInfoDatenServiceErweiterung>(*feldInfo);
  }
  throw std::invalid_argument("KovaPluginV1::addErweiterung: unbekannte Erweiterung");
}

}  // namespace

// Everything that can fail comes before the first change: the copy, the
// list's room for it and the type's counter. A failed call leaves the plug-in
// object as it was, so that a retried registration adds the extension once.
void KovaPluginV1::addErweiterung(const KovaErweiterung& erweiterung) {
  auto kopie = kopiere(erweiterung);
  erweiterungen.reserve(erweiterungen.size() + 1);
  std::int32_t& anzahl = erweiterungenTypen[erweiterung.getTyp()];
  erweiterungen.push_back(std::move(kopie));  // room reserved: cannot fail
  ++anzahl;
}

const KovaPluginV1::Erweiterungen& KovaPluginV1::getErweiterungen() const { return erweiterungen; }
std::int32_t KovaPluginV1::getNutzungen() const { return nutzungen; }
