// The game's controls as they are told to the player: the "Commandes du jeu"
// dialog (mainwindow_aide.cpp) and the manual page's controls section (built
// from this table by src/app/pagemanuel.cpp) show the same rows.
#ifndef VORLANE_COMMANDESJEU_H
#define VORLANE_COMMANDESJEU_H

struct CommandeJeu
{
    const char *touche;
    const char *action;
};

// The walking keys name both letters of a place where the French and the
// QWERTY keyboards differ: the active layout's own letter at a place is not
// something Qt tells.
inline constexpr CommandeJeu commandesJeu[] = {
    {"Z ou W", "avancer"},
    {"S", "reculer"},
    {"Q ou A", "pas de côté à gauche"},
    {"D", "pas de côté à droite"},
    {"Espace", "sauter (aussi sur les caisses)"},
    {"Ctrl (maintenue)", "s'accroupir"},
    {"Glisser dans la vue principale", "regarder autour de soi"},
    {"Bouton droit maintenu dans la vue", "charger l'arme ; le tir part quand la charge est pleine"},
    {"Molette, clic sur la barre de vitesse", "vitesse de marche"},
    {"P", "pause / reprise"},
    {"Maj", "écrit la position du joueur dans le journal"},
    {"F1", "ces commandes"},
    {"F5", "recharger le monde depuis ses fichiers (aussi tout seul quand ils changent)"},
    {"F12", "enregistrer une capture de la vue dans le dossier captures du monde"},
    {"Échap, bouton « Quitter »", "quitter"},
    // Edit mode.
    {"E", "mode édition : l'arme est rangée, les boîtes de collision sont dessinées"},
    {"Clic dans une vue (édition)", "sélectionner l'objet sous le curseur"},
    {"Tab (édition)", "sélectionner l'objet suivant"},
    {"Échap (édition)", "désélectionner"},
    {"Flèches (édition)", "déplacer l'objet d'un pas de grille au sol, selon la direction du regard"},
    {"Page préc., Page suiv. (édition)", "monter, descendre l'objet d'un pas de grille"},
    {"Maj + flèche ou page (édition)", "déplacer d'un dixième de pas"},
    {"Glisser l'objet dans la minicarte (édition)", "le déplacer au sol, sur la grille"},
    {"R (édition)", "tourner l'objet d'un quart de tour"},
    {"Ctrl+D, Suppr, Inser (édition)", "dupliquer, supprimer, ajouter un objet"},
    {"Ctrl+C, Ctrl+X, Ctrl+V (édition)",
     "copier, couper l'objet en texte de carte ; coller des blocs d'objets (d'un monde ou d'un éditeur de texte)"},
    {"Ctrl+Z, Ctrl+Y", "annuler, rétablir"},
    {"Ctrl+S", "enregistrer la carte"},
    {"Ctrl+N", "nouveau monde, dans un dossier vide ou nouveau, ouvert en mode édition"},
    {"Ctrl+O, menu « Mondes récents »", "ouvrir un autre monde dans la même fenêtre"},
    {"Déposer un dossier de monde sur la fenêtre", "ouvrir ce monde"},
    {"Déposer un .obj et son .png ou son .mtl (édition)",
     "copier les fichiers dans le monde et ajouter l'objet au sol, là où ils tombent"},
};

inline constexpr const char *noteClavier =
    "Les touches de marche sont celles qui sont à la place de Z, Q, S et D sur un clavier "
    "français (W, A, S et D sur un clavier QWERTY), quelle que soit la disposition du "
    "clavier ; les lettres Z, Q, S et D marchent aussi. Quand la fenêtre perd le focus, "
    "les touches et le bouton tenus sont relâchés.";

#endif
