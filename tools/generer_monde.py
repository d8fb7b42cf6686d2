#!/usr/bin/env python3
"""Writes Vorlane's bundled sample world into monde/.

Everything is produced here, with the Python standard library only:

  monde/listeObjetsMap.txt     the map (terrain size, objects, player)
  monde/meshes/*.obj           meshes in the OBJ subset the program reads
  monde/textures/*.png         object textures (procedural pictures)
  monde/materiaux/kiosque.mtl  the kiosk's material library, and its picture
                               materiaux/kiosque_bois.png beside it
  monde/pics/*.png             the views' own pictures
  monde/sounds/light_torpedo_low.wav   the shot's sound

The output is deterministic: every random choice comes from a fixed seed, so
running the script twice gives byte-identical files.

Usage: python3 tools/generer_monde.py [output folder]   (default: monde/ next
to tools/).
"""

import math
import os
import random
import struct
import sys
import wave
import zlib

# ---------------------------------------------------------------------------
# Small vector helpers
# ---------------------------------------------------------------------------


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def unit(a):
    n = math.sqrt(dot(a, a))
    return (a[0] / n, a[1] / n, a[2] / n)


def rot_z(p, degres):
    c = math.cos(math.radians(degres))
    s = math.sin(math.radians(degres))
    return (c * p[0] - s * p[1], s * p[0] + c * p[1], p[2])


def fnum(x, decimales=5):
    """A number as the mesh and map files write it: short, no '-0'."""
    r = round(x, decimales)
    if r == 0:
        r = 0.0
    texte = ("%." + str(decimales) + "f") % r
    texte = texte.rstrip("0").rstrip(".")
    return texte if texte not in ("", "-") else "0"


# ---------------------------------------------------------------------------
# Meshes
# ---------------------------------------------------------------------------


class Maillage:
    """A mesh under construction; written in the OBJ subset of the program.

    Faces are given with their corners counter-clockwise seen from outside;
    the face normal is computed from that winding (Newell's method) unless
    given. Every face line refers to a position, a texture pair and the face's
    normal on each corner ("f p/t/n p/t/n p/t/n"), all indices positive and
    1-based, all data lines before the first face line.

    A mesh painted by a material library (bibliotheque: the path an exporter
    would write on its "mtllib" line) takes each face's material from the last
    utiliser(); its faces are written grouped by material, in the order the
    materials are first used, each group after its "usemtl" and "s off" lines.
    """

    def __init__(self, nom, description, bibliotheque=None):
        self.nom = nom
        self.description = description
        self.bibliotheque = bibliotheque
        self.materiau = None
        self.faces = []  # (corners, uvs, normal, material)

    def utiliser(self, materiau):
        """The material of the faces added from now on."""
        assert self.bibliotheque is not None
        self.materiau = materiau

    def face(self, coins, uvs, normale=None):
        assert len(coins) in (3, 4) and len(uvs) == len(coins)
        if normale is None:
            n = (0.0, 0.0, 0.0)
            for i, a in enumerate(coins):
                b = coins[(i + 1) % len(coins)]
                n = add(n, ((a[1] - b[1]) * (a[2] + b[2]),
                            (a[2] - b[2]) * (a[0] + b[0]),
                            (a[0] - b[0]) * (a[1] + b[1])))
            normale = unit(n)
        self.faces.append((list(coins), list(uvs), normale, self.materiau))

    def quad(self, o, r, u, uv=(0.0, 0.0, 1.0, 1.0)):
        """Quad o, o+r, o+r+u, o+u (r x u points outward); uv = u0, v0, u1, v1."""
        u0, v0, u1, v1 = uv
        self.face([o, add(o, r), add(add(o, r), u), add(o, u)],
                  [(u0, v0), (u1, v0), (u1, v1), (u0, v1)])

    def tourner_z(self, degres):
        """Turns every position and normal about the local Z axis."""
        self.faces = [([rot_z(c, degres) for c in coins], uvs, rot_z(n, degres), mat)
                      for coins, uvs, n, mat in self.faces]

    def boite_englobante(self):
        pts = [c for coins, _, _, _ in self.faces for c in coins]
        return (tuple(min(p[i] for p in pts) for i in range(3)),
                tuple(max(p[i] for p in pts) for i in range(3)))

    def groupes(self):
        """The faces grouped by material, materials in order of first use."""
        ordre = []
        for f in self.faces:
            if f[3] not in ordre:
                ordre.append(f[3])
        return [(mat, [f for f in self.faces if f[3] == mat]) for mat in ordre]

    def texte(self):
        v, vt, vn = [], [], []
        iv, ivt, ivn = {}, {}, {}

        def indice(liste, dico, cle):
            if cle not in dico:
                liste.append(cle)
                dico[cle] = len(liste)
            return dico[cle]

        lignes_f = []
        nb_tri = nb_quad = 0
        for materiau, faces in self.groupes():
            if self.bibliotheque is not None:
                lignes_f += ["usemtl " + materiau, "s off"]
            for coins, uvs, n, _ in faces:
                ni = indice(vn, ivn, " ".join(fnum(c, 4) for c in n))
                refs = []
                for c, t in zip(coins, uvs):
                    pi = indice(v, iv, " ".join(fnum(x) for x in c))
                    ti = indice(vt, ivt, " ".join(fnum(x) for x in t))
                    refs.append("%d/%d/%d" % (pi, ti, ni))
                lignes_f.append("f " + " ".join(refs))
                if len(coins) == 3:
                    nb_tri += 1
                else:
                    nb_quad += 1
        (x0, y0, z0), (x1, y1, z1) = self.boite_englobante()
        lignes = [
            "# Vorlane mesh: " + self.nom,
            "# " + self.description,
            "# Generated by tools/generer_monde.py; %d quads, %d triangles." % (nb_quad, nb_tri),
            "# Extent: x %s..%s, y %s..%s, z %s..%s (object frame)." % tuple(
                fnum(a, 3) for a in (x0, x1, y0, y1, z0, z1)),
        ]
        if self.bibliotheque is not None:
            lignes += ["mtllib " + self.bibliotheque, "o " + self.nom]
        lignes += ["v " + s for s in v]
        lignes += ["vt " + s for s in vt]
        lignes += ["vn " + s for s in vn]
        lignes += lignes_f
        return "\n".join(lignes) + "\n"


def boite(m, a, b, pas=None, uv="face", unite=1.0, regions=None, sauf=()):
    """Axis-aligned box from corner a to corner b, outward faces.

    pas: largest panel edge (faces are cut into panels no longer than that).
    uv: "face" maps each face to the whole picture (or to regions[name]),
        "monde" gives coordinates in world units divided by unite (repeating).
    sauf: names of faces to leave out ("bas", "haut", "sud", ...).
    """
    x0, y0, z0 = a
    x1, y1, z1 = b
    dx, dy, dz = x1 - x0, y1 - y0, z1 - z0
    faces = {
        "sud": ((x0, y0, z0), (dx, 0, 0), (0, 0, dz)),
        "est": ((x1, y0, z0), (0, dy, 0), (0, 0, dz)),
        "nord": ((x1, y1, z0), (-dx, 0, 0), (0, 0, dz)),
        "ouest": ((x0, y1, z0), (0, -dy, 0), (0, 0, dz)),
        "haut": ((x0, y0, z1), (dx, 0, 0), (0, dy, 0)),
        "bas": ((x0, y1, z0), (dx, 0, 0), (0, -dy, 0)),
    }
    for nom in ("sud", "est", "nord", "ouest", "haut", "bas"):
        if nom in sauf:
            continue
        o, r, u = faces[nom]
        lr = math.sqrt(dot(r, r))
        lu = math.sqrt(dot(u, u))
        nr = max(1, int(math.ceil(lr / pas - 1e-9))) if pas else 1
        nu = max(1, int(math.ceil(lu / pas - 1e-9))) if pas else 1
        if regions and nom in regions:
            ru0, rv0, ru1, rv1 = regions[nom]
        elif regions and "*" in regions:
            ru0, rv0, ru1, rv1 = regions["*"]
        else:
            ru0, rv0, ru1, rv1 = 0.0, 0.0, 1.0, 1.0
        for i in range(nr):
            for j in range(nu):
                po = add(add(o, mul(r, i / nr)), mul(u, j / nu))
                pr = mul(r, 1.0 / nr)
                pu = mul(u, 1.0 / nu)
                if uv == "monde":
                    uvs = (lr * i / nr / unite, lu * j / nu / unite,
                           lr * (i + 1) / nr / unite, lu * (j + 1) / nu / unite)
                else:
                    uvs = (ru0 + (ru1 - ru0) * i / nr, rv0 + (rv1 - rv0) * j / nu,
                           ru0 + (ru1 - ru0) * (i + 1) / nr, rv0 + (rv1 - rv0) * (j + 1) / nu)
                m.quad(po, pr, pu, uvs)


