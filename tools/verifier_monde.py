#!/usr/bin/env python3
"""Checks a Vorlane world folder (default: monde/ next to tools/).

It reads listeObjetsMap.txt with the program's rules (exact keys split at
"=", "#" comments in the first column, 18 counted object keys, the
!NouvelObjet / !FinObjet / !FinJoueur markers) and then checks:

  - every object block holds nbParamParObjet counted lines, at most 50
    objects, the first one is the projectile, there is a player;
  - every mesh file follows the OBJ subset strictly (single spaces, positive
    in-range 1-based indices, 3 or 4 corners, all data lines before the faces,
    a texture pair on every corner when the object is UV-mapped, a normal on
    every face's first corner), each face normal agrees with its winding,
    closed parts enclose a positive volume, and the drawn mesh (placed and
    turned as the program draws it) lies in the object's collision box;
  - a fichierTexture ending in ".mtl" is a material library: it exists,
    defines its materials with newmtl, the map_Kd pictures it names exist
    (relative to the library's own folder, options skipped), and every
    "usemtl" name of the object's mesh is one of its materials, with no face
    before the mesh's first usemtl;
  - every picture (textures and map_Kd pictures) is a valid 8-bit RGB/RGBA
    PNG with power-of-two sides between 64 and 256; the sound is a 16-bit
    mono WAV;
  - the player's box overlaps no object box, and which objects the minimap's
    fixed camera sees.

Standard library only. Exit status 0 when nothing is wrong, 1 otherwise.
Usage: python3 tools/verifier_monde.py [world folder]
"""

import math
import os
import re
import struct
import sys
import wave
import zlib

CLES_COMPTEES = ["nomObjet", "isVisible", "posX", "posY", "posZ",
                 "orientationX", "orientationY", "orientationZ", "possedeCollisionBox",
                 "diagCollisionBoxX", "diagCollisionBoxY", "diagCollisionBoxZ",
                 "rotation90degCollisionBox", "fichierMesh", "fichierTexture",
                 "isTextureUVmap", "repeatTextX", "repeatTextY"]
CLES_NON_COMPTEES = ["tailleTerrainX", "tailleTerrainY", "nbParamParObjet",
                     "cibleCameraX", "cibleCameraY", "cibleCameraZ", "vitesseJoueur", "sensivity"]
MARQUEURS = ["!NouvelObjet", "!FinObjet", "!FinJoueur"]
PICS = ["metalGun1.png", "metalGun2.png", "floor.png", "whisp.png", "vueInactive.png"]
# Statements exporters write in a mesh that the program reads (usemtl, with a
# material library) or skips (the others) without a word.
LIGNES_EXPORTEUR = ["usemtl", "mtllib", "o", "g", "s"]
# map_Kd options and how many values follow each (the -o, -s and -t vectors
# take one to three numbers).
OPTIONS_MAP_KD = {"-blendu": 1, "-blendv": 1, "-boost": 1, "-mm": 2, "-o": 3, "-s": 3, "-t": 3,
                  "-texres": 1, "-clamp": 1, "-bm": 1, "-imfchan": 1, "-type": 1, "-cc": 1}
OPTIONS_VECTEUR = ("-o", "-s", "-t")

problemes = []


def probleme(texte):
    problemes.append(texte)
    print("PROBLEM:", texte)


def entier(texte):
    t = texte.strip()
    try:
        return int(t, 10) if t and (t.lstrip("+-").isdigit()) else 0
    except ValueError:
        return 0


def reel(texte):
    try:
        v = float(texte.strip())
        return v if math.isfinite(v) else 0.0
    except ValueError:
        return 0.0


# ---------------------------------------------------------------------------
# Map
# ---------------------------------------------------------------------------


