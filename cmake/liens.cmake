# vorlane_liens(<cible> <resultat> [TOUTES])
# Adds to the list <resultat> every library <cible> links, directly or
# through the libraries it links (their interfaces and their own links), each
# once. The program's libraries (vorlane_*) are walked; with TOUTES every
# target is, Qt's modules too.
function(vorlane_liens cible resultat)
  set(vus ${${resultat}})
  get_target_property(liens ${cible} INTERFACE_LINK_LIBRARIES)
  get_target_property(liensPrives ${cible} LINK_LIBRARIES)
  foreach(lien IN LISTS liens liensPrives)
    if(NOT lien OR lien IN_LIST vus)
      continue()
    endif()
    list(APPEND vus ${lien})
    if(TARGET ${lien} AND (lien MATCHES "^vorlane_" OR "TOUTES" IN_LIST ARGN))
      vorlane_liens(${lien} vus ${ARGN})
    endif()
  endforeach()
  set(${resultat} ${vus} PARENT_SCOPE)
endfunction()
