# Writes the desktop entry when installing, for the prefix given then
# (cmake --install <build> --prefix <dir>), under $DESTDIR when it is set.
# The entry names the program and the sample world by their full paths: an
# arbitrary prefix's bin/ is not on the PATH, and a desktop starts the program
# in a folder of its own choosing.
#
# Set by the install rule (CMakeLists.txt):
#   VORLANE_ENTREE_MODELE  the entry's template, data/vorlane.desktop.in
#   VORLANE_ENTREE_NOM     the entry's file name, <application id>.desktop
#   VORLANE_ENTREE_BINDIR  the programs' folder, relative to the prefix or absolute
#   VORLANE_ENTREE_DATADIR the data folder, relative to the prefix or absolute

# A string value of the entry: backslash and the control characters written
# as escapes.
function(vorlane_valeur_chaine sortie texte)
  string(REPLACE "\\" "\\\\" texte "${texte}")
  string(REPLACE "\n" "\\n" texte "${texte}")
  string(REPLACE "\t" "\\t" texte "${texte}")
  string(REPLACE "\r" "\\r" texte "${texte}")
  set(${sortie} "${texte}" PARENT_SCOPE)
endfunction()

# One argument of the Exec key, as its value is written in the file: a literal
# percent sign doubled, the argument in double quotes with `"`, backquote, `$`
# and backslash escaped by a backslash, then the whole written as a string
# value (so a backslash of the path ends up as four).
function(vorlane_argument_exec sortie texte)
  string(REPLACE "%" "%%" texte "${texte}")
  string(REPLACE "\\" "\\\\" texte "${texte}")
  string(REPLACE "\"" "\\\"" texte "${texte}")
  string(REPLACE "`" "\\`" texte "${texte}")
  string(REPLACE "$" "\\$" texte "${texte}")
  vorlane_valeur_chaine(texte "\"${texte}\"")
  set(${sortie} "${texte}" PARENT_SCOPE)
endfunction()

# 1. The full folders under the prefix of this install.
foreach(dossier BINDIR DATADIR)
  set(plein "${VORLANE_ENTREE_${dossier}}")
  if(NOT IS_ABSOLUTE "${plein}")
    set(plein "${CMAKE_INSTALL_PREFIX}/${plein}")
  endif()
  set(VORLANE_ENTREE_PLEIN_${dossier} "${plein}")
endforeach()

# 2. The values the template names.
set(programme "${VORLANE_ENTREE_PLEIN_BINDIR}/vorlane")
vorlane_argument_exec(VORLANE_EXEC_PROGRAMME "${programme}")
vorlane_argument_exec(VORLANE_EXEC_MONDE "${VORLANE_ENTREE_PLEIN_DATADIR}/vorlane/monde")
vorlane_valeur_chaine(VORLANE_TRYEXEC "${programme}")

# 3. The entry written straight into its place (nothing is written in the
#    build tree), and listed in the install manifest like every other file.
file(READ "${VORLANE_ENTREE_MODELE}" contenu)
string(CONFIGURE "${contenu}" contenu @ONLY)
set(entree "${VORLANE_ENTREE_PLEIN_DATADIR}/applications/${VORLANE_ENTREE_NOM}")
message(STATUS "Installing: $ENV{DESTDIR}${entree}")
file(WRITE "$ENV{DESTDIR}${entree}" "${contenu}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entree}")