def lire_carte(chemin):
    with open(chemin, "rb") as f:
        donnees = f.read().decode("utf-8")
    courant = {k: None for k in CLES_COMPTEES + CLES_NON_COMPTEES}
    nb_param = 0
    compteur = 0
    objets = []
    joueurs = []
    for numero, ligne in enumerate(donnees.split("\n"), 1):
        if ligne.endswith("\r"):
            ligne = ligne[:-1]
        if ligne.startswith("#"):
            continue
        champs = ligne.split("=")
        cle = champs[0]
        valeur = champs[1] if len(champs) > 1 else ""
        if cle in CLES_COMPTEES or cle in CLES_NON_COMPTEES:
            courant[cle] = valeur
            if cle in CLES_COMPTEES:
                compteur += 1
            if cle == "nbParamParObjet":
                nb_param = entier(valeur)
        elif cle == "!NouvelObjet":
            compteur = 0
        elif cle == "!FinObjet":
            if compteur != nb_param:
                probleme("map line %d: block ends with %d counted lines, nbParamParObjet is %d"
                         % (numero, compteur, nb_param))
            elif len(objets) >= 50:
                probleme("map line %d: more than 50 objects" % numero)
            else:
                objets.append(dict(courant, ligne=numero))
        elif cle == "!FinJoueur":
            joueurs.append(dict(courant, ligne=numero))
        elif ligne.strip() and not ligne.startswith("#"):
            probleme("map line %d is ignored by the program: %r" % (numero, ligne))
    return courant, objets, joueurs


def boite_objet(o):
    pos = (reel(o["posX"] or ""), reel(o["posY"] or ""), reel(o["posZ"] or ""))
    diag = [reel(o["diagCollisionBoxX"] or ""), reel(o["diagCollisionBoxY"] or ""),
            reel(o["diagCollisionBoxZ"] or "")]
    if entier(o["rotation90degCollisionBox"] or "") != 0:
        diag[0], diag[1] = diag[1], diag[0]
    return pos, tuple(diag)


def chevauchent(p1, t1, p2, t2):
    return all(p2[i] < p1[i] + t1[i] and p1[i] < p2[i] + t2[i] for i in range(3))


# ---------------------------------------------------------------------------
# Meshes
# ---------------------------------------------------------------------------