def polygone(cx, cy, rayon, n, depart):
    """Regular polygon, counter-clockwise seen from above."""
    return [(cx + rayon * math.cos(math.radians(depart + 360.0 * k / n)),
             cy + rayon * math.sin(math.radians(depart + 360.0 * k / n))) for k in range(n)]


def cote_prisme(m, bas, z0, haut, z1, unite=1.0, regions=None):
    """Side quads between two outlines of the same count (CCW from above)."""
    n = len(bas)
    perimetre = 0.0
    for k in range(n):
        b0 = (bas[k][0], bas[k][1], z0)
        b1 = (bas[(k + 1) % n][0], bas[(k + 1) % n][1], z0)
        h1 = (haut[(k + 1) % n][0], haut[(k + 1) % n][1], z1)
        h0 = (haut[k][0], haut[k][1], z1)
        longueur = math.dist(b0, b1)
        if regions is not None:
            u0, v0, u1, v1 = regions(k)
            uvs = [(u0, v0), (u1, v0), (u1, v1), (u0, v1)]
        else:
            # World-unit coordinates; the top edge is centred over the bottom one.
            lh = math.dist(h0, h1)
            hauteur = z1 - z0
            uc = (perimetre + longueur / 2) / unite
            uvs = [(perimetre / unite, z0 / unite),
                   ((perimetre + longueur) / unite, z0 / unite),
                   (uc + lh / 2 / unite, (z0 + hauteur) / unite),
                   (uc - lh / 2 / unite, (z0 + hauteur) / unite)]
        m.face([b0, b1, h1, h0], uvs)
        perimetre += longueur


def couvercle(m, contour, z, vers_haut=True, en_triangles=False, region=(0.0, 0.0, 1.0, 1.0)):
    """Flat cap over a convex outline (CCW from above): quads, or a triangle fan."""
    xs = [p[0] for p in contour]
    ys = [p[1] for p in contour]
    u0, v0, u1, v1 = region

    def uv(p):
        return (u0 + (u1 - u0) * (p[0] - min(xs)) / (max(xs) - min(xs)),
                v0 + (v1 - v0) * (p[1] - min(ys)) / (max(ys) - min(ys)))

    pts = [(p[0], p[1], z) for p in contour]
    n = len(pts)
    if en_triangles:
        c = (sum(xs) / n, sum(ys) / n, z)
        groupes = [[c, pts[k], pts[(k + 1) % n]] for k in range(n)]
        for g in groupes:
            if not vers_haut:
                g.reverse()
            m.face(g, [uv(p) for p in g])
        return
    if n == 4:
        groupes = [[0, 1, 2, 3]]
    elif n == 8:
        groupes = [[0, 1, 2, 3], [0, 3, 4, 7], [4, 5, 6, 7]]
    else:
        raise ValueError("cap of %d corners" % n)
    for g in groupes:
        coins = [pts[i] for i in g]
        if not vers_haut:
            coins.reverse()
        m.face(coins, [uv(p) for p in coins])


def pyramide(m, contour, z, sommet, uv_base=1.0, uv_haut=1.0):
    """Triangles from a CCW outline at height z up to an apex."""
    n = len(contour)
    for k in range(n):
        a = (contour[k][0], contour[k][1], z)
        b = (contour[(k + 1) % n][0], contour[(k + 1) % n][1], z)
        m.face([a, b, sommet], [(0.0, 0.0), (uv_base, 0.0), (uv_base / 2, uv_haut)])


# --- the meshes of the world ------------------------------------------------


def mesh_projectile():
    m = Maillage("projectile", "the shot: a 0.5 cube from (0,0,0) to (0.5,0.5,0.5).")
    boite(m, (0, 0, 0), (0.5, 0.5, 0.5))
    return m


def mesh_caisse():
    m = Maillage("caisse", "crate, 3 x 3 x 3; each face shows the whole crate picture (UV map).")
    boite(m, (0, 0, 0), (3, 3, 3))
    return m


def mesh_mur(dx, dy, dz, nom):
    m = Maillage(nom, "wall %s x %s x %s cut into 8 x 7 panels, for a repeated texture "
                 "(repeatTextX=2, repeatTextY=2 on each panel)." % (fnum(dx), fnum(dy), fnum(dz)))
    boite(m, (0, 0, 0), (dx, dy, dz), pas=8, uv="monde", unite=4, sauf=("bas",))
    return m


def mesh_pilier(cote, hauteur, nom, description):
    """Octagonal prism inscribed in [0,cote]^2 x [0,hauteur]: quad sides,
    a triangle-fan top and a quad bottom."""
    r = cote / 2 / math.cos(math.radians(22.5))
    octo = polygone(cote / 2, cote / 2, r, 8, 22.5)
    m = Maillage(nom, description)
    cote_prisme(m, octo, 0.0, octo, hauteur, unite=cote)
    couvercle(m, octo, hauteur, vers_haut=True, en_triangles=True)
    couvercle(m, octo, 0.0, vers_haut=False)
    return m


def mesh_conteneur(longueur, largeur, hauteur, angle):
    """A box turned by `angle` about Z around the centre of its collision box.

    The drawing turns the mesh about the object's own origin (its position),
    while the collision box stays axis-aligned from the position. So the mesh
    is written centred on R(-angle) * C, C being the centre of the box that
    holds the turned rectangle: once turned by the drawing it sits centred in
    that box.
    """
    c = math.cos(math.radians(angle))
    s = math.sin(math.radians(angle))
    # The box, rounded up to the thousandth so that the map's value holds it.
    larg_boite = math.ceil((longueur * c + largeur * s) * 1000) / 1000
    prof_boite = math.ceil((longueur * s + largeur * c) * 1000) / 1000
    centre = rot_z((larg_boite / 2, prof_boite / 2, 0.0), -angle)
    m = Maillage("conteneur_30", "metal container %s x %s x %s, modelled so that "
                 "orientationZ=%s turns it inside its %s x %s collision box (UV map in world units)."
                 % (fnum(longueur), fnum(largeur), fnum(hauteur), fnum(angle),
                    fnum(larg_boite, 3), fnum(prof_boite, 3)))
    boite(m, (centre[0] - longueur / 2, centre[1] - largeur / 2, 0.0),
          (centre[0] + longueur / 2, centre[1] + largeur / 2, hauteur),
          pas=2.5, uv="monde", unite=2.5)
    return m, (larg_boite, prof_boite, hauteur)


def mesh_barriere(longueur, epaisseur, hauteur):
    """Low stone barrier modelled along Y, as the map's box is written.

    The map gives orientationZ=90 and rotation90degCollisionBox=1: the drawing
    turns the mesh a quarter turn (Y to -X), the box swaps its X and Y. The
    mesh is built where it must show, [0,longueur] x [0,epaisseur], then turned
    back by -90 degrees, so it is written over [0,epaisseur] x [-longueur,0].
    """
    m = Maillage("barriere", "stone barrier modelled along Y over x 0..%s, y -%s..0; drawn with "
                 "orientationZ=90 over x 0..%s, y 0..%s, like its turned collision box "
                 "(repeated texture, 2 x 1.5 panels)."
                 % (fnum(epaisseur), fnum(longueur), fnum(longueur), fnum(epaisseur)))
    boite(m, (0, 0, 0), (longueur, epaisseur, hauteur), pas=2, uv="monde", unite=2, sauf=("bas",))
    m.tourner_z(-90)
    return m


