#ifndef VORLANE_PANNEAUEDITION_H
#define VORLANE_PANNEAUEDITION_H

#include "fiche.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

class ChampEntier;
class ChampReel;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QLocale;
class QVBoxLayout;
class TitreObjet;

// The edit mode's side panel: the selected object's map record as a form,
// the player's start, the grid step and the warnings of what is selected.
// An edit applies at once: the panel sends the whole record with the one
// field the user changed, every other field as it was shown, bit for bit.
// What the code shows (montrerObjet, montrerJoueur) sends nothing.
class PanneauEdition : public QWidget
{
    Q_OBJECT

public:
    // Widest the panel gets, to sit in the window's side column.
    static constexpr int largeurMax = 320;

    explicit PanneauEdition(QWidget *parent = nullptr);

    // The record of the selected object, copied; null: none selected (the
    // form is emptied and disabled). 'projectile': it is the world's first
    // object, the one the weapon fires, which the panel says under its name.
    void montrerObjet(const FicheObjet *fiche, bool projectile = false);
    // The player's block, copied.
    void montrerJoueur(const FicheJoueur &fiche);
    // One line per warning (texteAvertissement's sentences); none: "Aucun
    // avertissement".
    void montrerAvertissements(const QStringList &lignes);

    // The folder a mesh or picture must lie in, and that the map's paths
    // start from; empty (the default): the working directory.
    void setDossierMonde(const QString &dossier);
    QString dossierMonde() const;

    // The step objects move and grow by on the grid (> 0).
    double pasGrille() const;

    // What the panel shows (a copy of the last record shown or sent).
    bool objetMontre() const { return objetPresent; }
    const FicheObjet &ficheMontree() const { return fiche; }
    const FicheJoueur &ficheJoueurMontree() const { return ficheJoueur; }

    // How a file is chosen: given a title, the folder to start in and a
    // filter, the file chosen, empty when none. By default a QFileDialog;
    // tests put their own.
    using ChoixFichier = std::function<QString(const QString &titre, const QString &dossier,
                                               const QString &filtre)>;
    void setChoixFichier(ChoixFichier choix);

signals:
    void ficheModifiee(const FicheObjet &nouvelle);
    void ficheJoueurModifiee(const FicheJoueur &nouvelle);
    void pasGrilleChange(double pas);
    // "Placer le départ ici": the player's start to be put where it stands.
    void placerDepart();

private:
    void construireObjet(QWidget *parent, QVBoxLayout *colonne);
    void construireJoueur(QWidget *parent, QVBoxLayout *colonne);
    void remplirObjet();
    void remplirJoueur();
    // The record with one field changed by the user: kept and sent, unless
    // it is the same record.
    void appliquer(const FicheObjet &nouvelle);
    void appliquerJoueur(const FicheJoueur &nouvelle);
    void choisirFichier(QString FicheObjet::*champ, const QString &titre, const QString &filtre);

    // Which field of a record each form field shows.
    template <typename Fiche>
    using Lien = std::pair<ChampReel *, std::function<float &(Fiche &)>>;
    std::vector<Lien<FicheObjet>> reelsObjet;
    std::vector<Lien<FicheJoueur>> reelsJoueur;
    std::vector<std::pair<QCheckBox *, bool FicheObjet::*>> casesObjet;
    std::vector<std::pair<ChampEntier *, int FicheObjet::*>> entiersObjet;

    FicheObjet fiche;
    bool objetPresent = false;
    bool estProjectile = false;
    FicheJoueur ficheJoueur;
    QString dossier;
    ChoixFichier choixFichier;
    double dernierPas = 0.0;

    TitreObjet *titre = nullptr;
    QLabel *noteProjectile = nullptr;
    QDoubleSpinBox *champPas = nullptr;
    QWidget *formulaireObjet = nullptr;
    QLineEdit *champNom = nullptr;
    QCheckBox *caseVisible = nullptr;
    ChampReel *champsPosition[3] = {};
    ChampReel *champsOrientation[3] = {};
    QCheckBox *caseBoite = nullptr;
    ChampReel *champsBoite[3] = {};
    QCheckBox *caseRotation = nullptr;
    QLineEdit *champMesh = nullptr;
    QLineEdit *champTexture = nullptr;
    QLabel *messageFichier = nullptr;
    QCheckBox *caseUV = nullptr;
    ChampEntier *champRepeatX = nullptr;
    ChampEntier *champRepeatY = nullptr;
    ChampReel *champsDepart[3] = {};
    ChampReel *champsCible[3] = {};
    ChampReel *champVitesse = nullptr;
    ChampReel *champSensibilite = nullptr;
    QLabel *avertissements = nullptr;
};

// The path of a chosen file as the map names it: relative to the world's
// folder (empty: the working directory), with '/' separators. Empty when
// the file does not lie inside that folder (or is the folder itself).
QString cheminDansLeMonde(const QString &dossier, const QString &choisi);

// The shortest text that reads back as the same float ("12.5", "0.1",
// "1e-07", "inf", "nan"), in the given locale's digits, without group
// separators.
QString texteReelExact(float v, const QLocale &locale);

#endif