def verifier_mesh(chemin, uv, nom):
    """Returns the vertices of the mesh (or None) after the subset checks,
    and its usemtl lines: (line number, material name, faces above it)."""
    with open(chemin, "rb") as f:
        brut = f.read()
    if b"\r" in brut:
        probleme("%s: carriage returns (use line feeds)" % nom)
    lignes = brut.decode("ascii").split("\n")
    if lignes and lignes[-1] == "":
        lignes.pop()
    v, vt, vn, faces = [], [], [], []
    usemtl = []
    vu_face = False
    for numero, ligne in enumerate(lignes, 1):
        champs = ligne.split(" ")
        mot = champs[0]
        if mot == "usemtl":
            usemtl.append((numero, ligne[len("usemtl"):].strip(" \t"), len(faces)))
            continue
        if mot not in ("v", "vt", "vn", "f"):
            if ligne and not ligne.startswith("#") and mot not in LIGNES_EXPORTEUR:
                probleme("%s:%d: line ignored by the loader: %r" % (nom, numero, ligne))
            continue
        if "" in champs:
            probleme("%s:%d: empty field (double or trailing space)" % (nom, numero))
            continue
        if mot in ("v", "vt", "vn"):
            if vu_face:
                probleme("%s:%d: data line after the first face" % (nom, numero))
            attendu = 2 if mot == "vt" else 3
            if len(champs) - 1 != attendu:
                probleme("%s:%d: %s wants %d numbers" % (nom, numero, mot, attendu))
                continue
            try:
                nombres = tuple(float(c) for c in champs[1:])
            except ValueError:
                probleme("%s:%d: not a number" % (nom, numero))
                continue
            {"v": v, "vt": vt, "vn": vn}[mot].append(nombres)
            continue
        vu_face = True
        coins = champs[1:]
        if len(coins) not in (3, 4):
            probleme("%s:%d: face with %d corners" % (nom, numero, len(coins)))
            continue
        face = []
        for k, coin in enumerate(coins):
            sous = coin.split("/")
            try:
                p = int(sous[0])
                t = int(sous[1]) if len(sous) > 1 and sous[1] else None
                n = int(sous[2]) if len(sous) > 2 and sous[2] else None
            except ValueError:
                probleme("%s:%d: bad corner %r" % (nom, numero, coin))
                break
            if not 1 <= p <= len(v):
                probleme("%s:%d: vertex index %d outside 1..%d" % (nom, numero, p, len(v)))
                break
            if uv and (t is None or not 1 <= t <= len(vt)):
                probleme("%s:%d: texture index missing or outside 1..%d" % (nom, numero, len(vt)))
                break
            if k == 0 and (n is None or not 1 <= n <= len(vn)):
                probleme("%s:%d: first corner's normal missing or outside 1..%d"
                         % (nom, numero, len(vn)))
                break
            face.append((p, t, n))
        else:
            faces.append(face)
    if not faces or not v:
        probleme("%s: no face or no vertex (ERREUR 04)" % nom)
        return None, usemtl
    if uv and not vt:
        probleme("%s: UV-mapped object and no vt line (ERREUR 05)" % nom)
        return None, usemtl
    # Geometry: each face's normal agrees with its winding; outward overall.
    volume = 0.0
    for face in faces:
        pts = [v[p - 1] for p, _, _ in face]
        n = vn[face[0][2] - 1]
        newell = [0.0, 0.0, 0.0]
        for i, a in enumerate(pts):
            b = pts[(i + 1) % len(pts)]
            newell[0] += (a[1] - b[1]) * (a[2] + b[2])
            newell[1] += (a[2] - b[2]) * (a[0] + b[0])
            newell[2] += (a[0] - b[0]) * (a[1] + b[1])
        aire2 = math.sqrt(sum(c * c for c in newell))
        if aire2 < 1e-9:
            probleme("%s: degenerate face %s" % (nom, face))
            continue
        ln = math.sqrt(sum(c * c for c in n))
        cos = sum(newell[i] * n[i] for i in range(3)) / (aire2 * ln)
        if cos < 0.999:
            probleme("%s: face %s: normal %s does not match the winding" % (nom, face, n))
        centre = [sum(p[i] for p in pts) / len(pts) for i in range(3)]
        volume += sum(centre[i] * newell[i] for i in range(3)) / 6.0
    if volume <= 0:
        probleme("%s: faces wound inward (signed volume %.3f)" % (nom, volume))
    print("  %-22s %3d v %3d vt %3d vn %3d faces (%d tri, %d quad), volume %.2f%s" % (
        nom, len(v), len(vt), len(vn), len(faces), sum(len(f) == 3 for f in faces),
        sum(len(f) == 4 for f in faces), volume,
        ", %d usemtl" % len(usemtl) if usemtl else ""))
    return [v[p - 1] for f in faces for p, _, _ in f], usemtl


# ---------------------------------------------------------------------------
# Material libraries
# ---------------------------------------------------------------------------


def est_bibliotheque(fichier):
    return fichier.lower().endswith(".mtl")


def fichier_map_kd(reste):
    """The file name of a map_Kd line (the text after the keyword): the
    options and their values skipped, the rest of the line with its spaces,
    backslashes read as '/'."""
    reste = reste.strip(" \t")
    while True:
        m = re.match(r"(\S+)[ \t]*", reste)
        if not m or m.group(1) not in OPTIONS_MAP_KD:
            return reste.replace("\\", "/")
        option = m.group(1)
        reste = reste[m.end():]
        for k in range(OPTIONS_MAP_KD[option]):
            m = re.match(r"(\S+)[ \t]*", reste)
            if not m:
                break
            if option in OPTIONS_VECTEUR and k > 0:
                try:
                    float(m.group(1))
                except ValueError:
                    break
            reste = reste[m.end():]