def mesh_socle():
    """Pedestal under the light marker sphere at (24,26,3): a plinth and a
    tapered shaft whose top, 2 units high, carries the sphere."""
    m = Maillage("socle", "pedestal 2 x 2 x 2: plinth and tapered shaft, UV map.")
    boite(m, (0, 0, 0), (2, 2, 0.4), regions={"*": (0.0, 0.0, 1.0, 0.2)}, sauf=("bas",))
    bas = [(0.15, 0.15), (1.85, 0.15), (1.85, 1.85), (0.15, 1.85)]
    haut = [(0.35, 0.35), (1.65, 0.35), (1.65, 1.65), (0.35, 1.65)]
    cote_prisme(m, bas, 0.4, haut, 1.8, regions=lambda k: (0.0, 0.2, 1.0, 0.85))
    # Crown: a slab 0.2 thick, wider than the shaft.
    boite(m, (0.25, 0.25, 1.8), (1.75, 1.75, 2.0), regions={"*": (0.0, 0.85, 1.0, 1.0)})
    return m


def mesh_obelisque():
    """Obelisk under the spot lights: tapered quad sides, a pyramid of
    triangles on top (UV map, stone)."""
    m = Maillage("obelisque", "obelisk 1.5 x 1.5 x 5.2: tapered shaft (quads) and pyramidion "
                 "(triangles), UV map.")
    base = [(0.0, 0.0), (1.5, 0.0), (1.5, 1.5), (0.0, 1.5)]
    haut = [(0.25, 0.25), (1.25, 0.25), (1.25, 1.25), (0.25, 1.25)]
    cote_prisme(m, base, 0.0, haut, 4.4, unite=1.5)
    pyramide(m, haut, 4.4, (0.75, 0.75, 5.2), uv_base=0.7, uv_haut=0.55)
    couvercle(m, base, 0.0, vers_haut=False)
    return m


def mesh_toit():
    """Canopy over the spot lights: a flat underside, a rim and four slate
    triangles up to the apex (UV map, slate texture repeated by the UVs)."""
    m = Maillage("toit", "canopy 10 x 10 x 2.5: rim quads, underside quad, four triangles "
                 "to the apex; UV map with coordinates above 1 (the slate repeats).")
    boite(m, (0, 0, 0), (10, 10, 0.5), pas=5, uv="monde", unite=2.5)
    contour = [(0.0, 0.0), (10.0, 0.0), (10.0, 10.0), (0.0, 10.0)]
    pyramide(m, contour, 0.5, (5.0, 5.0, 2.5), uv_base=4.0, uv_haut=2.2)
    return m


# --- the market kiosk, painted by a material library ------------------------

KIOSQUE_TAILLE = (2.8, 3.4, 3.45)  # its collision box; the mesh fills it
KIOSQUE_MTL = "kiosque.mtl"        # in materiaux/, beside its picture
KIOSQUE_BOIS = "kiosque_bois.png"
# The materials of kiosque.mtl, sorted by name as exporters write them:
# (name, diffuse colour Kd, picture map_Kd or None for a plain colour).
MATERIAUX_KIOSQUE = [
    ("bois", (0.8, 0.8, 0.8), KIOSQUE_BOIS),
    ("toile_creme", (0.93, 0.86, 0.7), None),
    ("toile_rouge", (0.72, 0.1, 0.08), None),
]
AUVENT_BANDES = 8        # stripes of the awning, red first
AUVENT_AVANT = 2.75      # height of the awning's top at its front edge (x = 0)
AUVENT_PENTE = 0.25      # rise per unit towards the back
AUVENT_EPAISSEUR = 0.08
LAMBREQUIN_BAS = 2.35    # lower edge of the valance hanging at the front
LAMBREQUIN_EPAISSEUR = 0.05


def prisme_y(m, contour, y0, y1, bout0, bout1):
    """Prism along Y over a convex outline in the x-z plane (counter-clockwise
    with x to the right and z up, as seen from -Y): its side quads, and its
    end caps at y0 and y1 when asked (a row of prisms needs only the outer
    caps). Each face shows the whole picture; the awning's plain colours do
    not use it."""
    n = len(contour)
    uvs = [(0.0, 0.0), (1.0, 0.0), (1.0, 1.0), (0.0, 1.0)]
    for k in range(n):
        a, b = contour[k], contour[(k + 1) % n]
        m.face([(a[0], y0, a[1]), (a[0], y1, a[1]), (b[0], y1, b[1]), (b[0], y0, b[1])], uvs)
    if bout0:
        m.face([(x, y0, z) for x, z in contour], uvs[:n])
    if bout1:
        m.face([(x, y1, z) for x, z in reversed(contour)], uvs[:n])


def mesh_kiosque():
    """Market kiosk open towards -X: a counter with its top board, two posts,
    low side boards and a back wall in painted planks (material "bois", a
    picture), under a sloping awning of red and cream stripes with a valance
    at the front (materials "toile_rouge" and "toile_creme", plain colours).
    The faces are grouped by material after their "usemtl" lines, as
    exporters write them."""
    dx, dy, dz = KIOSQUE_TAILLE
    m = Maillage("kiosque", "market kiosk %s x %s x %s open towards -x: painted planks "
                 "(\"bois\", a picture) under a striped awning (\"toile_rouge\", "
                 "\"toile_creme\", plain colours); materials from materiaux/%s, UV map."
                 % (fnum(dx), fnum(dy), fnum(dz), KIOSQUE_MTL),
                 bibliotheque="../materiaux/" + KIOSQUE_MTL)

    def haut_auvent(x):
        return AUVENT_AVANT + AUVENT_PENTE * x

    bas_avant = haut_auvent(0.0) - AUVENT_EPAISSEUR
    # 1. The woodwork, in world units: one picture (four planks) a unit.
    m.utiliser("bois")
    planches = dict(uv="monde", unite=1.0)
    boite(m, (0.4, 0.1, 0.0), (1.2, 3.3, 1.1), sauf=("bas",), **planches)       # counter
    boite(m, (0.32, 0.05, 1.1), (1.28, 3.35, 1.18), **planches)                 # its top board
    for y0, y1 in ((0.1, 0.22), (3.18, 3.3)):                                   # side boards
        boite(m, (1.2, y0, 0.0), (2.3, y1, 1.1), sauf=("bas",), **planches)
    # The back wall stops under the awning, the posts just inside it.
    boite(m, (2.3, 0.1, 0.0), (2.6, 3.3, haut_auvent(2.3) - AUVENT_EPAISSEUR - 0.005),
          sauf=("bas",), **planches)
    for y0 in (0.15, 3.1):
        boite(m, (0.5, y0, 1.18), (0.65, y0 + 0.15, 2.83), sauf=("bas",), **planches)
    # 2. The awning: stripes across Y, each a sloping slab and the strip of
    #    valance under its front edge; caps only at both ends of the row.
    dalle = [(0.0, bas_avant), (dx, haut_auvent(dx) - AUVENT_EPAISSEUR),
             (dx, haut_auvent(dx)), (0.0, haut_auvent(0.0))]
    lambrequin = [(0.0, LAMBREQUIN_BAS), (LAMBREQUIN_EPAISSEUR, LAMBREQUIN_BAS),
                  (LAMBREQUIN_EPAISSEUR, bas_avant), (0.0, bas_avant)]
    largeur = dy / AUVENT_BANDES
    for couleur in ("toile_rouge", "toile_creme"):
        m.utiliser(couleur)
        for k in range(0 if couleur == "toile_rouge" else 1, AUVENT_BANDES, 2):
            y0, y1 = k * largeur, (k + 1) * largeur
            premiere, derniere = k == 0, k == AUVENT_BANDES - 1
            prisme_y(m, dalle, y0, y1, premiere, derniere)
            prisme_y(m, lambrequin, y0, y1, premiere, derniere)
    return m


def ecrire_mtl(chemin, nom, materiaux):
    """A material library written as modellers export one: a header, then
    per material newmtl, Ns, Ka, Kd, Ks, Ke, Ni, d, illum and, for a
    picture, map_Kd with a scale option before the file name."""
    lignes = ["# Vorlane material library: " + nom,
              "# Generated by tools/generer_monde.py; pictures relative to this folder.",
              "# Material Count: %d" % len(materiaux)]
    for nom_mat, kd, image in materiaux:
        def trio(c):
            return " ".join("%.6f" % x for x in c)
        lignes += ["", "newmtl " + nom_mat,
                   "Ns %.6f" % (225.0 if image else 96.078431),
                   "Ka " + trio((1.0, 1.0, 1.0)),
                   "Kd " + trio(kd),
                   "Ks " + trio((0.5, 0.5, 0.5) if image else (0.2, 0.2, 0.2)),
                   "Ke " + trio((0.0, 0.0, 0.0)),
                   "Ni 1.450000",
                   "d 1.000000",
                   "illum 2"]
        if image:
            lignes.append("map_Kd -s 1 1 1 " + image)
    with open(chemin, "w", newline="\n") as f:
        f.write("\n".join(lignes) + "\n")


