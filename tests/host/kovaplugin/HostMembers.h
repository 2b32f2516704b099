#pragma once

// Test support: the members of the plug-in and extension objects that only
// the host sets. The host writes them in its own code, which the stand-in
// does not have (it leaves them at their first values), so the tests write
// them as the host would and see that the exported copy and assignment carry
// them. Reached through member pointers, which an explicit instantiation may
// name whatever their access.

#include <cstdint>
#include <set>

#include "host/interface/KovaErweiterung.h"
#include "host/interface/KovaPlugin.h"
#include "host/interface/KovaString.h"

namespace feldstamm::test {

template <typename Tag, typename Tag::type Member>
struct HostMemberOf {
  friend typename Tag::type memberOf(Tag) { return Member; }
};

#define FELDSTAMM_HOST_MEMBER(TAG, CLASS, TYPE, MEMBER) \
  struct TAG {                                          \
    using type = TYPE CLASS::*;                         \
    friend type memberOf(TAG);                          \
  };                                                    \
  template struct HostMemberOf<TAG, &CLASS::MEMBER>

FELDSTAMM_HOST_MEMBER(PluginResident, KovaPlugin, bool, resident);
FELDSTAMM_HOST_MEMBER(PluginHostWert1, KovaPlugin, std::int32_t, hostWert1);
FELDSTAMM_HOST_MEMBER(PluginOnUnload, KovaPlugin, KovaString, onUnloadFuncName);
FELDSTAMM_HOST_MEMBER(PluginOnLoad, KovaPlugin, KovaString, onLoadFuncName);
FELDSTAMM_HOST_MEMBER(PluginHostWert2, KovaPlugin, std::int32_t, hostWert2);
FELDSTAMM_HOST_MEMBER(ErweiterungHostWert, KovaErweiterung, std::int32_t, hostWert);
FELDSTAMM_HOST_MEMBER(ServiceHostEintraege, KovaServiceErweiterung, std::set<std::uint64_t>, hostEintraege);
FELDSTAMM_HOST_MEMBER(ServiceHostWert, KovaServiceErweiterung, std::int32_t, hostWert);
FELDSTAMM_HOST_MEMBER(UaVzHostWert, KovaUaVzServiceErweiterung, std::int32_t, hostWert);
FELDSTAMM_HOST_MEMBER(FeldInfoHostWert, KovaFeldInfoDatenServiceErweiterung, std::int32_t, hostWert);

#undef FELDSTAMM_HOST_MEMBER

// The member of `object` that `Tag` names.
template <typename Tag, typename Object>
auto& hostMember(Object& object) {
  return object.*memberOf(Tag{});
}

}  // namespace feldstamm::test