bibliotheques_lues = {}


def lire_mtl(chemin, nom):
    """The materials of a library, in file order, as the program reads them:
    a list of dicts (nom, ligne, kd, map_kd, ligne_map, opacite). Statements
    before the first newmtl and a second material of the same name count for
    nothing. Each library is read once."""
    if chemin not in bibliotheques_lues:
        bibliotheques_lues[chemin] = lire_mtl_une_fois(chemin, nom)
    return bibliotheques_lues[chemin]


def lire_mtl_une_fois(chemin, nom):
    with open(chemin, "rb") as f:
        texte = f.read().decode("utf-8-sig")
    materiaux = []
    courant = None
    for numero, ligne in enumerate(texte.split("\n"), 1):
        ligne = ligne.rstrip("\r").strip(" \t")
        if not ligne or ligne.startswith("#"):
            continue
        mot = re.split(r"[ \t]+", ligne, maxsplit=1)
        cle, reste = mot[0], (mot[1] if len(mot) > 1 else "")
        if cle == "newmtl":
            if any(m["nom"] == reste for m in materiaux):
                print("  note: %s:%d: material %r defined again, the first one counts"
                      % (nom, numero, reste))
                courant = None
            else:
                courant = dict(nom=reste, ligne=numero, kd=(1.0, 1.0, 1.0), map_kd=None,
                               ligne_map=0, opacite=1.0)
                materiaux.append(courant)
        elif courant is None:
            continue
        elif cle == "Kd":
            valeurs = [reel(c) for c in re.split(r"[ \t]+", reste) if c]
            if len(valeurs) == 1:
                valeurs *= 3
            if len(valeurs) >= 3:
                courant["kd"] = tuple(min(1.0, max(0.0, c)) for c in valeurs[:3])
            else:
                probleme("%s:%d: Kd wants one or three numbers" % (nom, numero))
        elif cle == "map_Kd":
            courant["map_kd"] = fichier_map_kd(reste)
            courant["ligne_map"] = numero
        elif cle in ("d", "Tr"):
            x = reel(reste.split()[0]) if reste.split() else 1.0
            courant["opacite"] = x if cle == "d" else 1.0 - x
    return materiaux


def verifier_mtl(monde, fichier, vues):
    """Checks a library and its pictures (each picture once over the world,
    `vues` holding those checked); returns its material count."""
    materiaux = lire_mtl(os.path.join(monde, fichier), fichier)
    if not materiaux:
        probleme("%s: no material (newmtl line)" % fichier)
    print("  %-22s %d material(s): %s" % (fichier, len(materiaux), ", ".join(
        "%s (%s)" % (m["nom"], "map_Kd " + m["map_kd"] if m["map_kd"] is not None
                     else "Kd %s" % " ".join("%g" % c for c in m["kd"])) for m in materiaux)))
    dossier = os.path.dirname(fichier)
    for m in materiaux:
        if m["opacite"] < 1:
            print("  note: %s:%d: material %r has an opacity below 1, drawn opaque"
                  % (fichier, m["ligne"], m["nom"]))
        if m["map_kd"] is None:
            continue
        image = os.path.normpath(os.path.join(dossier, m["map_kd"])).replace(os.sep, "/")
        if not m["map_kd"] or not os.path.isfile(os.path.join(monde, image)):
            probleme("%s:%d: map_Kd picture %r missing (ERREUR 02; material %r drawn white)"
                     % (fichier, m["ligne_map"], image, m["nom"]))
        elif image not in vues:
            vues.add(image)
            if image.lower().endswith(".png"):
                verifier_png(os.path.join(monde, image), image)
            else:
                print("  %-22s not a PNG: only checked to exist" % image)
    return len(materiaux)