def mesh_joueur():
    """The player's own figure, only seen on the minimap.

    It is centred on the object's origin (the drawing turns the player's mesh
    about that point as the view heading changes) and faces +X, the heading
    0 direction: the visor is on the +X side. Height 7 like the player's box,
    within x, y -1..1. Quads only, UV-mapped onto the atlas of joueur.png.
    """
    m = Maillage("joueur", "player figure, quads only, centred on the origin and facing +X; "
                 "UV map on the joueur.png atlas.")
    e = 1.0 / 64  # half a texel of inset against bleeding between atlas cells
    combinaison = (0.0 + e, 0.0 + e, 0.5 - e, 0.5 - e)
    poitrine = (0.0 + e, 0.5 + e, 0.5 - e, 1.0 - e)
    casque = (0.5 + e, 0.5 + e, 1.0 - e, 1.0 - e)
    visiere = (0.5 + e, 0.25 + e, 1.0 - e, 0.5 - e)
    bottes = (0.5 + e, 0.0 + e, 1.0 - e, 0.25 - e)
    for y0, y1 in ((-0.75, -0.12), (0.12, 0.75)):
        boite(m, (-0.4, y0, 0.0), (0.45, y1, 0.7), regions={"*": bottes}, sauf=("bas",))
        boite(m, (-0.35, y0 + 0.05, 0.7), (0.35, y1 - 0.05, 2.9), regions={"*": combinaison},
              sauf=("bas", "haut"))
    # Torso: octagonal prism, the +X side carries the chest emblem.
    r = 0.85
    octo = polygone(0.0, 0.0, r, 8, 22.5)
    epaules = polygone(0.0, 0.0, 0.95, 8, 22.5)

    def region_torse(k):
        return poitrine if k == 7 else combinaison

    cote_prisme(m, octo, 2.9, epaules, 4.9, regions=region_torse)
    cou = polygone(0.0, 0.0, 0.45, 8, 22.5)
    cote_prisme(m, epaules, 4.9, cou, 5.35, regions=lambda k: combinaison)
    couvercle(m, octo, 2.9, vers_haut=False, region=combinaison)
    # Arms.
    for y0, y1 in ((-1.0, -0.8), (0.8, 1.0)):
        boite(m, (-0.22, y0, 2.9), (0.22, y1, 5.0), regions={"*": combinaison})
    # Head with its visor, then an antenna.
    boite(m, (-0.5, -0.5, 5.35), (0.5, 0.5, 6.55), regions={"*": casque, "est": visiere})
    boite(m, (0.5, -0.38, 5.8), (0.62, 0.38, 6.25), regions={"*": visiere}, sauf=("ouest",))
    boite(m, (-0.25, 0.15, 6.55), (-0.13, 0.27, 7.0), regions={"*": casque}, sauf=("bas",))
    return m


# ---------------------------------------------------------------------------
# Pictures
# ---------------------------------------------------------------------------


def ecrire_png(chemin, largeur, hauteur, pixels, canaux):
    """8-bit RGB (canaux 3) or RGBA (canaux 4) PNG; rows top to bottom."""
    assert len(pixels) == largeur * hauteur * canaux
    ligne = largeur * canaux
    brut = bytearray()
    precedente = bytearray(ligne)
    for y in range(hauteur):
        courante = pixels[y * ligne:(y + 1) * ligne]
        meilleur = None
        for filtre in (0, 1, 2, 4):
            f = bytearray(ligne)
            for i in range(ligne):
                a = courante[i - canaux] if i >= canaux else 0
                b = precedente[i]
                if filtre == 0:
                    pred = 0
                elif filtre == 1:
                    pred = a
                elif filtre == 2:
                    pred = b
                else:
                    c = precedente[i - canaux] if i >= canaux else 0
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    pred = a if (pa <= pb and pa <= pc) else (b if pb <= pc else c)
                f[i] = (courante[i] - pred) & 0xFF
            cout = sum(v if v < 128 else 256 - v for v in f)
            if meilleur is None or cout < meilleur[0]:
                meilleur = (cout, filtre, f)
        brut.append(meilleur[1])
        brut += meilleur[2]
        precedente = courante

    def bloc(type_bloc, donnees):
        return (struct.pack(">I", len(donnees)) + type_bloc + donnees
                + struct.pack(">I", zlib.crc32(type_bloc + donnees) & 0xFFFFFFFF))

    ihdr = struct.pack(">IIBBBBB", largeur, hauteur, 8, 2 if canaux == 3 else 6, 0, 0, 0)
    contenu = (b"\x89PNG\r\n\x1a\n" + bloc(b"IHDR", ihdr)
               + bloc(b"IDAT", zlib.compress(bytes(brut), 9)) + bloc(b"IEND", b""))
    with open(chemin, "wb") as f:
        f.write(contenu)


class Image:
    def __init__(self, largeur, hauteur, canaux=3, fond=(0, 0, 0, 255)):
        self.l, self.h, self.c = largeur, hauteur, canaux
        self.px = bytearray(bytes(fond[:canaux]) * (largeur * hauteur))

    def mettre(self, x, y, couleur):
        if 0 <= x < self.l and 0 <= y < self.h:
            i = (y * self.l + x) * self.c
            for k in range(self.c):
                self.px[i + k] = max(0, min(255, int(round(couleur[k] if k < len(couleur) else 255))))

    def rectangle(self, x0, y0, x1, y1, couleur):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.l, x1)):
                self.mettre(x, y, couleur)

    def sauver(self, chemin):
        ecrire_png(chemin, self.l, self.h, self.px, self.c)


class Bruit:
    """Tileable value noise: the pattern repeats every `taille` pixels."""

    def __init__(self, graine, taille):
        self.taille = taille
        self.rnd = random.Random(graine)
        self.grilles = {}

    def _grille(self, periode):
        if periode not in self.grilles:
            self.grilles[periode] = [[self.rnd.random() for _ in range(periode)] for _ in range(periode)]
        return self.grilles[periode]

    def valeur(self, x, y, periode_x, periode_y=None):
        """Smooth noise in 0..1 at pixel (x, y) with periode_x x periode_y cells."""
        periode_y = periode_y or periode_x
        g = self._grille(max(periode_x, periode_y))
        gx = x / self.taille * periode_x
        gy = y / self.taille * periode_y
        x0, y0 = int(math.floor(gx)), int(math.floor(gy))
        fx, fy = gx - x0, gy - y0
        fx = fx * fx * (3 - 2 * fx)
        fy = fy * fy * (3 - 2 * fy)
        a = g[y0 % periode_y][x0 % periode_x]
        b = g[y0 % periode_y][(x0 + 1) % periode_x]
        c = g[(y0 + 1) % periode_y][x0 % periode_x]
        d = g[(y0 + 1) % periode_y][(x0 + 1) % periode_x]
        return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy

    def fbm(self, x, y, periode=4, octaves=4, etirement=1):
        total, amplitude, somme = 0.0, 1.0, 0.0
        for o in range(octaves):
            p = periode * (2 ** o)
            total += amplitude * self.valeur(x, y, p * etirement, p)
            somme += amplitude
            amplitude *= 0.5
        return total / somme


