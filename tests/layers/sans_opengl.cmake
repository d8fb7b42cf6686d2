# Fails when a library of SANS_GL calls OpenGL (gl*, glu*) or uses a class of
# Qt's OpenGL or widget modules, or when the library AVEC_GL does not: what
# nm lists as undefined in each is what the library needs from elsewhere.
#   cmake -DNM=nm -DSANS_GL=a.a;b.a -DAVEC_GL=c.a -P sans_opengl.cmake

set(motif "(^|\n)[ \t]*U[ \t]+(glu?[A-Z][A-Za-z0-9_]*|[^\n]*(QOpenGL|QGLWidget|QGLContext|QGLFormat|QWidget|QApplication)[^\n]*)")

function(symboles_interdits fichier resultat)
  execute_process(COMMAND ${NM} -u ${fichier} OUTPUT_VARIABLE sortie RESULT_VARIABLE code ERROR_QUIET)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "nm cannot read ${fichier}")
  endif()
  string(REGEX MATCHALL "${motif}" trouves "${sortie}")
  set(${resultat} "${trouves}" PARENT_SCOPE)
endfunction()

set(echec FALSE)
foreach(fichier IN LISTS SANS_GL)
  symboles_interdits(${fichier} trouves)
  if(trouves)
    list(LENGTH trouves n)
    list(GET trouves 0 premier)
    string(STRIP "${premier}" premier)
    message(SEND_ERROR "${fichier}: ${n} OpenGL or widget symbols, the first: ${premier}")
    set(echec TRUE)
  else()
    message(STATUS "${fichier}: no OpenGL, no widget")
  endif()
endforeach()

symboles_interdits(${AVEC_GL} trouves)
if(NOT trouves)
  message(SEND_ERROR "${AVEC_GL}: no OpenGL symbol found where the views draw: the check reads nothing")
  set(echec TRUE)
endif()
if(echec)
  message(FATAL_ERROR "a layer below the views links OpenGL or widgets")
endif()