def verifier_usemtl(nom_mesh, usemtl, fichier_mtl, materiaux):
    """Every usemtl of a mesh painted by a library names one of its
    materials, and no face comes before the first usemtl (it would be
    white)."""
    noms = set(m["nom"] for m in materiaux)
    if not usemtl:
        probleme("%s: no usemtl line, although painted by %s (faces drawn white)"
                 % (nom_mesh, fichier_mtl))
    elif usemtl[0][2] > 0:
        probleme("%s: %d face(s) before the first usemtl (drawn white)" % (nom_mesh, usemtl[0][2]))
    for numero, nom, _ in usemtl:
        if nom not in noms:
            probleme("%s:%d: usemtl %r is not a material of %s (ERREUR 02; faces drawn white)"
                     % (nom_mesh, numero, nom, fichier_mtl))


# ---------------------------------------------------------------------------


def placer(p, pos, orientation):
    """World position of a mesh point, as the drawing places it: the
    rotations about X, then Y, then Z are applied in that call order, so the
    point turns first about Z, then Y, then X, then moves by the position."""
    x, y, z = p
    ox, oy, oz = (math.radians(a) for a in orientation)
    x, y = x * math.cos(oz) - y * math.sin(oz), x * math.sin(oz) + y * math.cos(oz)
    x, z = x * math.cos(oy) + z * math.sin(oy), -x * math.sin(oy) + z * math.cos(oy)
    y, z = y * math.cos(ox) - z * math.sin(ox), y * math.sin(ox) + z * math.cos(ox)
    return (x + pos[0], y + pos[1], z + pos[2])


# ---------------------------------------------------------------------------
# Pictures and sound
# ---------------------------------------------------------------------------


def verifier_png(chemin, nom):
    with open(chemin, "rb") as f:
        d = f.read()
    if d[:8] != b"\x89PNG\r\n\x1a\n":
        probleme("%s: not a PNG" % nom)
        return
    i = 8
    idat = b""
    ihdr = None
    while i < len(d):
        longueur, = struct.unpack(">I", d[i:i + 4])
        type_bloc = d[i + 4:i + 8]
        contenu = d[i + 8:i + 8 + longueur]
        crc, = struct.unpack(">I", d[i + 8 + longueur:i + 12 + longueur])
        if zlib.crc32(type_bloc + contenu) & 0xFFFFFFFF != crc:
            probleme("%s: bad CRC in %s" % (nom, type_bloc))
        if type_bloc == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", contenu)
        elif type_bloc == b"IDAT":
            idat += contenu
        i += 12 + longueur
    largeur, hauteur, profondeur, type_couleur, _, _, entrelace = ihdr
    canaux = {2: 3, 6: 4}.get(type_couleur)
    if profondeur != 8 or canaux is None or entrelace:
        probleme("%s: want 8-bit RGB or RGBA, not interlaced" % nom)
        return
    for c in (largeur, hauteur):
        if c not in (64, 128, 256):
            probleme("%s: side %d is not a power of two in 64..256" % (nom, c))
    brut = zlib.decompress(idat)
    if len(brut) != hauteur * (1 + largeur * canaux):
        probleme("%s: image data of the wrong size" % nom)
    if any(brut[y * (1 + largeur * canaux)] > 4 for y in range(hauteur)):
        probleme("%s: unknown row filter" % nom)
    print("  %-22s %dx%d %s, %d bytes" % (nom, largeur, hauteur, "RGBA" if canaux == 4 else "RGB",
                                         len(d)))


def verifier_wav(chemin):
    with wave.open(chemin, "rb") as w:
        canaux, largeur, frequence, n = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
    if canaux != 1 or largeur != 2:
        probleme("sound: want 16-bit mono")
    print("  sound: %d Hz, %d channel(s), %d bits, %.2f s" % (frequence, canaux, 8 * largeur,
                                                             n / frequence))


# ---------------------------------------------------------------------------
# Minimap camera (eye (25,20,20) towards (41,29,0), 70 degrees, 4:3)
# ---------------------------------------------------------------------------