def melange(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def echelle(c, f):
    return tuple(v * f for v in c)


def lisse(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


# --- object textures -------------------------------------------------------


def texture_caisse():
    n = 128
    img = Image(n, n)
    bruit = Bruit(101, n)
    rnd = random.Random(102)
    clair = (196, 150, 92)
    sombre = (120, 82, 44)
    tons = [0.92 + 0.16 * rnd.random() for _ in range(6)]
    for y in range(n):
        for x in range(n):
            grain = bruit.fbm(x, y, periode=2, octaves=4, etirement=1)
            fibre = 0.5 + 0.5 * math.sin((y + 9 * grain) * 1.7)
            bord = x < 14 or x >= n - 14 or y < 14 or y >= n - 14
            if bord:
                planche = 5
                base = melange(sombre, clair, 0.45 + 0.3 * grain)
            else:
                planche = (y - 14) * 4 // (n - 28)
                base = melange(sombre, clair, 0.55 + 0.35 * grain)
                # gaps between the four inner planks
                if (y - 14) % ((n - 28) // 4) in (0, 1):
                    base = echelle(sombre, 0.55)
            c = echelle(base, tons[planche] * (0.9 + 0.1 * fibre))
            # diagonal brace from bottom-left to top-right
            d = abs((x - 14) - ((n - 15) - y))
            if not bord and d < 9:
                c = echelle(melange(sombre, clair, 0.35 + 0.3 * grain), 0.95 + 0.05 * fibre)
                if d >= 7:
                    c = echelle(c, 0.7)
            if bord and (x in (13, n - 14) or y in (13, n - 14)):
                c = echelle(c, 0.6)
            img.mettre(x, y, c)
    # nails at the corners of the frame
    for cx, cy in ((7, 7), (n - 8, 7), (7, n - 8), (n - 8, n - 8)):
        for y in range(cy - 2, cy + 3):
            for x in range(cx - 2, cx + 3):
                if (x - cx) ** 2 + (y - cy) ** 2 <= 5:
                    img.mettre(x, y, (70, 70, 74) if (x - cx) + (y - cy) > 0 else (150, 150, 156))
    return img


def texture_pierre():
    n = 128
    img = Image(n, n)
    bruit = Bruit(201, n)
    veines = Bruit(202, n)
    rnd = random.Random(203)
    for y in range(n):
        for x in range(n):
            b = bruit.fbm(x, y, periode=4, octaves=5)
            v = veines.fbm(x, y, periode=2, octaves=4)
            fissure = lisse(0.0, 0.018, abs(v - 0.5))
            grain = 0.93 + 0.14 * rnd.random()
            c = melange((104, 100, 94), (182, 176, 164), b)
            c = echelle(c, (0.78 + 0.22 * fissure) * grain)
            img.mettre(x, y, c)
    return img


def texture_metal():
    n = 128
    img = Image(n, n)
    bruit = Bruit(301, n)
    for y in range(n):
        for x in range(n):
            brosse = bruit.valeur(x, y, 2, 64) * 0.6 + bruit.valeur(x, y, 4, 128) * 0.4
            c = melange((110, 118, 126), (168, 176, 184), brosse)
            yy = y % 64
            if yy in (0, 1):
                c = echelle(c, 0.45)
            elif yy == 2:
                c = echelle(c, 1.25)
            img.mettre(x, y, c)
    for cy in (6, 70):
        for cx in range(8, n, 32):
            for y in range(cy - 3, cy + 4):
                for x in range(cx - 3, cx + 4):
                    r2 = (x - cx) ** 2 + (y - cy) ** 2
                    if r2 <= 9:
                        lum = 1.35 - 0.12 * ((x - cx) + (y - cy))
                        img.mettre(x, y, echelle((120, 126, 132), max(0.5, min(1.5, lum))))
    return img


def texture_brique():
    n = 128
    img = Image(n, n)
    bruit = Bruit(401, n)
    rnd = random.Random(402)
    tons = {}
    for rangee in range(8):
        for k in range(4):
            t = rnd.random()
            tons[(rangee, k)] = melange((150, 58, 40), (190, 96, 62), t)
    for y in range(n):
        rangee = y // 16
        decalage = 16 if rangee % 2 else 0
        for x in range(n):
            xx = (x + decalage) % n
            k = xx // 32
            b = bruit.fbm(x, y, periode=8, octaves=3)
            joint = (y % 16) in (0, 1) or (xx % 32) in (0, 1)
            if joint:
                c = echelle((170, 164, 150), 0.85 + 0.2 * b)
            else:
                c = echelle(tons[(rangee, k)], 0.8 + 0.35 * b)
                if (y % 16) == 2:
                    c = echelle(c, 1.12)
                elif (y % 16) == 15:
                    c = echelle(c, 0.8)
            img.mettre(x, y, c)
    return img


def texture_ardoise():
    n = 128
    img = Image(n, n)
    bruit = Bruit(501, n)
    rnd = random.Random(502)
    tons = {(r, k): 0.85 + 0.3 * rnd.random() for r in range(4) for k in range(4)}
    for y in range(n):
        for x in range(n):
            r = y // 32
            decalage = 16 if r % 2 else 0
            xx = (x + decalage) % n
            k = xx // 32
            u = (xx % 32) - 15.5
            v = y % 32
            # rounded lower edge of each slate
            bord_bas = 31 - 10 * (1 - math.sqrt(max(0.0, 1 - (u / 16) ** 2)))
            b = bruit.fbm(x, y, periode=4, octaves=4)
            base = echelle(melange((58, 66, 82), (98, 108, 126), b), tons[(r, k)])
            if v > bord_bas:
                base = echelle(base, 0.55)
            base = echelle(base, 0.75 + 0.25 * (v / 31.0))
            if abs(u) > 15:
                base = echelle(base, 0.6)
            img.mettre(x, y, base)
    return img


def texture_kiosque_bois():
    """The kiosk's painted planks: four boards across the picture, green
    paint worn through to the wood in streaks, dark gaps, a nail at each end
    of every board. Tileable, for a picture repeated once a unit."""
    n = 128
    img = Image(n, n)
    bruit = Bruit(1001, n)
    usure = Bruit(1002, n)
    rnd = random.Random(1003)
    tons = [0.88 + 0.2 * rnd.random() for _ in range(4)]
    peinture, peinture_claire = (38, 104, 84), (64, 140, 112)
    bois = (156, 116, 72)
    for y in range(n):
        planche, v = y // 32, y % 32
        for x in range(n):
            # grain along the boards: few cells across x, many across y
            grain = bruit.valeur(x, y, 2, 32) * 0.6 + bruit.valeur(x, y, 4, 64) * 0.4
            fibre = 0.5 + 0.5 * math.sin((y + 7 * grain) * 1.4)
            c = melange(peinture, peinture_claire, grain)
            # the paint wears in streaks along the grain, most near the edges
            bord = max(0.0, 1.0 - min(abs(v - 2), abs(v - 30)) / 10.0)
            use = usure.valeur(x, y, 4, 16) * 0.65 + usure.valeur(x, y, 8, 32) * 0.35 + 0.15 * bord
            c = melange(c, echelle(bois, 0.85 + 0.25 * fibre), lisse(0.7, 0.76, use))
            c = echelle(c, tons[planche] * (0.93 + 0.07 * fibre))
            if v in (0, 1):
                c = echelle(c, 0.35)
            elif v == 2:
                c = echelle(c, 1.15)
            elif v == 31:
                c = echelle(c, 0.75)
            img.mettre(x, y, c)
    for planche in range(4):
        for cx in (6, 70):
            cy = planche * 32 + 16
            for y in range(cy - 1, cy + 2):
                for x in range(cx - 1, cx + 2):
                    img.mettre(x, y, (60, 60, 64) if (x - cx) + (y - cy) > 0 else (140, 140, 146))
    return img


def texture_joueur():
    """64 x 64 atlas: suit (bottom left), chest (top left), helmet (top right),
    visor (right, upper middle), boots (right, bottom)."""
    n = 64
    img = Image(n, n)
    bruit = Bruit(601, n)
    for y in range(n):
        for x in range(n):
            b = bruit.fbm(x, y, periode=4, octaves=3)
            if x < 32 and y >= 32:  # suit
                c = melange((24, 86, 104), (40, 120, 140), b)
                if (x % 16) in (0, 15):
                    c = echelle(c, 0.7)
            elif x < 32:  # chest with an orange chevron
                c = melange((28, 96, 116), (44, 128, 150), b)
                cx, cy = x - 16, y - 16
                if abs(abs(cx) - (cy + 8) * 0.8) < 3.2 and -8 <= cy <= 9:
                    c = (240, 140, 30)
            elif y < 32:  # helmet
                c = melange((196, 200, 206), (232, 234, 238), b)
                if y in (6, 7):
                    c = (240, 140, 30)
            elif y < 48:  # visor
                lum = 1.0 - abs(y - 40) / 10.0
                c = melange((20, 120, 150), (150, 250, 255), lum * 0.8 + 0.2 * b)
            else:  # boots
                c = melange((30, 32, 36), (60, 62, 68), b)
            img.mettre(x, y, c)
    return img


def texture_projectile():
    n = 64
    img = Image(n, n)
    for y in range(n):
        for x in range(n):
            r = math.hypot(x - 31.5, y - 31.5) / 31.5
            t = max(0.0, 1.0 - r)
            c = melange((170, 40, 10), (255, 200, 80), lisse(0.0, 0.7, t))
            c = melange(c, (255, 255, 230), lisse(0.6, 1.0, t))
            img.mettre(x, y, c)
    return img


# --- the views' pictures -----------------------------------------------------


def image_metal_gun1():
    """Gun body, wrapped around a cylinder: s goes round it, t along it (the
    bottom rows of the picture are the breech end)."""
    n = 128
    img = Image(n, n)
    bruit = Bruit(701, n)
    for y in range(n):
        t = 1.0 - y / (n - 1)
        for x in range(n):
            b = bruit.valeur(x, y, 64, 2) * 0.5 + bruit.valeur(x, y, 16, 4) * 0.5
            c = melange((46, 52, 62), (92, 100, 112), b)
            if 0.2 < t < 0.26 or 0.62 < t < 0.66 or t > 0.95:
                c = echelle(melange((150, 120, 60), (200, 170, 90), b), 1.0)
            if t < 0.2 and (x % 8) < 3:
                c = echelle(c, 0.6)  # grip grooves
            img.mettre(x, y, c)
    return img


def image_metal_gun2():
    n = 64
    img = Image(n, n)
    bruit = Bruit(702, n)
    for y in range(n):
        t = 1.0 - y / (n - 1)
        for x in range(n):
            b = bruit.valeur(x, y, 32, 2)
            c = melange((150, 156, 166), (210, 214, 222), b)
            if t > 0.9:
                c = (40, 40, 46)
            elif 0.45 < t < 0.5:
                c = (90, 200, 230)
            img.mettre(x, y, c)
    return img


def image_sol():
    """One floor tile per world unit: a pale stone slab with a bevelled rim
    and a dark joint along two edges (so the joints form a grid once tiled)."""
    n = 128
    img = Image(n, n)
    bruit = Bruit(801, n)
    for y in range(n):
        for x in range(n):
            b = bruit.fbm(x, y, periode=4, octaves=4)
            c = melange((172, 162, 142), (216, 206, 184), b)
            if x < 3 or y < 3:
                c = (78, 72, 64)
            elif x < 7 or y < 7:
                c = echelle(c, 1.12)
            elif x >= n - 4 or y >= n - 4:
                c = echelle(c, 0.82)
            img.mettre(x, y, c)
    return img


def image_whisp():
    n = 64
    img = Image(n, n, canaux=4, fond=(0, 0, 0, 0))
    for y in range(n):
        for x in range(n):
            r = math.hypot(x - 31.5, y - 31.5) / 31.5
            a = math.exp(-4.5 * r * r) * (1 - lisse(0.85, 1.0, r))
            c = melange((120, 170, 255), (255, 255, 255), math.exp(-9 * r * r))
            img.mettre(x, y, (c[0], c[1], c[2], 255 * a))
    return img


# A tiny 5 x 7 block font (rows top to bottom), plus the acute accent.
POLICE = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    " ": ["....."] * 7,
}
ACCENT_AIGU = ["...#.", "..#.."]


def ecrire_texte(img, texte, y, taille, couleur, ombre=None):
    """Writes centred text; a glyph is 5 x 7 cells (plus 2 rows above for
    accents), each cell taille x taille pixels, 1 cell between glyphs."""
    largeur = len(texte) * 6 * taille - taille
    x = (img.l - largeur) // 2
    for car in texte:
        glyphe = POLICE["E" if car == "É" else car]
        lignes = (ACCENT_AIGU if car == "É" else [".....", "....."]) + glyphe
        for gy, rang in enumerate(lignes):
            for gx, p in enumerate(rang):
                if p == "#":
                    px, py = x + gx * taille, y + (gy - 2) * taille
                    if ombre:
                        img.rectangle(px + 2, py + 2, px + taille + 2, py + taille + 2, ombre)
                    img.rectangle(px, py, px + taille, py + taille, couleur)
        x += 6 * taille


def image_vue_inactive():
    """The picture of a switched-off minimap.

    Corner marks, each a 24 x 24 square, make orientation checks possible:
    top left red, top right green, bottom left blue, bottom right yellow
    (as the picture is seen when drawn upright and unmirrored).
    """
    n = 256
    img = Image(n, n)
    for y in range(n):
        for x in range(n):
            t = y / (n - 1)
            img.mettre(x, y, melange((22, 28, 44), (10, 12, 20), t))
    # two rules, above and below the text
    img.rectangle(36, 40, n - 36, 43, (120, 130, 150))
    img.rectangle(36, 212, n - 36, 215, (120, 130, 150))
    ecrire_texte(img, "MINICARTE", 72, 4, (240, 240, 240), ombre=(0, 0, 0))
    ecrire_texte(img, "DÉSACTIVÉE", 128, 4, (250, 170, 40), ombre=(0, 0, 0))
    ecrire_texte(img, "COCHER LA CASE", 184, 2, (150, 170, 200))
    for (x0, y0), couleur in (((0, 0), (230, 30, 30)), ((n - 24, 0), (30, 200, 40)),
                              ((0, n - 24), (40, 70, 240)), ((n - 24, n - 24), (240, 220, 30))):
        img.rectangle(x0, y0, x0 + 24, y0 + 24, couleur)
    return img


# ---------------------------------------------------------------------------
# Sound
# ---------------------------------------------------------------------------


def ecrire_son(chemin):
    """A low 'torpedo' whoosh: a falling sine sweep under filtered noise,
    0.6 s, 16-bit mono at 22050 Hz."""
    frequence = 22050
    duree = 0.6
    n = int(frequence * duree)
    rnd = random.Random(901)
    phase = 0.0
    filtre = 0.0
    filtre2 = 0.0
    echantillons = []
    for i in range(n):
        t = i / frequence
        f = 45.0 + 135.0 * math.exp(-t / 0.18)
        phase += 2 * math.pi * f / frequence
        attaque = min(1.0, t / 0.015)
        enveloppe = attaque * math.exp(-t / 0.22)
        ton = math.sin(phase) + 0.35 * math.sin(2 * phase + 0.5)
        # noise through two one-pole low-pass filters whose cut-off falls
        alpha = 0.02 + 0.22 * math.exp(-t / 0.12)
        filtre += alpha * (rnd.uniform(-1.0, 1.0) - filtre)
        filtre2 += alpha * (filtre - filtre2)
        souffle = filtre2 * 6.0 * min(1.0, t / 0.05) * math.exp(-t / 0.3)
        fin = min(1.0, (duree - t) / 0.03)
        echantillons.append((0.75 * ton * enveloppe + souffle) * fin)
    crete = max(abs(s) for s in echantillons)
    donnees = b"".join(struct.pack("<h", int(round(s / crete * 0.85 * 32767))) for s in echantillons)
    with wave.open(chemin, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(frequence)
        w.writeframes(donnees)


# ---------------------------------------------------------------------------
# The map
# ---------------------------------------------------------------------------

TAILLE_X = 63  # the floor covers x 0..64
TAILLE_Y = 47  # the floor covers y 0..48
HAUTEUR_MURS = 14

CLES_OBJET = ["nomObjet", "isVisible", "posX", "posY", "posZ",
              "orientationX", "orientationY", "orientationZ", "possedeCollisionBox",
              "diagCollisionBoxX", "diagCollisionBoxY", "diagCollisionBoxZ",
              "rotation90degCollisionBox", "fichierMesh", "fichierTexture",
              "isTextureUVmap", "repeatTextX", "repeatTextY"]

ENTETE = """\
# =====================================================================
#  Vorlane : carte du monde d'exemple (listeObjetsMap.txt)
#  Fichier produit par tools/generer_monde.py : on peut le modifier à la
#  main, mais relancer le script le réécrit.
# =====================================================================
#
# Une ligne par instruction, de la forme cle=valeur, sans espace autour
# du signe égal (une clé suivie d'un espace n'est plus reconnue).
# Une ligne qui commence par # (en première colonne) est un commentaire ;
# une ligne vide ou une clé inconnue est ignorée sans message.
# Les chemins (fichierMesh, fichierTexture) sont relatifs au dossier de
# travail du programme, c'est-à-dire ce dossier monde/.
# fichierTexture nomme une image PNG, ou une bibliothèque de matériaux
# (fichier .mtl) dont les images sont relatives au dossier du .mtl.
#
# Repère : z vers le haut, le sol est le plan z = 0, une dalle de sol par
# unité. La position d'un objet est le coin bas de sa boîte de collision,
# qui va de (posX, posY, posZ) à la position + diagCollisionBox et ne
# tourne pas avec l'objet. Les angles sont en degrés.
#
# Blocs :
#   !NouvelObjet          ouvre un objet (remet le compteur à 0)
#   ... 18 clés comptées  nomObjet, isVisible, posX, posY, posZ,
#                         orientationX, orientationY, orientationZ,
#                         possedeCollisionBox, diagCollisionBoxX,
#                         diagCollisionBoxY, diagCollisionBoxZ,
#                         rotation90degCollisionBox, fichierMesh,
#                         fichierTexture, isTextureUVmap, repeatTextX,
#                         repeatTextY
#   !FinObjet             crée l'objet si le compte égale nbParamParObjet,
#                         sinon « Erreur 01 : ... nombre parametre incorrect »
#   !FinJoueur            crée le joueur avec les valeurs courantes et
#                         cibleCameraX/Y/Z, vitesseJoueur, sensivity
# Les valeurs ne sont jamais remises à zéro : une clé absente d'un bloc
# garde la valeur du bloc précédent (mais le compte ne serait plus bon).
#
# Le PREMIER objet est toujours le projectile de l'arme : l'arme le montre,
# le déplace et le cache. Le nombre d'objets n'a pas de limite.
#
# isTextureUVmap=1 : coordonnées de texture lues dans le mesh (lignes vt) ;
# isTextureUVmap=0 : la texture est répétée repeatTextX x repeatTextY fois
# sur chaque face du mesh.
#
# Sol : (tailleTerrainX + 1) x (tailleTerrainY + 1) dalles depuis l'origine,
# ici 64 x 48. Le joueur est borné à 0..4 x tailleTerrainX en x (et de même
# en y) : ce sont les murs qui le gardent sur le sol. Ils l'arrêtent quand il
# avance ou marche de côté à moins de 4 par pas (un pas de 4 ou plus peut
# les sauter), pas quand il recule (le recul ne teste aucune boîte). Ils font
# 14 de haut : plus qu'un saut (7) depuis les caisses empilées (6) ne peut
# franchir.
"""


def bloc_objet(commentaire, valeurs):
    assert list(valeurs) == CLES_OBJET, "an object block takes the 18 counted keys in order"
    lignes = [""] + ["# " + l if l else "#" for l in commentaire.split("\n")]
    lignes.append("!NouvelObjet")
    for cle, val in valeurs.items():
        lignes.append("%s=%s" % (cle, val if isinstance(val, str) else fnum(val, 4)))
    lignes.append("!FinObjet")
    return lignes


def objet(nom, pos, diag, mesh, texture, uv, repeat=(1, 1), orientation=(0, 0, 0),
          visible=1, collision=1, rot90=0, dossier_texture="textures/"):
    v = {
        "nomObjet": nom, "isVisible": str(visible),
        "posX": pos[0], "posY": pos[1], "posZ": pos[2],
        "orientationX": orientation[0], "orientationY": orientation[1], "orientationZ": orientation[2],
        "possedeCollisionBox": str(collision),
        "diagCollisionBoxX": diag[0], "diagCollisionBoxY": diag[1], "diagCollisionBoxZ": diag[2],
        "rotation90degCollisionBox": str(rot90),
        "fichierMesh": "meshes/" + mesh, "fichierTexture": dossier_texture + texture,
        "isTextureUVmap": str(uv), "repeatTextX": str(repeat[0]), "repeatTextY": str(repeat[1]),
    }
    return v


def construire_carte(dims_conteneur):
    lignes = ENTETE.rstrip("\n").split("\n")
    lignes += ["", "tailleTerrainX=%d" % TAILLE_X, "tailleTerrainY=%d" % TAILLE_Y,
               "nbParamParObjet=18"]

    def ajouter(commentaire, valeurs):
        lignes.extend(bloc_objet(commentaire, valeurs))

    ajouter("--- 0. Le projectile (toujours le premier bloc) ---\n"
            "Invisible jusqu'au tir ; sa boîte de 0,5 sert au test d'impact.\n"
            "Au repos il attend dans l'angle du mur sud-ouest.",
            objet("projectile", (0, 0, 0), (0.5, 0.5, 0.5), "projectile.obj", "projectile.png",
                  uv=0, visible=0))

    h = HAUTEUR_MURS
    murs = [
        ("mur_sud", (0, 0, 0), (64, 2, h), "mur_nord_sud.obj"),
        ("mur_nord", (0, 46, 0), (64, 2, h), "mur_nord_sud.obj"),
        ("mur_ouest", (0, 2, 0), (2, 44, h), "mur_est_ouest.obj"),
        ("mur_est", (62, 2, 0), (2, 44, h), "mur_est_ouest.obj"),
    ]
    for i, (nom, pos, diag, mesh) in enumerate(murs):
        ajouter("--- %d. Enceinte : %s ---\nBrique répétée 2 x 2 fois sur chaque panneau "
                "de 8 x 7 du mesh." % (i + 1, nom.replace("_", " ")),
                objet(nom, pos, diag, mesh, "brique.png", uv=0, repeat=(2, 2)))

    ajouter("--- 5. Caisse A : une caisse de 3 de haut, sur laquelle on saute ---\n"
            "(le saut monte de 7 ; la boîte du joueur fait 2 x 2 x 7)",
            objet("caisse_a", (38, 20, 0), (3, 3, 3), "caisse.obj", "caisse.png", uv=1))
    ajouter("--- 6. Caisse B, au sol ---",
            objet("caisse_b", (41.5, 21.5, 0), (3, 3, 3), "caisse.obj", "caisse.png", uv=1))
    ajouter("--- 7. Caisse C, posée sur B (sommet à 6) ---\n"
            "Les boîtes se touchent sans se chevaucher : aucune collision entre elles.",
            objet("caisse_c", (41.5, 21.5, 3), (3, 3, 3), "caisse.obj", "caisse.png", uv=1))
    ajouter("--- 8. Caisse D, seule à droite du départ ---",
            objet("caisse_d", (39, 14.5, 0), (3, 3, 3), "caisse.obj", "caisse.png", uv=1))

    lx, ly, lz = dims_conteneur
    ajouter("--- 9. Conteneur tourné de 30 degrés autour de Z ---\n"
            "Le dessin tourne le mesh autour de la position ; la boîte, elle, ne\n"
            "tourne pas : elle englobe le conteneur tourné (%s x %s), et le mesh\n"
            "est écrit décalé pour que, tourné, il tombe au milieu de cette boîte."
            % (fnum(lx, 3), fnum(ly, 3)),
            objet("conteneur", (31, 27, 0), (lx, ly, lz), "conteneur_30.obj",
                  "metal.png", uv=1, orientation=(0, 0, 30)))

    ajouter("--- 10. Barrière de pierre tournée d'un quart de tour ---\n"
            "Écrite le long de Y (1,5 x 8 x 3) ; orientationZ=90 tourne le dessin et\n"
            "rotation90degCollisionBox=1 échange X et Y de la boîte : elle couvre\n"
            "x 34..42, y 36..37,5, là où la barrière est dessinée.",
            objet("barriere", (34, 36, 0), (1.5, 8, 3), "barriere.obj", "pierre.png", uv=0,
                  repeat=(2, 2), orientation=(0, 0, 90), rot90=1))

    # A ring of six pillars around the orbiting light (centre (24, 26), radius 6).
    for k in range(6):
        a = math.radians(60 * k)
        cx, cy = 24 + 6 * math.cos(a), 26 + 6 * math.sin(a)
        ajouter("--- %d. Pilier %d du cercle autour de la lumière tournante ---\n"
                "(centre (24, 26), la lumière tourne à 10 de l'axe, à 4 de haut)\n"
                "Texture répétée 1 x 4 fois par face." % (11 + k, k + 1),
                objet("pilier_%d" % (k + 1), (round(cx - 0.75, 3), round(cy - 0.75, 3), 0),
                      (1.5, 1.5, 8), "pilier.obj", "pierre.png", uv=0, repeat=(1, 4)))

    ajouter("--- 17. Socle sous la sphère éclairée qui marque (24, 26, 3) ---",
            objet("socle", (23, 25, 0), (2, 2, 2), "socle.obj", "pierre.png", uv=1))

    poteaux = [(43.6, 25.6), (51.6, 25.6), (43.6, 33.6), (51.6, 33.6)]
    for k, (x, y) in enumerate(poteaux):
        ajouter("--- %d. Poteau %d du pavillon des projecteurs (48, 30) ---\n"
                "Texture répétée 1 x 6 fois." % (18 + k, k + 1),
                objet("poteau_%d" % (k + 1), (x, y, 0), (0.8, 0.8, 9), "poteau.obj", "metal.png",
                      uv=0, repeat=(1, 6)))
    ajouter("--- 22. Toit du pavillon, éclairé par-dessous par le projecteur à 6 ---\n"
            "Sans boîte de collision : un saut sous le toit le traverse au lieu de\n"
            "s'y accrocher (et le tir le traverse aussi).",
            objet("toit", (43, 25, 9), (10, 10, 2.5), "toit.obj", "ardoise.png", uv=1, collision=0))
    ajouter("--- 23. Obélisque sous les projecteurs (à 8 vers le bas, à 6 vers le haut) ---",
            objet("obelisque", (47.25, 29.25, 0), (1.5, 1.5, 5.2), "obelisque.obj", "pierre.png",
                  uv=1))

    for k, (x, y) in enumerate([(46, 16.5), (48.2, 17.6)]):
        ajouter("--- %d. Fût métallique %d ---" % (24 + k, k + 1),
                objet("fut_%d" % (k + 1), (x, y, 0), (1.6, 1.6, 2.4), "fut.obj", "metal.png",
                      uv=0, repeat=(2, 1)))

    # The kiosk stands right of the view at the start, beyond the drums and
    # clear of the crates, its open side towards the player: box
    # x 54..56.8, y 20.6..24, with room to walk round it on every side.
    ajouter("--- 26. Kiosque du marché, peint par une bibliothèque de matériaux ---\n"
            "fichierTexture nomme materiaux/%s : les lignes « usemtl » du mesh\n"
            "donnent à chaque face son matériau, le bois peint (une image, map_Kd,\n"
            "relative au dossier du .mtl) ou la toile rayée de l'auvent (deux\n"
            "couleurs unies, Kd). Ouvert vers -x, face au départ du joueur." % KIOSQUE_MTL,
            objet("kiosque", (54, 20.6, 0), KIOSQUE_TAILLE, "kiosque.obj", KIOSQUE_MTL, uv=1,
                  dossier_texture="materiaux/"))

    # The player: box (2, 2, 7) from (33, 16, 0); eye at (34, 17, 6); looking
    # level along (0.8, 0.6): towards the crates and the obelisk beyond.
    cap = math.degrees(math.atan2(0.6, 0.8))
    lignes += [
        "",
        "# --- Le joueur ---",
        "# Position = coin bas de sa boîte 2 x 2 x 7 ; l'oeil est à position + (1, 1, 6).",
        "# La cible de la caméra est donnée depuis position + (1, 1, 5) : ici un pas",
        "# de 1 à l'horizontale, vers (0,8 ; 0,6), c'est-à-dire vers les caisses.",
        "# orientationZ suit ce cap pour que la figurine (vue sur la minicarte)",
        "# regarde dans la même direction dès le départ.",
        "# La figurine du joueur est centrée sur sa position (et non posée dans sa",
        "# boîte) : le dessin la tourne autour de ce point quand le cap change.",
        "# nomObjet, repeatTextX et repeatTextY ne servent pas au joueur.",
        "isVisible=1",
        "posX=33", "posY=16", "posZ=0",
        "orientationX=0", "orientationY=0", "orientationZ=%s" % fnum(cap, 4),
        "possedeCollisionBox=1",
        "diagCollisionBoxX=2", "diagCollisionBoxY=2", "diagCollisionBoxZ=7",
        "rotation90degCollisionBox=0",
        "fichierMesh=meshes/joueur.obj",
        "fichierTexture=textures/joueur.png",
        "isTextureUVmap=1",
        "cibleCameraX=34.8", "cibleCameraY=17.6", "cibleCameraZ=5",
        "vitesseJoueur=1",
        "sensivity=0.2",
        "!FinJoueur",
    ]
    return "\n".join(lignes) + "\n"


# ---------------------------------------------------------------------------


def main():
    racine = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    sortie = sys.argv[1] if len(sys.argv) > 1 else os.path.join(racine, "monde")
    for d in ("meshes", "textures", "materiaux", "pics", "sounds"):
        os.makedirs(os.path.join(sortie, d), exist_ok=True)

    conteneur, dims = mesh_conteneur(5.0, 2.5, 2.5, 30.0)
    meshes = {
        "projectile.obj": mesh_projectile(),
        "caisse.obj": mesh_caisse(),
        "mur_nord_sud.obj": mesh_mur(64, 2, HAUTEUR_MURS, "mur_nord_sud"),
        "mur_est_ouest.obj": mesh_mur(2, 44, HAUTEUR_MURS, "mur_est_ouest"),
        "pilier.obj": mesh_pilier(1.5, 8.0, "pilier", "octagonal pillar in 1.5 x 1.5 x 8: quad "
                                  "sides, triangle-fan top, for a repeated texture."),
        "poteau.obj": mesh_pilier(0.8, 9.0, "poteau", "octagonal post in 0.8 x 0.8 x 9: quad "
                                  "sides, triangle-fan top, for a repeated texture."),
        "fut.obj": mesh_pilier(1.6, 2.4, "fut", "octagonal drum in 1.6 x 1.6 x 2.4: quad sides, "
                               "triangle-fan top, for a repeated texture."),
        "conteneur_30.obj": conteneur,
        "barriere.obj": mesh_barriere(8.0, 1.5, 3.0),
        "socle.obj": mesh_socle(),
        "obelisque.obj": mesh_obelisque(),
        "toit.obj": mesh_toit(),
        "kiosque.obj": mesh_kiosque(),
        "joueur.obj": mesh_joueur(),
    }
    for nom, m in meshes.items():
        with open(os.path.join(sortie, "meshes", nom), "w", newline="\n") as f:
            f.write(m.texte())

    textures = {
        "caisse.png": texture_caisse,
        "pierre.png": texture_pierre,
        "metal.png": texture_metal,
        "brique.png": texture_brique,
        "ardoise.png": texture_ardoise,
        "joueur.png": texture_joueur,
        "projectile.png": texture_projectile,
    }
    for nom, fabrique in textures.items():
        fabrique().sauver(os.path.join(sortie, "textures", nom))

    ecrire_mtl(os.path.join(sortie, "materiaux", KIOSQUE_MTL), "kiosque (meshes/kiosque.obj)",
               MATERIAUX_KIOSQUE)
    texture_kiosque_bois().sauver(os.path.join(sortie, "materiaux", KIOSQUE_BOIS))

    images = {
        "metalGun1.png": image_metal_gun1,
        "metalGun2.png": image_metal_gun2,
        "floor.png": image_sol,
        "whisp.png": image_whisp,
        "vueInactive.png": image_vue_inactive,
    }
    for nom, fabrique in images.items():
        fabrique().sauver(os.path.join(sortie, "pics", nom))

    ecrire_son(os.path.join(sortie, "sounds", "light_torpedo_low.wav"))

    with open(os.path.join(sortie, "listeObjetsMap.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write(construire_carte(dims))
    print("monde written to", sortie)


if __name__ == "__main__":
    main()
