// placeholder: replaced by the mesh loader
#include "chargeurmesh.h"
MeshLu lireFichierMesh(const QString &, bool) { return MeshLu(); }
MeshLu analyserMesh(const char *, std::size_t, bool) { return MeshLu(); }