def projeter_minicarte(p):
    oeil, cible = (25.0, 20.0, 20.0), (41.0, 29.0, 0.0)
    f = [cible[i] - oeil[i] for i in range(3)]
    lf = math.sqrt(sum(c * c for c in f))
    f = [c / lf for c in f]
    s = [f[1], -f[0], 0.0]  # f x (0, 0, 1)
    ls = math.sqrt(s[0] ** 2 + s[1] ** 2)
    s = [c / ls for c in s]
    u = [s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]]
    d = [p[i] - oeil[i] for i in range(3)]
    prof = sum(f[i] * d[i] for i in range(3))
    t = math.tan(math.radians(35))
    if prof <= 0.5:
        return None
    return (sum(s[i] * d[i] for i in range(3)) / (prof * t * 4 / 3),
            sum(u[i] * d[i] for i in range(3)) / (prof * t))


# ---------------------------------------------------------------------------


def main():
    racine = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    monde = sys.argv[1] if len(sys.argv) > 1 else os.path.join(racine, "monde")
    courant, objets, joueurs = lire_carte(os.path.join(monde, "listeObjetsMap.txt"))
    tx = entier(courant["tailleTerrainX"] or "") if courant["tailleTerrainX"] is not None else 20
    ty = entier(courant["tailleTerrainY"] or "") if courant["tailleTerrainY"] is not None else 20
    print("map: terrain %d x %d (floor x 0..%d, y 0..%d), %d objects, %d player block(s)"
          % (tx, ty, tx + 1, ty + 1, len(objets), len(joueurs)))
    if not objets:
        probleme("no object")
    else:
        p = objets[0]
        if entier(p["isVisible"]) != 0 or entier(p["possedeCollisionBox"]) == 0:
            probleme("the first object (the projectile) should be invisible with a collision box")
    if len(joueurs) != 1:
        probleme("want exactly one player block, found %d" % len(joueurs))

    print("meshes:")
    deja = {}
    deja_usemtl = set()
    for o in objets + joueurs:
        nom = o["nomObjet"] if o not in joueurs else "Personnage"
        uv = entier(o["isTextureUVmap"]) != 0
        mesh = o["fichierMesh"]
        tex = o["fichierTexture"]
        for f in (mesh, tex):
            if not os.path.isfile(os.path.join(monde, f)):
                probleme("%s: missing file %s" % (nom, f))
        if not os.path.isfile(os.path.join(monde, mesh)):
            continue
        cle = (mesh, uv)
        if cle not in deja:
            deja[cle] = verifier_mesh(os.path.join(monde, mesh), uv, mesh)
        sommets, usemtl = deja[cle]
        if est_bibliotheque(tex) and os.path.isfile(os.path.join(monde, tex)) \
                and (mesh, tex) not in deja_usemtl:
            deja_usemtl.add((mesh, tex))
            verifier_usemtl(mesh, usemtl, tex, lire_mtl(os.path.join(monde, tex), tex))
        if sommets is None or o in joueurs:
            continue
        pos, diag = boite_objet(o)
        orientation = tuple(reel(o[k]) for k in ("orientationX", "orientationY", "orientationZ"))
        places = [placer(s, pos, orientation) for s in sommets]
        bas = [min(q[i] for q in places) for i in range(3)]
        haut = [max(q[i] for q in places) for i in range(3)]
        for i in range(3):
            if bas[i] < pos[i] - 0.02 or haut[i] > pos[i] + diag[i] + 0.02:
                probleme("%s: drawn mesh %s..%s leaves its box %s..%s" % (
                    nom, [round(c, 3) for c in bas], [round(c, 3) for c in haut],
                    list(pos), [pos[j] + diag[j] for j in range(3)]))
                break
        if not uv and (reel(o["repeatTextX"]) < 1 or reel(o["repeatTextY"]) < 1):
            probleme("%s: repeated texture with a repeat count below 1" % nom)

    print("boxes:")
    boites = [(o["nomObjet"],) + boite_objet(o) for o in objets
              if entier(o["possedeCollisionBox"]) != 0]
    for i in range(1, len(boites)):
        for j in range(i + 1, len(boites)):
            if chevauchent(boites[i][1], boites[i][2], boites[j][1], boites[j][2]):
                print("  note: boxes of %s and %s overlap" % (boites[i][0], boites[j][0]))
        b = boites[i]
        if b[1][0] < 0 or b[1][1] < 0 or b[1][0] + b[2][0] > tx + 1 or b[1][1] + b[2][1] > ty + 1:
            print("  note: %s reaches beyond the floor" % b[0])
    for j in joueurs[-1:]:
        pos, diag = boite_objet(j)
        for nom, p2, t2 in boites:
            if chevauchent(pos, diag, p2, t2):
                probleme("the player's start box overlaps %s" % nom)
        if not (0 <= pos[0] <= 4 * tx and 0 <= pos[1] <= 4 * ty and pos[0] + diag[0] <= tx + 1
                and pos[1] + diag[1] <= ty + 1):
            probleme("the player does not start on the floor")
        cible = tuple(reel(j[k]) for k in ("cibleCameraX", "cibleCameraY", "cibleCameraZ"))
        d = (cible[0] - pos[0] - 1, cible[1] - pos[1] - 1, cible[2] - pos[2] - 5)
        if math.hypot(d[0], d[1]) < 1e-6:
            probleme("the camera target is straight above or below the player")
        cap = math.degrees(math.atan2(d[1], d[0]))
        print("  player at %s, box %s, heading %.2f deg, tilt %.2f deg from vertical, speed %s, "
              "sensitivity %s" % (pos, diag, cap, math.degrees(math.acos(
                  d[2] / math.sqrt(sum(c * c for c in d)))), j["vitesseJoueur"], j["sensivity"]))
        marque = projeter_minicarte((pos[0], pos[1], pos[2] + 5))
        print("  player marker on the minimap at %s" % (
            "(%.2f, %.2f)" % marque if marque else "nowhere (behind the camera)"))

    print("minimap (normalised screen position of each object's box centre):")
    for nom, p, t in [(o["nomObjet"],) + boite_objet(o) for o in objets[1:]]:
        c = projeter_minicarte(tuple(p[i] + t[i] / 2 for i in range(3)))
        dedans = c is not None and abs(c[0]) <= 1 and abs(c[1]) <= 1
        print("  %-12s %s%s" % (nom, "(%.2f, %.2f)" % c if c else "behind", "" if dedans else "  out"))

    print("pictures:")
    vues = set()
    nb_materiaux = 0
    for f in sorted(set(o["fichierTexture"] for o in objets + joueurs)):
        if not os.path.isfile(os.path.join(monde, f)):
            continue
        if est_bibliotheque(f):
            nb_materiaux += verifier_mtl(monde, f, vues)
        elif f not in vues:
            vues.add(f)
            verifier_png(os.path.join(monde, f), f)
    if nb_materiaux:
        print("  materials of the libraries: %d" % nb_materiaux)
    for f in PICS:
        chemin = os.path.join(monde, "pics", f)
        if os.path.isfile(chemin):
            verifier_png(chemin, "pics/" + f)
        else:
            probleme("missing pics/%s" % f)
    son = os.path.join(monde, "sounds", "light_torpedo_low.wav")
    if os.path.isfile(son):
        verifier_wav(son)
    else:
        probleme("missing sounds/light_torpedo_low.wav")

    total = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(monde) for f in fs)
    print("total size of %s: %d bytes" % (monde, total))
    if total > 1024 * 1024:
        probleme("the world is larger than 1 MB")
    print("%d problem(s)" % len(problemes))
    return 1 if problemes else 0


if __name__ == "__main__":
    sys.exit(main())
